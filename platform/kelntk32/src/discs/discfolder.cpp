/*
 * Keeps a simulated disc as a folder holding a state file, one file per track, an optional CD-Text
 * pack file and disc.cue, a copy of the sheet for other programs. A version 2 state file carries
 * the disc's keys and then its CUE sheet, so one atomic rename commits the whole disc.
 * saveDiscFolder writes the packs first, then the state file with the sheet, and only then drops a
 * stale pack file and writes disc.cue. loadDiscFolder reverses this: it parses the keys, repairs
 * disc.cue from the carried sheet, parses the sheet and its CD-Text, and places the tracks by
 * sizing their files. makeWorldDisc builds track files from a Disc description and then saves the
 * folder through saveDiscFolder.
 */
#include "discs/discfolder.h"

#include <kelnaw32/remover.h>

#include "cdtext/codes.h"
#include "cdtext/packs.h"
#include "discs/cuefiles.h"
#include "discs/wavedata.h"
#include "iso/isowriter.h"

#include <kelnaw32/atomicfile.h>
#include <kelnaw32/wholefile.h>
#include <win/atomicfile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

namespace keln::tk::discs {

namespace fs = std::filesystem;

namespace {

// Version 2 carries the CUE sheet after its keys, so one rename commits the
// whole disc; version 1 folders (the sheet alone in disc.cue) are still read.
constexpr const char* kStateMagic = "KELNDISC 2";
// Version 1 files have no sheet mark, so a "--- disc.cue" line in one has no '=' and is refused as
// malformed.
constexpr const char* kStateMagicOne = "KELNDISC 1";
// The line after which a version 2 state file holds the disc's CUE sheet.
constexpr const char* kSheetMark = "--- disc.cue";
// Room for the key lines plus the largest sheet the reader accepts.
constexpr std::size_t kMaxStateBytes = 4096 + kMaxCueBytes;

// Pairs the word a state file uses with an enum's value, so both directions come from one table.
struct Name {
  const char* text;
  int value;
};
constexpr Name kMedia[] = {{"cd", static_cast<int>(Medium::CD)},
                           {"dvd", static_cast<int>(Medium::DVD)},
                           {"hddvd", static_cast<int>(Medium::HDDVD)},
                           {"bd", static_cast<int>(Medium::BD)}};
constexpr Name kMaterials[] = {{"rom", static_cast<int>(DiscMaterial::ROM)},
                               {"r", static_cast<int>(DiscMaterial::R)},
                               {"rw", static_cast<int>(DiscMaterial::RW)}};
constexpr Name kStates[] = {{"blank", static_cast<int>(DiscState::Blank)},
                            {"appendable", static_cast<int>(DiscState::Appendable)},
                            {"closed", static_cast<int>(DiscState::Closed)}};

// An unknown value writes as the table's first word (for media, "cd"), so a state file always gets
// a word the reader accepts.
template <std::size_t N>
const char* nameOf(const Name (&names)[N], int value) {
  for (const Name& n : names)
    if (n.value == value)
      return n.text;
  return names[0].text;
}

// The match is exact and case-sensitive: "CD" is refused where "cd" is read.
template <std::size_t N>
bool valueOf(const Name (&names)[N], const std::string& text, int& out) {
  for (const Name& n : names)
    if (text == n.text) {
      out = n.value;
      return true;
    }
  return false;
}

// Takes plain decimal digits only; from_chars into an unsigned type accepts no sign, and trailing
// bytes are refused. The ten-digit limit stops longer input before parsing, and the 64-bit value
// catches the rest: "4294967296" parses to 2^32 and is refused.
bool parseNumber(const std::string& text, uint32_t& out) {
  if (text.empty() || text.size() > 10)
    return false;
  uint64_t n = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || p != text.data() + text.size() || n > UINT32_MAX)
    return false;
  out = static_cast<uint32_t>(n);
  return true;
}

// A file of the disc's folder, the engine's own: a link at its name is
// refused, never followed.
bool readSmallFile(const fs::path& file, std::size_t limit, std::string& out, std::string& error) {
  // Reads at most `limit` bytes and refuses a link at the name; the failure text starts with the
  // file's name.
  if (const keln::WholeRead read = keln::readWholeFile(file, limit, out, keln::FileLinks::Refuse);
      !read) {
    error = file.filename().string() + " " + read.why;
    return false;
  }
  return true;
}

// Key order here does not matter to parseState, which gathers keys into a map. The sheet mark is
// written only for a non-empty sheet, so the sheet runs from the line after the mark to the end of
// the text.
std::string stateText(const DiscLayout& d, const std::string& origin, const std::string& sheet) {
  std::ostringstream o;
  o << kStateMagic << "\n"
    << "medium=" << nameOf(kMedia, static_cast<int>(d.medium)) << "\n"
    << "type=" << nameOf(kMaterials, static_cast<int>(d.material)) << "\n"
    << "state=" << nameOf(kStates, static_cast<int>(d.state)) << "\n"
    << "capacity=" << d.capacity << "\n"
    << "layers=" << static_cast<unsigned>(d.layers) << "\n"
    << "next=" << d.next << "\n"
    << "origin=" << origin << "\n";
  if (d.unfinished)
    o << "unfinished=" << d.unfinished->start << " " << d.unfinished->sectors << "\n";
  if (!sheet.empty())
    o << kSheetMark << "\n" << sheet;
  return o.str();
}

// Reads the keys of a state file; `sheet` gets the CUE sheet a version 2
// file carries (nullopt for version 1, whose sheet is disc.cue alone).
bool parseState(const std::string& text, DiscLayout& d, std::string& origin,
                std::optional<std::string>& sheet, std::string& error) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || (line != kStateMagic && line != kStateMagicOne)) {
    error = "disc.state is not a disc state file";
    return false;
  }
  if (line == kStateMagic)
    sheet.emplace();
  else
    sheet.reset();
  std::map<std::string, std::string> values;
  int number = 1;
  while (std::getline(in, line)) {
    ++number;
    // Only a version 2 file stops at the mark; everything after it, including lines with '=',
    // belongs to the sheet.
    if (sheet && line == kSheetMark) {
      // The rest of the text, from the line after the mark.
      const std::streamoff at = in.tellg();
      // tellg gives the offset of the line after the mark; a negative result (nothing can be read
      // there) gives an empty sheet.
      sheet->assign(at < 0 ? std::string() : text.substr(static_cast<std::size_t>(at)));
      break;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos ||
        !values.emplace(line.substr(0, eq), line.substr(eq + 1)).second) {
      error = "disc.state line " + std::to_string(number) + " is malformed or repeated";
      return false;
    }
  }
  // Each key taken is erased, so whatever remains in `values` at the end is a key the format does
  // not know.
  auto take = [&](const char* key, std::string& out) {
    auto it = values.find(key);
    if (it == values.end())
      return false;
    out = it->second;
    values.erase(it);
    return true;
  };
  std::string medium, type, state, capacity, layers, next, unfinished;
  int m = 0, t = 0, s = 0;
  uint32_t l = 0;
  // Short-circuit order matters: each value is parsed only once its key is known to be present.
  // Capacity must be non-zero, layers 1 or 2, and `next` may equal the capacity (a full disc) but
  // not exceed it.
  if (!take("medium", medium) || !take("type", type) || !take("state", state) ||
      !take("capacity", capacity) || !take("layers", layers) || !take("next", next) ||
      !take("origin", origin) || !valueOf(kMedia, medium, m) || !valueOf(kMaterials, type, t) ||
      !valueOf(kStates, state, s) || !parseNumber(capacity, d.capacity) || d.capacity == 0 ||
      !parseNumber(layers, l) || l < 1 || l > 2 || !parseNumber(next, d.next) ||
      d.next > d.capacity) {
    error = "disc.state lacks a key or holds a value out of range";
    return false;
  }
  d.medium = static_cast<Medium>(m);
  d.material = static_cast<DiscMaterial>(t);
  d.state = static_cast<DiscState>(s);
  d.layers = static_cast<uint8_t>(l);
  // The value is "start sectors". With a capacity of 1200, "1000 300" is refused because 1300 >
  // 1200. The sum is taken in 64 bits so two large numbers cannot wrap past the test.
  if (take("unfinished", unfinished)) {
    const std::size_t sp = unfinished.find(' ');
    UnfinishedSession u;
    if (sp == std::string::npos || !parseNumber(unfinished.substr(0, sp), u.start) ||
        !parseNumber(unfinished.substr(sp + 1), u.sectors) ||
        uint64_t{u.start} + u.sectors > d.capacity) {
      error = "disc.state: unfinished is malformed";
      return false;
    }
    d.unfinished = u;
  }
  if (!values.empty()) {
    // std::map keeps keys ordered, so of several unknown keys the first in byte order is named.
    error = "disc.state holds the unknown key \"" + values.begin()->first + "\"";
    return false;
  }
  return true;
}

