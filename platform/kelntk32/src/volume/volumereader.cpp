// Reading the text of a volume file: every line is checked, and the volume
// is handed out only when the whole text, up to its end line, was read.
#include "volume/textcodec.h"
#include "volume/volumefile.h"
#include "volume/volumestore.h"

#include <cstring>
#include <set>

namespace keln::tk::volume {

namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // The next line without its line feed; false at the end of the text.
  bool next(std::string_view& line) {
    // An empty text yields no line at all.
    if (pos_ >= text_.size())
      return false;
    std::size_t lf = text_.find('\n', pos_);
    if (lf == std::string_view::npos) {
      // A last line without its line feed was cut short.
      line = text_.substr(pos_);
      pos_ = text_.size();
      // Stays set once a line without its line feed was taken; the parser then refuses the file.
      cut_ = true;
    } else {
      line = text_.substr(pos_, lf - pos_);
      pos_ = lf + 1;
    }
    ++number_;
    return true;
  }
  int number() const { return number_; }
  bool cut() const { return cut_; }

  // Always returns false, so a caller can write `return in_.fail(error, why)`.
  bool fail(std::string& error, const std::string& why) const {
    error = "line " + std::to_string(number_) + ": " + why;
    return false;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  int number_ = 0;
  bool cut_ = false;
};

// The blank-separated fields of a value.
std::vector<std::string_view> fields(std::string_view value) {
  // Splits on each single blank and keeps empty fields: "a  b" gives "a", "", "b"; an empty value
  // gives one empty field and a trailing blank adds one, so the count checks catch stray blanks.
  std::vector<std::string_view> out;
  std::size_t pos = 0;
  while (pos <= value.size()) {
    std::size_t sp = value.find(' ', pos);
    if (sp == std::string_view::npos)
      sp = value.size();
    out.push_back(value.substr(pos, sp - pos));
    pos = sp + 1;
  }
  return out;
}

// At most N - 1 bytes fit, leaving room for the terminator, and embedded NULs are refused; the
// array is zeroed before the copy so the bytes after the text are zero.
template <std::size_t N>
bool toField(char (&f)[N], std::string_view escaped) {
  std::string text;
  if (!unescape(escaped, text) || text.size() >= N || text.find('\0') != std::string::npos)
    return false;
  std::memset(f, 0, N);
  std::memcpy(f, text.data(), text.size());
  return true;
}

// Gathers failures in `ok` instead of stopping at each field, so a line's fields are all read and
// judged once; a getter returns 0 for a missing or malformed field.
struct Numbers {
  std::vector<std::string_view> f;
  bool ok = true;
  uint64_t u(std::size_t i, uint64_t max) {
    uint64_t n = 0;
    if (i >= f.size() || !parseUnsigned(f[i], max, n))
      ok = false;
    return n;
  }
  int64_t s(std::size_t i, int64_t min, int64_t max) {
    int64_t n = 0;
    if (i >= f.size() || !parseSigned(f[i], min, max, n))
      ok = false;
    return n;
  }
  uint64_t o(std::size_t i, uint64_t max) {
    uint64_t n = 0;
    if (i >= f.size() || !parseOctal(f[i], max, n))
      ok = false;
    return n;
  }
  // Also returns `ok`, so a single test covers both the field count and every number read before
  // it.
  bool count(std::size_t n) {
    if (f.size() != n)
      ok = false;
    return ok;
  }
  // A whole host file's stamp in the three fields from `i` on, where there
  // are any (a volume saved before they were kept has none).
  bool stamp(std::size_t i, SourceStamp& out) {
    // Exactly `i` fields means no stamp: `out` stays unknown and the result is `ok` so far.
    if (f.size() == i)
      return ok;
    out.known = true;
    out.link = u(i, 1) == 1;
    out.size = u(i + 1, UINT64_MAX);
    out.mtime = s(i + 2, INT64_MIN, INT64_MAX);
    // A stamp needs all three fields and nothing after them.
    return count(i + 3);
  }
};

// One pass over the text: lines before the first track line are header lines for the Volume and
// the summary, and after it every line belongs to the current track. In summary mode the parse
// stops with success at the first track or source line.
class VolumeParser {
 public:
  VolumeParser(std::string_view text, bool summaryOnly) : in_(text), summaryOnly_(summaryOnly) {}

  bool parse(Volume& v, VolumeSummary& summary, std::string& error);

