// Writing the text of a volume file.
#include "volume/textcodec.h"
#include "volume/volumefile.h"

#include <charconv>
#include <cstring>

namespace keln::tk::volume {

namespace {

// Builds the volume text one line at a time. key writes "k=", each later value is preceded by one
// space, and end closes the line and resets the separator, so key("fs").num(1).num(0).num(1).end()
// gives "fs=1 0 1".
class Out {
 public:
  std::string text;

  Out& key(const char* k) {
    text += k;
    text += '=';
    return *this;
  }
  Out& num(uint64_t n) {
    sep();
    // 24 bytes hold any value written here: a uint64_t is at most 20 decimal or 22 octal digits,
    // and an int64_t at most 20 characters with its sign.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    text.append(buf, r.ptr);
    return *this;
  }
  Out& snum(int64_t n) {
    sep();
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    text.append(buf, r.ptr);
    return *this;
  }
  Out& oct(uint64_t n) {
    sep();
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n, 8);
    text.append(buf, r.ptr);
    return *this;
  }
  Out& str(std::string_view s) {
    sep();
    appendEscaped(text, s);
    return *this;
  }
  Out& word(const char* w) {
    sep();
    text += w;
    return *this;
  }
  void end() {
    text += '\n';
    first_ = true;
  }

 private:
  void sep() {
    if (!first_)
      text += ' ';
    first_ = false;
  }
  bool first_ = true;
};

// A text field of a record, up to its terminator.
template <std::size_t N>
std::string_view field(const char (&f)[N]) {
  // strnlen stops at N, so an array filled to its end without a terminator yields all N bytes and
  // nothing past them.
  return std::string_view(f, strnlen(f, N));
}

// A whole host file's stamp after its name; nothing for one not known.
void stamp(Out& o, const SourceStamp& s) {
  // A known stamp adds three values to the line: 1 or 0 for a link, the size, then the signed
  // mtime.
  if (s.known)
    o.num(s.link ? 1 : 0).num(s.size).snum(s.mtime);
}

void writeCdText(Out& o, const TKCDTextDiscInfo_t& rec) {
  // The block is written in 161-byte pieces (every text field is one), the
  // all-zero ones left out, so every byte of it comes back.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&rec);
  constexpr std::size_t kPiece = 161;
  for (std::size_t at = 0; at < sizeof rec; at += kPiece) {
    // The last piece is shorter when the block's size is not a multiple of 161. Trailing zero
    // bytes of each piece are trimmed, and the piece's offset is written so its bytes can be put
    // back in place. For example, a piece at offset 322 holding "AB" then zeros writes
    // "cdtext=322" followed by the escaped "AB".
    std::size_t len = std::min(kPiece, sizeof rec - at);
    std::size_t used = len;
    while (used > 0 && bytes[at + used - 1] == 0)
      --used;
    if (used == 0)
      continue;
    o.key("cdtext").num(at).str(std::string_view(reinterpret_cast<const char*>(bytes + at), used));
    o.end();
  }
}

void writeTrack(Out& o, const Volume& v, const Track& t, std::size_t number, uint64_t& nodes,
                const std::filesystem::path& folder) {
  (void)v;
  const TrackParams_t& p = t.params;
  o.key("track").num(number).end();
  o.key("type").snum(t.type).end();
  o.key("writekind").num(t.writeKind).end();
  o.key("options").num(t.options).end();
  o.key("fs").num(t.fs.iso9660).num(t.fs.joliet).num(t.fs.udf).end();
  if (t.udfRevision != 0x102)
    o.key("udfrevision").num(t.udfRevision).end();
  const std::string_view ids[] = {
      field(p.VolumeIdentifier),       field(p.SystemIdentifier),
      field(p.PublisherIdentifier),    field(p.DataPreparerIdentifier),
      field(p.ApplicationIdentifier),  field(p.CopyrightFileIdentifier),
      field(p.AbstractFileIdentifier), field(p.BibliographicFileIdentifier)};
  // Each identifier line carries its index in this array, so empty ones can be skipped and the
  // rest still placed. A publisher identifier alone writes "id=2" with its escaped text.
  for (std::size_t i = 0; i < 8; ++i)
    if (!ids[i].empty())
      o.key("id").num(i).str(ids[i]).end();
  o.key("nesting").num(p.MaxDirNestingLevel).end();
  o.key("handling").num(p.IsoJolietHandling).end();
  o.key("rockridge").num(p.AddRockRidgeInfo).end();
  o.key("loadflags")
      .num(p.MakeFilesHidden)
      .num(p.SpecifyStartSector)
      .num(p.ArchiveOnly)
      .num(p.ArchiveReset)
      .num(p.LoadHiddenFiles)
      .num(p.LoadSystemFiles)
      .end();
  // The two default modes are written in octal, the IDs in decimal.
  o.key("modes")
      .oct(p.DefaultDirMode)
      .oct(p.DefaultFileMode)
      .num(p.DefaultUID)
      .num(p.DefaultGID)
      .end();
  o.key("control").num(p.TrackControl).end();
  if (!field(p.ISRC).empty())
    o.key("isrc").str(field(p.ISRC)).end();
  o.key("pause").num(p.PauseFrames).end();
  if (t.boot) {
    o.key("boot").snum(t.boot->mediaType).str(t.boot->source);
    stamp(o, t.boot->stamp);
    o.end();
  }
  if (t.external) {
    const ExternalImage& e = *t.external;
    o.key("external")
        .num(e.sectorSize)
        .num(e.count)
        .num(e.imageMode)
        .num(e.pregap)
        .num(e.offset)
        .num(e.length)
        .str(e.file);
    stamp(o, e.stamp);
    o.end();
  }
  if (!t.physicalImage.empty())
    o.key("image").str(imageEntry(t.physicalImage, folder)).end();
  if (t.incrementalEnded)
    o.key("ended").num(1).end();

  // Nodes are numbered anew in the order written, parents first; the root is 0.
  const FileTree& tree = t.tree;
  // number_of maps a tree slot to its written number; slots the walk does not reach keep kNoIndex.
  std::vector<uint32_t> number_of(tree.slotCount(), kNoIndex);
  number_of[FileTree::kRoot] = 0;
  uint64_t next = 1;
  tree.walk(FileTree::kRoot, [&](uint32_t i) {
    if (i == FileTree::kRoot)
      return;
    const FsNode& n = tree.node(i);
    number_of[i] = static_cast<uint32_t>(next++);
    // Because parents are written first, number_of[n.parent] is already set here. The first node
    // written gets 1, and a file inside it writes "node=1 f".
    o.key("node").num(number_of[n.parent]);
    o.word(n.isFolder() ? "d" : "f");
    o.oct(n.mode).num(n.uid).num(n.gid).snum(n.mtime).num(n.size).num(n.flags).snum(n.startSector);
    o.num(n.audioSectors);
    // A folder, or a file without a source folder index, writes "-" in place of that index.
    if (n.isFolder() || n.sourceDir == kNoIndex)
      o.word("-");
    else
      o.num(n.sourceDir);
    o.str(n.name);
    // The host name is written only when non-empty, so a node line ends in one or two strings.
    if (std::string_view host = tree.hostName(i); !host.empty())
      o.str(host);
    o.end();
  });
  // next - 1 is the number of non-root nodes written for this track, added to the running total
  // for the volume.
  nodes += next - 1;
}

}  // namespace