// The sectors a track file holds: whole sectors of its mode, the samples of
// a WAV file.
bool trackSectors(const fs::path& file, TrackMode mode, uint32_t& sectors, std::string& error) {
  struct stat st {};
  // lstat does not follow a link, so a link or a directory at a track's name is refused.
  if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error = file.filename().string() + " is missing or not a plain file";
    return false;
  }
  uint64_t bytes = static_cast<uint64_t>(st.st_size);
  const uint64_t sectorBytes = fileSectorBytes(mode);
  // For audio, findCdWaveData is given the file's size and leaves in `bytes` the length of the
  // samples it finds; only that length is checked against the sector size.
  if (mode == TrackMode::Audio) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      error = file.filename().string() + " cannot be read";
      return false;
    }
    uint64_t offset = 0;
    std::string why;
    const bool ok = findCdWaveData(fd, bytes, offset, bytes, why);
    ::close(fd);
    if (!ok) {
      error = file.filename().string() + ": " + why;
      return false;
    }
  }
  // For a 2048-byte mode, 4,096,000 bytes gives 2000 sectors, while 4,096,001 bytes is refused.
  if (bytes % sectorBytes != 0 || bytes / sectorBytes > UINT32_MAX) {
    error = file.filename().string() + " does not hold whole sectors";
    return false;
  }
  sectors = static_cast<uint32_t>(bytes / sectorBytes);
  return true;
}