 private:
  bool header(std::string_view key, std::string_view value, Volume& v, VolumeSummary& s,
              std::string& error);
  bool trackLine(std::string_view key, std::string_view value, Volume& v, std::string& error);
  bool nodeLine(std::string_view value, Volume& v, std::string& error);
  bool once(std::string_view key, std::string& error);

  Reader in_;
  bool summaryOnly_;
  // Keys given so far in the current section, so each can be refused a second time; it is cleared
  // at each track line, so every track may give its own keys once. The transparent comparison lets
  // a string_view be looked up directly.
  std::set<std::string, std::less<>> seen_;
  // Null until the first track line, then the newest element of v.tracks; it is set again right
  // after each emplace_back, so a reallocation never leaves it on an old element.
  Track* track_ = nullptr;
  // Entry 0 is the root, so a node line names parent 0 for the root; each node line appends its
  // tree index, so a node's number is its position here.
  std::vector<uint32_t> nodeIndex_;  // node numbers of the current track → tree indices
  // Counted over all tracks, for the end line's check.
  uint64_t nodes_ = 0;
  bool ended_ = false;
};

bool VolumeParser::once(std::string_view key, std::string& error) {
  if (!seen_.emplace(key).second)
    return in_.fail(error, "\"" + std::string(key) + "\" is given twice");
  return true;
}

bool VolumeParser::parse(Volume& v, VolumeSummary& summary, std::string& error) {
  std::string_view line;
  // Written directly because no line has been taken yet and the reader's count is still 0.
  if (!in_.next(line))
    return (error = "line 1: the file is empty", false);
  // The first line must be "KELNVOL " and a version from 1 up to kFormatVersion; a newer version
  // is refused with both numbers named.
  const std::string magic = std::string(kMagic) + " ";
  if (line.substr(0, magic.size()) != magic)
    return in_.fail(error, "not a volume file");
  uint64_t version = 0;
  if (!parseUnsigned(line.substr(magic.size()), UINT32_MAX, version) || version == 0)
    return in_.fail(error, "not a volume file");
  if (version > static_cast<uint64_t>(kFormatVersion))
    return in_.fail(error, "volume format version " + std::to_string(version) +
                               " is newer than this engine reads (" +
                               std::to_string(kFormatVersion) + ")");
  while (in_.next(line)) {
    // The end line must be the last line; anything after it refuses the file.
    if (ended_)
      return in_.fail(error, "text after the end line");
    // Checked before the line is parsed, so a cut-off last line is refused even when its text
    // would read well.
    if (in_.cut())
      return in_.fail(error, "the file ends inside a line (truncated)");
    std::size_t eq = line.find('=');
    // An empty key is refused; an empty value is allowed here and judged by its key.
    if (eq == std::string_view::npos || eq == 0)
      return in_.fail(error, "not a key=value line");
    std::string_view key = line.substr(0, eq);
    std::string_view value = line.substr(eq + 1);
    // The end line's two counts must match what was read: a volume of two tracks with 17 node
    // lines in all ends with "end=2 17".
    if (key == "end") {
      Numbers n{fields(value)};
      uint64_t tracks = n.u(0, kMaxTracks);
      uint64_t nodes = n.u(1, UINT64_MAX);
      if (!n.count(2) || !n.ok)
        return in_.fail(error, "the end line is malformed");
      if (tracks != v.tracks.size() || nodes != nodes_)
        return in_.fail(error, "the end line counts " + std::to_string(tracks) + " tracks and " +
                                   std::to_string(nodes) + " entries, the file holds " +
                                   std::to_string(v.tracks.size()) + " and " +
                                   std::to_string(nodes_));
      ended_ = true;
      continue;
    }
    // Source lines belong to the head, so in summary mode the first source or track line ends the
    // parse, with only the lines before it in the summary.
    if (key == "track" || key == "source") {
      if (summaryOnly_)
        return true;
    }
    // After the first track every line goes to trackLine, where a later source line is refused as
    // an unknown key.
    bool ok = track_ || key == "track" ? trackLine(key, value, v, error)
                                       : header(key, value, v, summary, error);
    if (!ok)
      return false;
  }
  // A summary is complete without the end line, as only the file's head was read.
  if (summaryOnly_)
    return true;
  if (!ended_)
    return in_.fail(error, "the file ends before its end line (truncated)");
  return true;
}

bool VolumeParser::header(std::string_view key, std::string_view value, Volume& v, VolumeSummary& s,
                          std::string& error) {
  auto bad = [&] { return in_.fail(error, "bad value of \"" + std::string(key) + "\""); };
  // Only cdtext, authoring and source lines may repeat.
  if (key != "cdtext" && key != "authoring" && key != "source" && !once(key, error))
    return false;
  Numbers n{fields(value)};
  CurVolumeParamsEx_t& p = v.params;
  if (key == "name") {
    // One path component, as the engine makes names: the name also names
    // the CUE sheet written beside the volume's images.
    std::string checked, why;
    // The name must survive volumeName unchanged, so a name that would need any change is refused
    // instead of being altered.
    if (!unescape(value, v.name) || !volumeName(v.name, checked, why) || checked != v.name)
      return bad();
    s.name = v.name;
  } else if (key == "flags") {
    // These values go only to the summary; a Volume read in full leaves them unset.
    s.flags = static_cast<uint32_t>(n.u(0, UINT32_MAX));
  } else if (key == "size") {
    s.size = static_cast<uint32_t>(n.u(0, UINT32_MAX));
  } else if (key == "session") {
    // The one header value that both the Volume and the summary keep.
    v.session = s.session = static_cast<uint16_t>(n.u(0, UINT16_MAX));
  } else if (key == "tracks") {
    s.tracks = static_cast<uint16_t>(n.u(0, kMaxTracks));
  } else if (key == "firsttype") {
    s.firstTrackType = static_cast<int32_t>(n.s(0, INT32_MIN, INT32_MAX));
  } else if (key == "options") {
    v.options = static_cast<uint32_t>(n.u(0, UINT32_MAX));
  } else if (key == "capacity") {
    v.capacity = static_cast<uint32_t>(n.u(0, UINT32_MAX));
  } else if (key == "dvdaudio") {
    v.dvdAudio = n.u(0, 1) != 0;
  } else if (key == "append") {
    AppendPoint a;
    a.startSector = static_cast<uint32_t>(n.u(0, UINT32_MAX));
    a.importTrack = static_cast<uint16_t>(n.u(1, kMaxTracks));
    n.count(2);
    v.append = a;
  } else if (key == "mcn") {
    if (!toField(p.MediaCatalogCode, value))
      return bad();
  } else if (key == "dvd") {
    p.DVDPart1Version = static_cast<uint8_t>(n.u(0, 255));
    p.DVDLinearDensity = static_cast<uint8_t>(n.u(1, 255));
    p.DVDTrackDensity = static_cast<uint8_t>(n.u(2, 255));
    p.DVDMinimalReadoutRate = static_cast<uint8_t>(n.u(3, 255));
    p.DVDOptions = static_cast<uint32_t>(n.u(4, UINT32_MAX));
    p.DVDCopyrightInfo = static_cast<uint8_t>(n.u(5, 255));
    n.count(6);
  } else if (key == "split") {
    p.DVD9Layer2SplitOffset = static_cast<uint32_t>(n.u(0, UINT32_MAX));
    p.DVD10Side2SplitOffset = static_cast<uint32_t>(n.u(1, UINT32_MAX));
    p.DVD18Side1Layer2SplitOffset = static_cast<uint32_t>(n.u(2, UINT32_MAX));
    p.DVD18Side2Layer1SplitOffset = static_cast<uint32_t>(n.u(3, UINT32_MAX));
    p.DVD18Side2Layer2SplitOffset = static_cast<uint32_t>(n.u(4, UINT32_MAX));
    p.HDDVDLayerBreak = static_cast<uint32_t>(n.u(5, UINT32_MAX));
    p.BDLayerBreak = static_cast<uint32_t>(n.u(6, UINT32_MAX));
    n.count(7);
  } else if (key == "writemethod") {
    p.WriteMethod = static_cast<uint32_t>(n.u(0, UINT32_MAX));
  } else if (key == "manufacturing") {
    if (!toField(p.DVDManufacturingInfo, value))
      return bad();
  } else if (key == "cdtext") {
    // Each line carries one piece of the CD-Text record at byte offset `at`, a multiple of 161, of
    // 1 to 161 bytes and not past the record's end: "at" 322 fills the third 161-byte block. The
    // record is made, zeroed, on the first such line.
    uint64_t at = n.u(0, sizeof(TKCDTextDiscInfo_t) - 1);
    std::string bytes;
    if (!n.count(2) || !n.ok || at % 161 != 0 || !unescape(n.f[1], bytes) || bytes.empty() ||
        bytes.size() > std::min<uint64_t>(161, sizeof(TKCDTextDiscInfo_t) - at))
      return bad();
    if (!v.cdText)
      v.cdText = std::make_unique<TKCDTextDiscInfo_t>();
    std::memcpy(reinterpret_cast<char*>(v.cdText.get()) + at, bytes.data(), bytes.size());
    return true;
  } else if (key == "authoring") {
    std::string call;
    if (!unescape(value, call))
      return bad();
    // Repeated lines are kept in the order the file gives them.
    v.authoring.push_back(std::move(call));
    return true;
  } else if (key == "source") {
    std::string folder;
    uint64_t index = n.u(0, UINT32_MAX - 1);
    // Folders must be numbered 0, 1, 2 in order and be distinct and non-empty: after "source=0
    // /a", a line "source=1 /a" fails because sourceFolder returns 0 for a folder it already
    // holds.
    if (!n.count(2) || !n.ok || index != v.sourceFolderCount() || !unescape(n.f[1], folder) ||
        folder.empty() || v.sourceFolder(folder) != index)
      return bad();
    return true;
  } else {
    return in_.fail(error, "unknown key \"" + std::string(key) + "\"");
  }
  if (!n.ok)
    return bad();
  // Keys of a single number must have exactly one field; the multi-field keys checked their own
  // counts, and the text keys take the whole value.
  if (key != "dvd" && key != "split" && key != "append" && key != "name" && key != "mcn" &&
      key != "manufacturing" && n.f.size() != 1)
    return bad();
  return true;
}

bool VolumeParser::trackLine(std::string_view key, std::string_view value, Volume& v,
                             std::string& error) {
  auto bad = [&] { return in_.fail(error, "bad value of \"" + std::string(key) + "\""); };
  Numbers n{fields(value)};
  if (key == "track") {
    uint64_t number = n.u(0, kMaxTracks);
    // Track numbers must run 1, 2, 3 with no gap.
    if (!n.count(1) || !n.ok || number != v.tracks.size() + 1)
      return in_.fail(error, "tracks must follow each other from 1");
    track_ = &v.tracks.emplace_back();
    // A new track starts with only its root numbered and no keys seen yet.
    nodeIndex_.assign(1, FileTree::kRoot);
    seen_.clear();
    return true;
  }
  if (key == "node")
    return nodeLine(value, v, error);
  // Identifier lines repeat, one for each field they set; every other track key may be given once
  // per track.
  if (key != "id" && !once(key, error))
    return false;
  Track& t = *track_;
  TrackParams_t& p = t.params;
  if (key == "type") {
    t.type = static_cast<int32_t>(n.s(0, INT32_MIN, INT32_MAX));
    TrackKind kind;
    // An unknown type is named only when the number parsed; a malformed number ends as a bad value
    // below.
    if (n.ok && !trackKindOf(t.type, kind))
      return in_.fail(error, "unknown track type " + std::to_string(t.type));
    n.count(1);
  } else if (key == "writekind") {
    t.writeKind = static_cast<uint32_t>(n.u(0, 2));
    n.count(1);
  } else if (key == "options") {
    t.options = static_cast<uint32_t>(n.u(0, UINT32_MAX));
    n.count(1);
  } else if (key == "fs") {
    t.fs.iso9660 = n.u(0, 1);
    t.fs.joliet = n.u(1, 1);
    t.fs.udf = n.u(2, 1);
    n.count(3);
  } else if (key == "udfrevision") {
    t.udfRevision = static_cast<uint16_t>(n.u(0, UINT16_MAX));
    n.count(1);
  } else if (key == "id") {
    // The first field picks one of the eight identifier fields (0 to 7); the text is bounded by
    // the size of VolumeIdentifier and written into the chosen field with that size.
    uint64_t which = n.u(0, 7);
    if (!n.count(2) || !n.ok)
      return bad();
    char* ids[] = {p.VolumeIdentifier,       p.SystemIdentifier,
                   p.PublisherIdentifier,    p.DataPreparerIdentifier,
                   p.ApplicationIdentifier,  p.CopyrightFileIdentifier,
                   p.AbstractFileIdentifier, p.BibliographicFileIdentifier};
    std::string text;
    if (!unescape(n.f[1], text) || text.size() >= sizeof p.VolumeIdentifier ||
        text.find('\0') != std::string::npos)
      return bad();
    std::memset(ids[which], 0, sizeof p.VolumeIdentifier);
    std::memcpy(ids[which], text.data(), text.size());
  } else if (key == "nesting") {
    p.MaxDirNestingLevel = static_cast<uint16_t>(n.u(0, UINT16_MAX));
    n.count(1);
  } else if (key == "handling") {
    p.IsoJolietHandling = static_cast<uint32_t>(n.u(0, UINT32_MAX));
    n.count(1);
  } else if (key == "rockridge") {
    p.AddRockRidgeInfo = static_cast<uint32_t>(n.u(0, UINT32_MAX));
    n.count(1);
  } else if (key == "loadflags") {
    p.MakeFilesHidden = static_cast<uint32_t>(n.u(0, UINT32_MAX));
    p.SpecifyStartSector = static_cast<uint32_t>(n.u(1, UINT32_MAX));
    p.ArchiveOnly = static_cast<uint32_t>(n.u(2, UINT32_MAX));
    p.ArchiveReset = static_cast<uint32_t>(n.u(3, UINT32_MAX));
    p.LoadHiddenFiles = static_cast<uint32_t>(n.u(4, UINT32_MAX));
    p.LoadSystemFiles = static_cast<uint32_t>(n.u(5, UINT32_MAX));
    n.count(6);
  } else if (key == "modes") {
    // Modes are read in octal, at most 07777.
    p.DefaultDirMode = static_cast<uint32_t>(n.o(0, 07777));
    p.DefaultFileMode = static_cast<uint32_t>(n.o(1, 07777));
    p.DefaultUID = static_cast<uint32_t>(n.u(2, UINT32_MAX));
    p.DefaultGID = static_cast<uint32_t>(n.u(3, UINT32_MAX));
    n.count(4);
  } else if (key == "control") {
    p.TrackControl = static_cast<uint8_t>(n.u(0, 255));
    n.count(1);
  } else if (key == "isrc") {
    if (!toField(p.ISRC, value))
      return bad();
  } else if (key == "pause") {
    p.PauseFrames = static_cast<uint16_t>(n.u(0, UINT16_MAX));
    n.count(1);
  } else if (key == "boot") {
    BootImage b;
    b.mediaType = static_cast<int32_t>(n.s(0, 0, 4));
    // The field count is checked first so that the source field exists; the stamp, when there is
    // one, takes fields 2 to 4.
    if (n.f.size() < 2 || !n.stamp(2, b.stamp) || !n.ok || !unescape(n.f[1], b.source) ||
        b.source.empty())
      return bad();
    t.boot = std::move(b);
  } else if (key == "external") {
    ExternalImage e;
    e.sectorSize = static_cast<uint16_t>(n.u(0, UINT16_MAX));
    e.count = static_cast<uint16_t>(n.u(1, UINT16_MAX));
    e.imageMode = static_cast<uint16_t>(n.u(2, UINT16_MAX));
    e.pregap = static_cast<uint32_t>(n.u(3, UINT32_MAX));
    e.offset = n.u(4, UINT64_MAX);
    e.length = n.u(5, UINT64_MAX);
    // Seven fields and an optional stamp from field 7; a sector size of 0 or an empty file name is
    // refused.
    if (n.f.size() < 7 || !n.stamp(7, e.stamp) || !n.ok || e.sectorSize == 0 ||
        !unescape(n.f[6], e.file) || e.file.empty())
      return bad();
    t.external = std::move(e);
  } else if (key == "image") {
    if (!unescape(value, t.physicalImage) || t.physicalImage.empty())
      return bad();
  } else if (key == "ended") {
    t.incrementalEnded = n.u(0, 1) == 1;
    n.count(1);
  } else {
    return in_.fail(error, "unknown key \"" + std::string(key) + "\"");
  }
  // Any number of this key that failed to parse, or a wrong field count, ends as a bad value.
  return n.ok ? true : bad();
}

bool VolumeParser::nodeLine(std::string_view value, Volume& v, std::string& error) {
  auto bad = [&](const char* why) { return in_.fail(error, std::string("bad entry: ") + why); };
  Track& t = *track_;
  Numbers n{fields(value)};
  // The fields are: parent number, d or f, octal mode, uid, gid, mtime, size, flags, start sector,
  // audio sectors, source index or "-", the escaped name, and for a file optionally an escaped
  // host name.
  if (n.f.size() != 12 && n.f.size() != 13)
    return bad("wrong number of fields");
  uint64_t parentNumber = n.u(0, UINT32_MAX);
  bool folder = n.f[1] == "d";
  if (!folder && n.f[1] != "f")
    return bad("neither a folder nor a file");
  uint32_t mode = static_cast<uint32_t>(n.o(2, 07777));
  uint32_t uid = static_cast<uint32_t>(n.u(3, UINT32_MAX));
  uint32_t gid = static_cast<uint32_t>(n.u(4, UINT32_MAX));
  int64_t mtime = n.s(5, INT64_MIN, INT64_MAX);
  uint64_t size = n.u(6, UINT64_MAX);
  // The flags value is capped at the four known bits taken together.
  uint32_t flags =
      static_cast<uint32_t>(n.u(7, kNodeHidden | kNodeStartSector | kNodeOnDisc | kNodeHostLink));
  int32_t startSector = static_cast<int32_t>(n.s(8, INT32_MIN, INT32_MAX));
  uint32_t audioSectors = static_cast<uint32_t>(n.u(9, UINT32_MAX));
  uint32_t source = kNoIndex;
  // Folders and files on the disc take "-"; every other file needs the index of a source line
  // already read.
  if (folder) {
    if (n.f[10] != "-")
      return bad("a folder has no source");
  } else if (flags & kNodeOnDisc) {
    if (n.f[10] != "-")
      return bad("a file on the disc has no source");
  } else {
    source = static_cast<uint32_t>(n.u(10, UINT32_MAX));
    if (n.ok && source >= v.sourceFolderCount())
      return bad("no such source folder");
  }
  if (!n.ok)
    return bad("a number is malformed or out of range");
  // A parent must be a node line read earlier in this track, or 0 for the root, so folders always
  // precede their contents.
  if (parentNumber >= nodeIndex_.size())
    return bad("its folder comes later or not at all");
  const uint32_t parent = nodeIndex_[parentNumber];
  if (!t.tree.node(parent).isFolder())
    return bad("its parent is a file");
  std::string name, host;
  // A name must be non-empty, not "." or "..", and hold no slash, backslash or NUL; the explicit
  // length keeps the NUL in the set.
  if (!unescape(n.f[11], name) || name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
    return bad("the name is malformed");
  if (n.f.size() == 13 && (folder || !unescape(n.f[12], host) || host.empty() ||
                           host.find_first_of(std::string_view("/\0", 2)) != std::string::npos))
    return bad("the host name is malformed");
  // Two entries of one name in the same folder are refused.
  if (t.tree.find(parent, name) != kNoIndex)
    return bad("the name is given twice in its folder");
  uint32_t index =
      folder ? t.tree.addFolder(parent, std::move(name)) : t.tree.addFile(parent, std::move(name));
  FsNode& node = t.tree.node(index);
  node.mode = mode;
  node.uid = uid;
  node.gid = gid;
  node.mtime = mtime;
  // Folders keep size and audio sectors 0 whatever the line gives.
  node.size = folder ? 0 : size;
  node.flags = flags;
  node.startSector = startSector;
  node.audioSectors = folder ? 0 : audioSectors;
  node.sourceDir = source;
  if (!host.empty())
    t.tree.setHostName(index, std::move(host));
  nodeIndex_.push_back(index);
  ++nodes_;
  return true;
}

}  // namespace

// Parses into a local Volume and moves it into `out` only on success; a text complete in every
// other respect is still refused when it gives no name.
bool readVolumeText(std::string_view text, Volume& out, std::string& error) {
  Volume v;
  VolumeSummary summary;
  VolumeParser parser(text, false);
  if (!parser.parse(v, summary, error))
    return false;
  if (v.name.empty())
    return (error = "the volume has no name", false);
  out = std::move(v);
  return true;
}

// Only the summary is handed out; the partly filled Volume is discarded.
bool readSummaryText(std::string_view text, VolumeSummary& out, std::string& error) {
  Volume v;
  VolumeSummary summary;
  VolumeParser parser(text, true);
  if (!parser.parse(v, summary, error))
    return false;
  out = summary;
  return true;
}

}  // namespace keln::tk::volume