std::string writeVolumeText(const Volume& v, const std::filesystem::path& folder) {
  Out o;
  // The reserve allows 96 bytes per slot of the first track's tree only, plus 256 for the header
  // lines; it only sizes the buffer.
  o.text.reserve(
      256 + 96 * static_cast<std::size_t>(v.tracks.empty() ? 0 : v.tracks[0].tree.slotCount()));
  // The first line is the magic word and the format version, written directly rather than through
  // key.
  o.text += kMagic;
  o.text += ' ';
  o.text += std::to_string(kFormatVersion);
  o.text += '\n';
  o.key("name").str(v.name).end();
  o.key("flags").num(volumeFlags(v)).end();
  o.key("size").num(volumeSectors(v)).end();
  o.key("session").num(v.session).end();
  o.key("tracks").num(v.tracks.size()).end();
  o.key("firsttype").snum(v.tracks.empty() ? 0 : v.tracks[0].type).end();
  o.key("options").num(v.options).end();
  o.key("capacity").num(v.capacity).end();
  if (v.dvdAudio)
    o.key("dvdaudio").num(1).end();
  if (v.append)
    o.key("append").num(v.append->startSector).num(v.append->importTrack).end();
  const CurVolumeParamsEx_t& p = v.params;
  if (!field(p.MediaCatalogCode).empty())
    o.key("mcn").str(field(p.MediaCatalogCode)).end();
  o.key("dvd")
      .num(p.DVDPart1Version)
      .num(p.DVDLinearDensity)
      .num(p.DVDTrackDensity)
      .num(p.DVDMinimalReadoutRate)
      .num(p.DVDOptions)
      .num(p.DVDCopyrightInfo)
      .end();
  o.key("split")
      .num(p.DVD9Layer2SplitOffset)
      .num(p.DVD10Side2SplitOffset)
      .num(p.DVD18Side1Layer2SplitOffset)
      .num(p.DVD18Side2Layer1SplitOffset)
      .num(p.DVD18Side2Layer2SplitOffset)
      .num(p.HDDVDLayerBreak)
      .num(p.BDLayerBreak)
      .end();
  o.key("writemethod").num(p.WriteMethod).end();
  if (!field(p.DVDManufacturingInfo).empty())
    o.key("manufacturing").str(field(p.DVDManufacturingInfo)).end();
  if (v.cdText)
    writeCdText(o, *v.cdText);
  for (const std::string& call : v.authoring)
    o.key("authoring").str(call).end();
  for (uint32_t i = 0; i < v.sourceFolderCount(); ++i)
    o.key("source").num(i).str(v.sourceFolderText(i)).end();
  uint64_t nodes = 0;
  for (std::size_t i = 0; i < v.tracks.size(); ++i)
    writeTrack(o, v, v.tracks[i], i + 1, nodes, folder);
  // The last line repeats the track count and gives the node total that writeTrack summed across
  // all tracks.
  o.key("end").num(v.tracks.size()).num(nodes).end();
  return std::move(o.text);
}

}  // namespace keln::tk::volume