// Keeps a track's name inside the folder: no separators and no "." or "..".
bool plainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The folder's own sheet is held to a narrow shape. Each track has a file to itself and starts at
// its first sector, with no INDEX 00. Its mode is already the disc's mode, so raw sector modes are
// refused, and its file is WAVE exactly when the track is audio.
bool readTracks(const fs::path& folder, const CueSheet& sheet, DiscLayout& d, std::string& error) {
  for (const CueTrack& c : sheet.tracks) {
    const CueFile& f = sheet.files[c.file];
    // Counts every track naming this file; more than one means the file is shared.
    const bool ownFile = std::count_if(sheet.tracks.begin(), sheet.tracks.end(),
                                       [&](const CueTrack& o) { return o.file == c.file; }) == 1;
    if (!plainName(f.name) || !ownFile || c.index1 != 0 || c.index0 || discMode(c.mode) != c.mode ||
        (f.type == CueFileType::Wave) != (c.mode == TrackMode::Audio)) {
      error = "disc.cue: track " + std::to_string(c.number) + " is not one file of the folder";
      return false;
    }
    DiscTrack t;
    t.number = c.number;
    t.session = c.session;
    t.mode = c.mode;
    t.pregap = c.pregap;
    t.control = c.control;
    t.file = f.name;
    t.isrc = c.isrc;
    if (!trackSectors(folder / f.name, t.mode, t.length, error))
      return false;
    const bool firstOfSession = d.tracks.empty() || d.tracks.back().session != t.session;
    // The first track of a session sits at the session's REM START, which must not fall before the
    // end() of the track before it; later tracks follow the previous track's end() plus their own
    // pregap.
    if (firstOfSession) {
      const CueSession* s = sheet.session(t.session);
      if (!s || !s->start || (!d.tracks.empty() && *s->start < d.tracks.back().end())) {
        error = "disc.cue: session " + std::to_string(t.session) + " has no place of its own";
        return false;
      }
      t.start = *s->start;
      d.sessions.push_back(DiscSession{t.session, t.start, t.number, t.number});
    } else {
      t.start = d.tracks.back().end() + t.pregap;
      d.sessions.back().lastTrack = t.number;
    }
    // The end is taken in 64 bits, so a start near UINT32_MAX plus a long track cannot wrap below
    // the capacity.
    if (uint64_t{t.start} + t.length > d.capacity) {
      error = "disc.cue: track " + std::to_string(t.number) + " runs past the disc's capacity";
      return false;
    }
    d.tracks.push_back(std::move(t));
  }
  // Track numbers rise by one from track to track, so checking the first settles the whole run.
  if (sheet.tracks.front().number != 1) {
    error = "disc.cue: the first track is not track 1";
    return false;
  }
  return true;
}

// 64-bit FNV-1a, printed as 16 hex digits, so equal texts always give the same name.
std::string fnvHex(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// Writes `head` at offset 0 and extends the file to `size` by resizing, so the rest reads as
// zeros. The file appears under its name only on commit.
bool writeSparse(const fs::path& file, const uint8_t* head, std::size_t headBytes, uint64_t size,
                 std::string& error) {
  keln::AtomicFile out;
  if (out.open(file) && (headBytes == 0 || out.writeAt(0, head, headBytes)) && out.resize(size) &&
      out.commit())
    return true;
  error = file.string() + ": cannot be written: " + std::strerror(out.error());
  return false;
}

// An empty ISO 9660 image at the track's start, padded to the track's length;
// zeros when the track is too short for one.
bool makeDataTrack(const fs::path& file, const Disc& disc, const DiscTrack& t, std::string& error) {
  // An empty root directory whose image is addressed from the track's start sector, so the sectors
  // it records match where the track sits on the disc.
  image::ImageNode root;
  root.kind = image::NodeKind::Directory;
  root.mode = S_IFDIR | 0555;
  image::ImageOptions options;
  options.volumeId = disc.id;
  options.startSector = t.start;
  options.creationTime = 1;
  // The simulated disc's track file in the engine's state is made anew.
  options.existing = keln::Existing::Replace;
  image::IsoWriteResult result;
  // The image is kept only when it fits in the track; truncate then pads it with zeros to exactly
  // length × 2048 bytes.
  if (image::writeIsoImage(root, options, file, {}, result) &&
      result.imageBytes <= uint64_t{t.length} * 2048) {
    if (::truncate(file.c_str(), static_cast<off_t>(uint64_t{t.length} * 2048)) == 0)
      return true;
    error = file.string() + ": cannot be written: " + std::strerror(errno);
    return false;
  }
  // A track too short for the image, or an image that fails to write, becomes all zeros at full
  // length.
  return writeSparse(file, nullptr, 0, uint64_t{t.length} * 2048, error);
}

}  // namespace

// Gives each track a FILE of its own, named after the track's file, in the shape readTracks
// accepts. Disc texts come from CD-Text entry 0 and track texts from the track's number.
// CDTEXTFILE is set only when there is CD-Text.
CueSheet layoutCueSheet(const DiscLayout& d) {
  CueSheet sheet;
  sheet.catalog = d.catalog;
  sheet.title = d.cdText.text(0, cdtext::Field::Title);
  sheet.performer = d.cdText.text(0, cdtext::Field::Performer);
  sheet.songwriter = d.cdText.text(0, cdtext::Field::Songwriter);
  if (!d.cdText.empty())
    sheet.cdTextFile = kCdTextFileName;
  for (const DiscSession& s : d.sessions)
    sheet.sessions.push_back(CueSession{s.number, s.start});
  for (const DiscTrack& t : d.tracks) {
    CueTrack c;
    c.number = t.number;
    c.session = t.session;
    c.mode = t.mode;
    c.pregap = t.pregap;
    c.control = t.control;
    c.isrc = t.isrc;
    c.title = d.cdText.text(t.number, cdtext::Field::Title);
    c.performer = d.cdText.text(t.number, cdtext::Field::Performer);
    c.songwriter = d.cdText.text(t.number, cdtext::Field::Songwriter);
    c.file = sheet.files.size();
    sheet.files.push_back(
        CueFile{t.file, t.mode == TrackMode::Audio ? CueFileType::Wave : CueFileType::Binary});
    sheet.tracks.push_back(std::move(c));
  }
  return sheet;
}

// ISO 8859-1 and ISO 646 packs get a Latin-1 sheet, matching the text beside them; any other
// character set gets UTF-8.
CueTextCode layoutCueTextCode(const DiscLayout& layout) {
  const uint8_t code = cdtext::packCharacterSet(layout.cdText.characterSet);
  return code == cdtext::kIso8859_1 || code == cdtext::kIso646 ? CueTextCode::Latin1
                                                               : CueTextCode::Utf8;
}

bool loadDiscFolder(const fs::path& folder, DiscLayout& out, std::string& origin,
                    std::string& error) {
  // Resets the layout first, so a failure never leaves parts of an earlier disc in `out`.
  out = DiscLayout{};
  std::string text;
  std::optional<std::string> carried;
  if (!readSmallFile(folder / kStateFileName, kMaxStateBytes, text, error) ||
      !parseState(text, out, origin, carried, error))
    return false;
  std::error_code ec;
  if (carried) {
    // The state file is the disc; disc.cue is its copy for other programs,
    // written after it, so a kill between the two leaves an old or missing
    // copy that is put right here.
    std::string copy, ignored;
    // A copy that cannot go stays a copy of an empty disc's no sheet.
    if (carried->empty())
      (void)keln::removeFile(folder / kCueFileName);
    else if (!readSmallFile(folder / kCueFileName, kMaxCueBytes, copy, ignored) || copy != *carried)
      keln::win::WriteFileAtomically(folder / kCueFileName, *carried);
    // A disc with nothing readable on it has no sheet: a blank one, or one
    // whose only session was left unfinished.
    if (carried->empty()) {
      // A sheetless disc is valid only when blank or when its one session is unfinished; it is
      // returned with no tracks.
      if (out.state == DiscState::Blank || out.unfinished)
        return true;
      error = "disc.state: a written disc without its CUE sheet";
      return false;
    }
    // From here on the carried sheet is what gets parsed; disc.cue served only as a copy to
    // compare against.
    text = std::move(*carried);
  } else {
    // A disc with nothing readable on it has no sheet: a blank one, or one
    // whose only session was left unfinished.
    if (out.state == DiscState::Blank || (out.unfinished && !fs::exists(folder / kCueFileName, ec)))
      return true;
    // In a version 1 folder disc.cue is the sheet itself, so its absence here is an error.
    if (!readSmallFile(folder / kCueFileName, kMaxCueBytes, text, error))
      return false;
  }
  CueSheet sheet;
  if (!parseCueSheet(text, sheet, error)) {
    error = "disc.cue: " + error;
    return false;
  }
  out.catalog = sheet.catalog;
  // FolderOnly limits the CDTEXTFILE the sheet names to a file in this folder.
  if (!readCueCdText(sheet, folder, CueFilePolicy::FolderOnly, out.cdText, error)) {
    error = "disc.cue: " + error;
    return false;
  }
  return readTracks(folder, sheet, out, error);
}

// The packs cover firstTrack to lastTrack and are wrapped in the pack file format that a sheet's
// CDTEXTFILE names.
bool cdTextPackFile(const cdtext::CdText& text, uint32_t firstTrack, uint32_t lastTrack,
                    std::string& bytes, std::string& error) {
  std::vector<uint8_t> packs;
  if (!cdtext::encodePacks(text, firstTrack, lastTrack, packs, error))
    return false;
  const std::vector<uint8_t> file = cdtext::packFile(packs);
  bytes.assign(file.begin(), file.end());
  return true;
}

bool cdTextPackFile(const DiscLayout& layout, std::string& bytes, std::string& error) {
  // A disc with no tracks encodes its packs for the range 1 to 1.
  return cdTextPackFile(layout.cdText, layout.tracks.empty() ? 1 : layout.tracks.front().number,
                        layout.tracks.empty() ? 1 : layout.tracks.back().number, bytes, error);
}

namespace {

// The disc's packs in its own folder of the engine's state.
bool writeCdTextPackFile(const fs::path& file, const DiscLayout& layout, std::string& error) {
  std::string bytes;
  if (!cdTextPackFile(layout, bytes, error))
    return false;
  const keln::win::AtomicWriteResult r = keln::win::WriteFileAtomically(file, bytes);
  if (!r.ok) {
    error = file.string() + ": cannot be written: " + r.reason;
    return false;
  }
  return true;
}

}  // namespace

// Steps run in commit order: the pack file, then the state with its sheet (the commit), then
// removal of an unnamed pack file, then disc.cue. An `afterState` that returns false stops before
// disc.cue and still reports success, since the disc is already committed.
bool saveDiscFolder(const fs::path& folder, const DiscLayout& layout, const std::string& origin,
                    std::string& error, const std::function<bool()>& afterState) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = folder.string() + ": cannot be made: " + ec.message();
    return false;
  }
  // The packs go first, so a committed sheet never names a pack file that is
  // not there; a pack file no longer named goes once the state is committed.
  const bool packs = !layout.tracks.empty() && !layout.cdText.empty();
  if (packs && !writeCdTextPackFile(folder / kCdTextFileName, layout, error))
    return false;
  // One rename commits the disc: the state file carries its sheet.
  const std::string sheet = layout.tracks.empty()
                                ? std::string()
                                : writeCueSheet(layoutCueSheet(layout), layoutCueTextCode(layout));
  // A disc with no tracks stores an empty sheet, so no mark is written and loadDiscFolder treats
  // it as having no sheet.
  const keln::win::AtomicWriteResult state =
      keln::win::WriteFileAtomically(folder / kStateFileName, stateText(layout, origin, sheet));
  if (!state.ok) {
    error = (folder / kStateFileName).string() + ": cannot be written: " + state.reason;
    return false;
  }
  // The committed state names no pack file; one that stays is not read.
  if (!packs)
    (void)keln::removeFile(folder / kCdTextFileName);
  if (afterState && !afterState())
    return true;
  if (sheet.empty()) {
    (void)keln::removeFile(folder / kCueFileName);  // put right when the folder is next read
    return true;
  }
  // The disc is committed: a copy that cannot be written now is put right
  // when the folder is next read.
  keln::win::WriteFileAtomically(folder / kCueFileName, sheet);
  return true;
}

// Every descriptive field goes into the text, one per line, so a change to any of them gives a
// different origin.
std::string worldOrigin(const Disc& d) {
  std::ostringstream o;
  o << static_cast<int>(d.medium) << ' ' << static_cast<int>(d.material) << ' '
    << static_cast<int>(d.state) << ' ' << static_cast<int>(d.content) << ' ' << d.capacity << ' '
    << d.used << ' ' << static_cast<unsigned>(d.layers) << ' ' << static_cast<unsigned>(d.sessions)
    << ' ' << static_cast<unsigned>(d.tracks) << '\n'
    << d.title << '\n'
    << d.performer << '\n';
  for (const auto& [n, t] : d.trackTexts)
    o << n << '\n' << t.title << '\n' << t.performer << '\n' << t.isrc << '\n';
  return "world-" + fnvHex(o.str());
}

bool makeWorldDisc(const fs::path& folder, const Disc& disc, DiscLayout& out, std::string& error) {
  std::error_code ec;
  // The whole folder is cleared first, so no file from an earlier disc survives under the new
  // layout.
  if (const keln::Removal gone = keln::removeFolder(folder); !gone) {
    error = gone.why();
    return false;
  }
  fs::create_directories(folder, ec);
  if (ec) {
    error = folder.string() + ": cannot be made: " + ec.message();
    return false;
  }
  out = layoutOfWorldDisc(disc);
  for (const DiscTrack& t : out.tracks) {
    const fs::path file = folder / t.file;
    if (t.audio()) {
      // 75 sectors give 176,400 bytes of samples. The size given to the header is capped at
      // UINT32_MAX, while the file itself keeps the full header plus sample length.
      const uint64_t bytes = uint64_t{t.length} * 2352;
      const auto header =
          cdWaveHeader(static_cast<uint32_t>(std::min<uint64_t>(bytes, UINT32_MAX)));
      if (!writeSparse(file, header.data(), header.size(), header.size() + bytes, error))
        return false;
    } else if (!makeDataTrack(file, disc, t, error)) {
      return false;
    }
  }
  // Saving last means the track files already exist when the state file commits the disc that
  // names them.
  return saveDiscFolder(folder, out, worldOrigin(disc), error);
}

}  // namespace keln::tk::discs
