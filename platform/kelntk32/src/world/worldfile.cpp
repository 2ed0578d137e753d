/*
 * Turns the text of a world file into a World. split cuts the text into sections of key = value
 * entries, the read functions turn each section into engine settings, a disc, a device or a fault,
 * and checkReferences then checks the names that point from one section to another. Every error is
 * thrown as a ParseError that carries a line number, and only parse catches it. The World is built
 * in a local and moved out only on success. Discs and the engine are read in a first pass, devices
 * and faults in a second, and cross-references are checked last, once every section has been read.
 */
#include "world/worldfile.h"

#include "core/errorrecord.h"

#include <kelnaw32/wholefile.h>
#include <kelntk32/errors.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace keln::tk {

namespace {

// One key = value line of a section. The key is already lower-cased and both sides are trimmed;
// line is the text line it came from, used in error texts.
struct Entry {
  std::string key;
  std::string value;
  int line = 0;
};

// A bracketed header and the entries under it, in file order. split keeps the keys of one section
// unique, and id is empty only for [engine].
struct Section {
  std::string kind;  // engine, device, disc or fault
  std::string id;
  int line = 0;
  std::vector<Entry> entries;
};

// Thrown inside the parser only; parse() turns it into the error text.
struct ParseError {
  // The line the message is reported at; checkReferences can pass 0 when it finds no section for a
  // name.
  int line;
  std::string text;
};

// Declared noreturn so that callers such as parseChoice need no return after a raise, and every
// check can abort the whole parse from any depth.
[[noreturn]] void raise(int line, std::string text) {
  throw ParseError{line, std::move(text)};
}

// Strips spaces, tabs and carriage returns from both ends, so lines ending in CRLF parse like LF
// lines; all-blank input gives an empty string.
std::string trim(std::string_view s) {
  auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos)
    return {};
  auto last = s.find_last_not_of(" \t\r");
  return std::string(s.substr(first, last - first + 1));
}

// Casting each char to unsigned char keeps std::tolower defined for bytes above 127. Only ASCII
// letters change in the default locale.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Ids name folders under the engine's state folder: "." and ".." would be
// the state folder itself or its parent.
bool validId(const std::string& id) {
  // Besides the two dot names, only letters, digits, '-', '_' and '.' pass, so an id can never
  // hold a slash or a space.
  if (id.empty() || id == "." || id == "..")
    return false;
  return std::all_of(id.begin(), id.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_' || c == '.';
  });
}

// Reads a whole value as a number from 0 to maximum, or raises with the key in the message. A
// leading sign is refused up front because strtoull would quietly wrap "-1" to a huge value.
uint64_t parseUnsigned(const Entry& e, uint64_t maximum) {
  const std::string& v = e.value;
  if (v.empty() || v[0] == '-' || v[0] == '+')
    raise(e.line, format("%s: \"%s\" is not an unsigned number", e.key.c_str(), v.c_str()));
  // strtoull reports overflow only through errno, so errno must be cleared before the call.
  errno = 0;
  char* end = nullptr;
  // Decimal, or hexadecimal with 0x; a leading zero does not mean octal.
  bool hex = v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X');
  // With base 16, strtoull skips the 0x itself, so "0x1F" gives 31, and "010" read in base 10
  // gives 10. A bare "0x" is too short for hex; read as decimal it stops at the x and is refused.
  unsigned long long n = std::strtoull(v.c_str(), &end, hex ? 16 : 10);
  // *end must be the terminator, so trailing text such as "12k" is refused rather than read as 12.
  if (errno != 0 || *end != '\0')
    raise(e.line, format("%s: \"%s\" is not an unsigned number", e.key.c_str(), v.c_str()));
  // For example, maximum 255 and value "256" raise "is larger than 255", and callers rely on this
  // check to make their narrowing casts lossless.
  if (n > maximum)
    raise(e.line, format("%s: %s is larger than %llu", e.key.c_str(), v.c_str(),
                         static_cast<unsigned long long>(maximum)));
  return n;
}

// Values are taken as they stand. The limit counts bytes, not characters, so multibyte text
// reaches the limit sooner.
std::string parseText(const Entry& e, std::size_t maxBytes) {
  if (e.value.size() > maxBytes)
    raise(e.line,
          format("%s: \"%s\" is longer than %zu bytes", e.key.c_str(), e.value.c_str(), maxBytes));
  return e.value;
}

template <typename T>
T parseChoice(const Entry& e, std::initializer_list<std::pair<const char*, T>> choices) {
  // Matching is case-insensitive because the value is lower-cased. The choice names are given in
  // lower case so that they can match.
  std::string v = lower(e.value);
  std::string all;
  for (const auto& [name, value] : choices) {
    if (v == name)
      return value;
    // The list of names is built during the search, so on a miss it holds every choice, e.g. "cd,
    // dvd, hddvd, bd".
    if (!all.empty())
      all += ", ";
    all += name;
  }
  raise(e.line, format("%s: \"%s\" is not one of %s", e.key.c_str(), e.value.c_str(), all.c_str()));
}

Address parseAddress(const Entry& e) {
  unsigned bus = 0, target = 0, lun = 0;
  char tail = 0;
  // The trailing %c makes sscanf return 4 when anything follows the lun, so "1:2:3x" and "1:2" are
  // refused alike. Each part must be at most 255, so the casts below are lossless.
  if (std::sscanf(e.value.c_str(), "%u:%u:%u%c", &bus, &target, &lun, &tail) != 3 || bus > 255 ||
      target > 255 || lun > 255)
    raise(e.line, format("address: \"%s\" is not bus:target:lun", e.value.c_str()));
  return Address{static_cast<uint8_t>(bus), static_cast<uint8_t>(target),
                 static_cast<uint8_t>(lun)};
}

// Splits on any run of whitespace; an empty or all-blank value gives an empty list.
std::vector<std::string> words(const std::string& value) {
  std::vector<std::string> out;
  std::istringstream in(value);
  std::string w;
  while (in >> w)
    out.push_back(w);
  return out;
}

std::vector<uint16_t> parseSpeeds(const Entry& e) {
  std::vector<uint16_t> out;
  for (const std::string& w : words(e.value)) {
    // Each word is checked as its own Entry that carries the same key and line, so a bad word is
    // reported under the entry's key.
    uint64_t n = parseUnsigned(Entry{e.key, w, e.line}, 0xFFFF);
    // Speeds must rise strictly: "4 8 8" fails at the third word, and "0" fails at once. An empty
    // value yields an empty list and is accepted.
    if (n == 0 || (!out.empty() && n <= out.back()))
      raise(e.line, format("%s: speeds must be nonzero and ascending", e.key.c_str()));
    out.push_back(static_cast<uint16_t>(n));
  }
  // The count is checked only after every word has been parsed, so a bad word is reported before a
  // list that is too long.
  if (out.size() > 63)
    raise(e.line, format("%s: at most 63 speeds", e.key.c_str()));
  return out;
}

// --- sections --------------------------------------------------------------

void readEngine(const Section& s, World& w) {
  // Any key the engine section does not know stops the parse, so a misspelled key is never
  // silently ignored.
  for (const Entry& e : s.entries) {
    if (e.key == "version") {
      int a = 0, b = 0, c = 0;
      char tail = 0;
      // The same trailing-%c trick as in parseAddress. Each part is read with %d, so a part may
      // carry a minus sign.
      if (std::sscanf(e.value.c_str(), "%d.%d.%d%c", &a, &b, &c, &tail) != 3)
        raise(e.line, format("version: \"%s\" is not major.minor.build", e.value.c_str()));
      w.versionMajor = a;
      w.versionMinor = b;
      w.versionBuild = c;
    } else if (e.key == "timescale") {
      char* end = nullptr;
      // The empty check is needed because strtod leaves end at the start of an empty string, which
      // would otherwise pass as 0. The test !(scale >= 0.0) also refuses NaN, and 1000 is the
      // upper bound.
      double scale = std::strtod(e.value.c_str(), &end);
      if (e.value.empty() || *end != '\0' || !(scale >= 0.0) || scale > 1000.0)
        raise(e.line, format("timescale: \"%s\" is not a number from 0 to 1000", e.value.c_str()));
      w.timeScale = scale;
    } else if (e.key == "realdrives") {
      // Only 0 or 1 is accepted; any other value raises.
      w.realDrives = parseUnsigned(e, 1) != 0;
    } else {
      raise(e.line, format("unknown key \"%s\" in [engine]", e.key.c_str()));
    }
  }
}

// track.N.title, track.N.performer (at most 160 bytes) and track.N.isrc
// (12 letters and digits) of audio track N.
void readTrackText(const Entry& e, Disc& d) {
  // The caller passes only keys that start with "track.", so the first six characters are that
  // prefix. "3.title" then splits at its first dot into track 3 and field "title".
  std::string rest = e.key.substr(6);
  std::size_t dot = rest.find('.');
  if (dot == std::string::npos)
    raise(e.line, format("%s: the key is track.N.title, .performer or .isrc", e.key.c_str()));
  // The track number goes through parseUnsigned, so "track.03.title" is track 3 and the number is
  // at most 99.
  uint32_t n = static_cast<uint32_t>(parseUnsigned(Entry{e.key, rest.substr(0, dot), e.line}, 99));
  std::string field = rest.substr(dot + 1);
  if (n == 0)
    raise(e.line, format("%s: tracks are counted from 1", e.key.c_str()));
  // The texts of track n are looked up before the field is checked. A bad field raises anyway, so
  // the whole parse is abandoned.
  TrackTexts& t = d.trackTexts[n];
  if (field == "title") {
    t.title = parseText(e, 160);
  } else if (field == "performer") {
    t.performer = parseText(e, 160);
  } else if (field == "isrc") {
    // An ISRC must be exactly 12 ASCII letters or digits; its case is kept.
    bool ok = e.value.size() == 12 && std::all_of(e.value.begin(), e.value.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) != 0;
              });
    if (!ok)
      raise(e.line,
            format("%s: \"%s\" is not 12 letters and digits", e.key.c_str(), e.value.c_str()));
    t.isrc = e.value;
  } else {
    raise(e.line, format("%s: the key is track.N.title, .performer or .isrc", e.key.c_str()));
  }
}

// Sessions, tracks and texts against the disc's state and content.
void checkWritten(const Section& s, Disc& d) {
  // Runs after readDisc's own checks. It may fill in sessions and tracks, which is why it takes
  // the disc by reference.
  const char* id = s.id.c_str();
  const bool hasAudio = d.content == DiscContent::Audio || d.content == DiscContent::Mixed;
  // A blank disc must have no sessions, tracks, title, performer or track texts. Its used count
  // and content were already checked in readDisc.
  if (d.state == DiscState::Blank) {
    if (d.sessions || d.tracks || !d.title.empty() || !d.performer.empty() || !d.trackTexts.empty())
      raise(s.line, format("disc %s: a blank disc has no sessions, tracks or texts", id));
    return;
  }
  if (d.used == 0)
    raise(s.line, format("disc %s: a disc that is not blank has sectors used", id));
  if (hasAudio && d.medium != Medium::CD)
    raise(s.line, format("disc %s: audio tracks are on CDs only", id));
  // On a mixed disc, track 1 is the data track, so such a disc needs at least two tracks.
  const uint8_t fewest = d.content == DiscContent::Mixed ? 2 : 1;
  // Sessions and tracks that were not given are filled in. A mixed disc with neither key gets 1
  // session and 2 tracks; a data disc with sessions = 3 gets 3 tracks.
  if (d.sessions == 0)
    d.sessions = 1;
  if (d.tracks == 0)
    d.tracks = std::max(d.sessions, fewest);
  if (d.tracks < d.sessions)
    raise(s.line, format("disc %s: each session holds at least one track", id));
  if (d.tracks < fewest)
    raise(s.line, format("disc %s: a mixed disc holds a data track and an audio track", id));
  // For example, tracks = 5 with used = 4 is refused, because each track needs at least one
  // sector.
  if (d.used < d.tracks)
    raise(s.line, format("disc %s: each track holds at least one sector", id));
  if (!hasAudio && (!d.title.empty() || !d.performer.empty() || !d.trackTexts.empty()))
    raise(s.line, format("disc %s: CD-Text and ISRC belong to audio tracks", id));
  // Texts may only name real audio tracks: track.7 on a 5-track disc is refused, and so is track.1
  // on a mixed disc, since that track holds data.
  for (const auto& [n, texts] : d.trackTexts)
    if (n > d.tracks || (d.content == DiscContent::Mixed && n == 1))
      raise(s.line, format("disc %s: track.%u is not an audio track of the disc", id, n));
}

Disc readDisc(const Section& s) {
  Disc d;
  d.id = s.id;
  // The image name defaults to the id plus ".img"; an image key overrides it.
  d.image = s.id + ".img";
  bool haveCapacity = false;
  for (const Entry& e : s.entries) {
    if (e.key == "medium") {
      d.medium = parseChoice<Medium>(
          e,
          {{"cd", Medium::CD}, {"dvd", Medium::DVD}, {"hddvd", Medium::HDDVD}, {"bd", Medium::BD}});
    } else if (e.key == "type") {
      d.material = parseChoice<DiscMaterial>(
          e, {{"rom", DiscMaterial::ROM}, {"r", DiscMaterial::R}, {"rw", DiscMaterial::RW}});
    } else if (e.key == "state") {
      d.state = parseChoice<DiscState>(e, {{"blank", DiscState::Blank},
                                           {"appendable", DiscState::Appendable},
                                           {"closed", DiscState::Closed}});
    } else if (e.key == "content") {
      d.content = parseChoice<DiscContent>(e, {{"none", DiscContent::None},
                                               {"data", DiscContent::Data},
                                               {"audio", DiscContent::Audio},
                                               {"mixed", DiscContent::Mixed}});
    } else if (e.key == "capacity") {
      // The limit of 0x7FFFFFFF keeps capacity and used within the positive range of a signed
      // 32-bit number.
      d.capacity = static_cast<uint32_t>(parseUnsigned(e, 0x7FFFFFFF));
      haveCapacity = true;
    } else if (e.key == "used") {
      d.used = static_cast<uint32_t>(parseUnsigned(e, 0x7FFFFFFF));
    } else if (e.key == "layers") {
      // The bound of 2 makes the cast lossless; zero is refused just below, so layers is 1 or 2.
      d.layers = static_cast<uint8_t>(parseUnsigned(e, 2));
      if (d.layers == 0)
        raise(e.line, "layers: 1 or 2");
    } else if (e.key == "image") {
      // The image must be a single plain name: a slash or a dot name would lead out of the name
      // itself.
      if (e.value.empty() || e.value.find('/') != std::string::npos || e.value == "." ||
          e.value == "..")
        raise(e.line, format("image: \"%s\" is not a plain file name", e.value.c_str()));
      d.image = e.value;
    } else if (e.key == "sessions") {
      d.sessions = static_cast<uint8_t>(parseUnsigned(e, 49));
      if (d.sessions == 0)
        raise(e.line, "sessions: 1 to 49");
    } else if (e.key == "tracks") {
      d.tracks = static_cast<uint8_t>(parseUnsigned(e, 99));
      if (d.tracks == 0)
        raise(e.line, "tracks: 1 to 99");
    } else if (e.key == "title") {
      d.title = parseText(e, 160);
    } else if (e.key == "performer") {
      d.performer = parseText(e, 160);
    } else if (e.key.rfind("track.", 0) == 0) {
      readTrackText(e, d);
    } else {
      raise(e.line, format("unknown key \"%s\" in [disc %s]", e.key.c_str(), s.id.c_str()));
    }
  }
  // These cross-key checks run after the loop, so keys may appear in any order within the section.
  if (!haveCapacity || d.capacity == 0)
    raise(s.line, format("disc %s: capacity is missing", s.id.c_str()));
  if (d.used > d.capacity)
    raise(s.line, format("disc %s: used is larger than capacity", s.id.c_str()));
  if (d.state == DiscState::Blank && (d.used != 0 || d.content != DiscContent::None))
    raise(s.line, format("disc %s: a blank disc has nothing used and no content", s.id.c_str()));
  if (d.state != DiscState::Blank && d.content == DiscContent::None)
    raise(s.line, format("disc %s: a disc that is not blank needs a content", s.id.c_str()));
  // A ROM disc must be closed, whatever its other keys say.
  if (d.material == DiscMaterial::ROM && d.state != DiscState::Closed)
    raise(s.line, format("disc %s: a pressed disc is closed", s.id.c_str()));
  checkWritten(s, d);
  return d;
}

// Returns false for a key that is not a recorder key, so readDevice can go on to its later
// branches. A key that is known but has a bad value raises instead.
bool readRecorderKey(const Entry& e, RecorderCaps& c) {
  const std::string& k = e.key;
  if (k == "testwrite")
    c.testWrite = static_cast<uint32_t>(parseUnsigned(e, 1));
  else if (k == "mediacapacity")
    c.mediaCapacityFlags = parseUnsigned(e, UINT64_MAX);
  else if (k == "writemethods")
    c.writeMethodFlags = parseUnsigned(e, UINT64_MAX);
  else if (k == "readtracks")
    c.readTrackFlags = parseUnsigned(e, UINT64_MAX);
  else if (k == "tao")
    c.taoTrackFlags = static_cast<uint16_t>(parseUnsigned(e, 0xFFFF));
  else if (k == "dao")
    c.daoTrackFlags = static_cast<uint16_t>(parseUnsigned(e, 0xFFFF));
  else if (k == "rawdao")
    c.rawDaoTrackFlags = static_cast<uint16_t>(parseUnsigned(e, 0xFFFF));
  else if (k == "fpw")
    c.fpwTrackFlags = static_cast<uint16_t>(parseUnsigned(e, 0xFFFF));
  else if (k == "vpw")
    c.vpwTrackFlags = static_cast<uint16_t>(parseUnsigned(e, 0xFFFF));
  else if (k == "burnproof")
    c.burnProof = static_cast<uint16_t>(parseUnsigned(e, 0xFFFF));
  else if (k == "multisession")
    c.multiSessionFlags = static_cast<uint32_t>(parseUnsigned(e, UINT32_MAX));
  else if (k == "fixation")
    c.manualFixationFlags = static_cast<uint16_t>(parseUnsigned(e, 0xFFFF));
  else if (k == "erase")
    c.eraseFlags = static_cast<uint16_t>(parseUnsigned(e, 0xFFFF));
  else if (k.rfind("speeds.", 0) == 0) {
    // The list name after "speeds." picks a slot in caps.speeds by its position in
    // kSpeedListNames; unknown names raise.
    std::string name = k.substr(7);
    auto it = std::find_if(kSpeedListNames.begin(), kSpeedListNames.end(),
                           [&](const char* n) { return name == n; });
    if (it == kSpeedListNames.end())
      raise(e.line, format("unknown speed list \"%s\"", name.c_str()));
    c.speeds[static_cast<std::size_t>(it - kSpeedListNames.begin())] = parseSpeeds(e);
  } else {
    return false;
  }
  return true;
}

// slot.N keys are only collected here and applied in readDevice after the loop, because the slots
// key that bounds N may come later in the section.
bool readJukeboxKey(const Entry& e, JukeboxParts& j, std::map<uint64_t, Entry>& slotKeys) {
  const std::string& k = e.key;
  if (k == "writer")
    j.writer = e.value;
  else if (k == "slots")
    j.slots = static_cast<uint16_t>(parseUnsigned(e, 1000));
  else if (k == "mailbox")
    j.mailboxDisc = e.value;
  else if (k == "drives") {
    // At most 40 drive ids are allowed. If the key is absent, readDevice later uses the writer as
    // the only drive.
    j.drives = words(e.value);
    if (j.drives.empty() || j.drives.size() > 40)
      raise(e.line, "drives: 1 to 40 device ids");
  } else if (k.rfind("slot.", 0) == 0) {
    // The slot number is read with parseUnsigned, so "slot.3" and "slot.03" both count as slot 3.
    // The emplace catches that pair, which split's check on key text lets through.
    uint64_t n = parseUnsigned(Entry{k, k.substr(5), e.line}, 1000);
    if (!slotKeys.emplace(n, e).second)
      raise(e.line, format("%s given twice", k.c_str()));
  } else {
    return false;
  }
  return true;
}

bool readTapeKey(const Entry& e, TapeParts& t) {
  const std::string& k = e.key;
  if (k == "capabilities")
    t.capabilityFlags = static_cast<uint32_t>(parseUnsigned(e, UINT32_MAX));
  else if (k == "sectorsizes")
    t.sectorSizeFlags = static_cast<uint32_t>(parseUnsigned(e, UINT32_MAX));
  else if (k == "blockfactors")
    t.blockFactorFlags = static_cast<uint32_t>(parseUnsigned(e, UINT32_MAX));
  else if (k == "capacity") {
    // The capacity is in bytes, from 65536 up to 2 to the 50th power.
    t.capacity = parseUnsigned(e, 1ull << 50);
    if (t.capacity < 65536)
      raise(e.line, "capacity: a tape holds at least 65536 bytes");
  } else
    return false;
  return true;
}

Device readDevice(const Section& s) {
  Device d;
  d.id = s.id;
  // The kind decides which keys apply, wherever it stands in the section.
  auto kindEntry = std::find_if(s.entries.begin(), s.entries.end(),
                                [](const Entry& e) { return e.key == "kind"; });
  if (kindEntry == s.entries.end())
    raise(s.line, format("device %s: kind is missing", s.id.c_str()));
  d.kind = static_cast<uint32_t>(parseUnsigned(*kindEntry, UINT32_MAX));
  if (!isKnownKind(d.kind))
    raise(kindEntry->line, format("kind: %u is not a device kind", d.kind));

  bool haveAddress = false;
  std::map<uint64_t, Entry> slotKeys;
  for (const Entry& e : s.entries) {
    const std::string& k = e.key;
    // The kind was already read above. split lets no key appear twice, so this is the only kind
    // entry.
    if (k == "kind")
      continue;
    // The order of this chain matters. drive, disc and stack are tested before readRecorderKey,
    // and a key that no branch accepts for this kind ends in the raise below.
    if (k == "vendor")
      d.vendor = parseText(e, 8);
    else if (k == "product")
      d.product = parseText(e, 16);
    else if (k == "revision")
      d.revision = parseText(e, 4);
    else if (k == "drive" && (isRecorderScanKind(d.kind) || d.kind == kKindDisk))
      d.drive = parseText(e, 2);
    else if (k == "address") {
      d.address = parseAddress(e);
      haveAddress = true;
    } else if (k == "disc" && (isRecorderScanKind(d.kind) || d.kind == kKindDisk))
      d.disc = e.value;
    else if (k == "stack" && isRecorderScanKind(d.kind))
      d.stack = words(e.value);
    else if (isRecorderScanKind(d.kind) && readRecorderKey(e, d.caps))
      continue;
    else if (k == "stdio" && isWriterKind(d.kind)) {
      // A pseudo-drive writes to a file given by an absolute path. Its burn address is that path
      // prefixed with "stdio:".
      if (e.value.empty() || e.value.front() != '/')
        raise(e.line, format("stdio: \"%s\" is not an absolute path", e.value.c_str()));
      d.burnAddress = "stdio:" + e.value;
    } else if (k == "stdiocapacity" && isWriterKind(d.kind))
      d.burnCapacity = static_cast<uint32_t>(parseUnsigned(e, 0x7ffffff0));
    else if (d.kind == kKindJukebox && readJukeboxKey(e, d.jukebox, slotKeys))
      continue;
    else if (d.kind == kKindTape && readTapeKey(e, d.tape))
      continue;
    else
      raise(e.line, format("key \"%s\" does not apply to device %s of kind %u", k.c_str(),
                           s.id.c_str(), d.kind));
  }
  if (d.vendor.empty())
    raise(s.line, format("device %s: vendor is missing", s.id.c_str()));
  if (!haveAddress)
    raise(s.line, format("device %s: address is missing", s.id.c_str()));
  // A device with a stdio file may not also have a disc or a stack.
  if (!d.burnAddress.empty() && (!d.disc.empty() || !d.stack.empty()))
    raise(s.line,
          format("device %s: a pseudo-drive's medium is its stdio file, not a disc", s.id.c_str()));
  if (d.kind == kKindJukebox) {
    if (d.jukebox.writer.empty())
      raise(s.line, format("device %s: writer is missing", s.id.c_str()));
    if (d.jukebox.slots == 0)
      raise(s.line, format("device %s: slots is missing", s.id.c_str()));
    // One empty name per slot, an empty name meaning an empty slot. With slots = 10, slot.11 and
    // slot.0 are refused, and slot.4 fills index 3.
    d.jukebox.slotDiscs.assign(d.jukebox.slots, "");
    for (const auto& [n, e] : slotKeys) {
      if (n == 0 || n > d.jukebox.slots)
        raise(e.line, format("%s: the jukebox has slots 1 to %u", e.key.c_str(),
                             static_cast<unsigned>(d.jukebox.slots)));
      d.jukebox.slotDiscs[n - 1] = e.value;
    }
    // A jukebox without a drives key gets its writer as the only drive. checkReferences then
    // requires the writer to be among the drives, so this default passes that check.
    if (d.jukebox.drives.empty())
      d.jukebox.drives = {d.jukebox.writer};
  }
  return d;
}

Fault readFault(const Section& s) {
  Fault f;
  f.id = s.id;
  // The default error code, which a code key replaces.
  f.code = TK_ERR_INJECTED;
  bool haveOp = false;
  for (const Entry& e : s.entries) {
    if (e.key == "op") {
      f.op = parseChoice<FaultOp>(e, {{"open", FaultOp::Open},
                                      {"info", FaultOp::Info},
                                      {"scan", FaultOp::Scan},
                                      {"job", FaultOp::Job}});
      haveOp = true;
    } else if (e.key == "target")
      f.target = e.value;
    else if (e.key == "class")
      f.errorClass = static_cast<uint32_t>(parseUnsigned(e, UINT32_MAX));
    else if (e.key == "code")
      f.code = static_cast<uint32_t>(parseUnsigned(e, UINT32_MAX));
    else if (e.key == "text")
      f.text = parseText(e, 4000);
    else if (e.key == "percent")
      f.percent = static_cast<int32_t>(parseUnsigned(e, 100));
    else if (e.key == "times")
      f.times = static_cast<uint32_t>(parseUnsigned(e, UINT32_MAX));
    else
      raise(e.line, format("unknown key \"%s\" in [fault %s]", e.key.c_str(), s.id.c_str()));
  }
  if (!haveOp)
    raise(s.line, format("fault %s: op is missing", s.id.c_str()));
  if (f.target.empty())
    raise(s.line, format("fault %s: target is missing", s.id.c_str()));
  // A fault without a text gets one built from its id, e.g. "Simulated failure f1".
  if (f.text.empty())
    f.text = "Simulated failure " + s.id;
  return f;
}

// --- the whole world -------------------------------------------------------

void checkReferences(const std::vector<Section>& sections, World& w) {
  // Finds the header line of a section by kind and id, so that reference errors point at the
  // device or fault. It returns 0 when no section matches.
  auto lineOf = [&](const std::string& kind, const std::string& id) {
    for (const Section& s : sections)
      if (s.kind == kind && s.id == id)
        return s.line;
    return 0;
  };
  std::set<std::string> usedDiscs;
  // An empty name means no disc. Each named disc must exist and may sit in only one place across
  // all device discs, stacks, jukebox slots and mailboxes.
  auto useDisc = [&](const Device& d, const std::string& disc) {
    if (disc.empty())
      return;
    int line = lineOf("device", d.id);
    if (!w.findDisc(disc))
      raise(line, format("device %s: no disc \"%s\"", d.id.c_str(), disc.c_str()));
    if (!usedDiscs.insert(disc).second)
      raise(line, format("device %s: disc %s is in two places", d.id.c_str(), disc.c_str()));
  };
  for (std::size_t i = 0; i < w.devices.size(); ++i) {
    const Device& d = w.devices[i];
    // Each device is compared with every earlier one, so a shared address is reported at the later
    // device.
    for (std::size_t j = 0; j < i; ++j)
      if (w.devices[j].address == d.address)
        raise(lineOf("device", d.id), format("device %s: address taken by device %s", d.id.c_str(),
                                             w.devices[j].id.c_str()));
    useDisc(d, d.disc);
    for (const std::string& disc : d.stack)
      useDisc(d, disc);
    if (d.kind != kKindJukebox)
      continue;
    // A jukebox's writer must be a device of a writer kind and must be among its own drives. Every
    // drive must be a recorder or reader kind.
    const Device* writer = w.findDevice(d.jukebox.writer);
    if (!writer || !isWriterKind(writer->kind))
      raise(lineOf("device", d.id), format("device %s: writer \"%s\" is not a recorder",
                                           d.id.c_str(), d.jukebox.writer.c_str()));
    if (std::find(d.jukebox.drives.begin(), d.jukebox.drives.end(), d.jukebox.writer) ==
        d.jukebox.drives.end())
      raise(lineOf("device", d.id),
            format("device %s: the writer is not one of its drives", d.id.c_str()));
    for (const std::string& drive : d.jukebox.drives) {
      const Device* dd = w.findDevice(drive);
      if (!dd || !isRecorderScanKind(dd->kind))
        raise(lineOf("device", d.id), format("device %s: drive \"%s\" is not a recorder or reader",
                                             d.id.c_str(), drive.c_str()));
    }
    for (const std::string& disc : d.jukebox.slotDiscs)
      useDisc(d, disc);
    useDisc(d, d.jukebox.mailboxDisc);
  }
  // A scan fault names one of these four words; every other fault names a device id.
  static const std::set<std::string> kScanWords = {"cdr", "disk", "juke", "tape"};
  for (const Fault& f : w.faults) {
    bool ok =
        f.op == FaultOp::Scan ? kScanWords.count(f.target) > 0 : w.findDevice(f.target) != nullptr;
    if (!ok)
      raise(lineOf("fault", f.id),
            format("fault %s: no target \"%s\"", f.id.c_str(), f.target.c_str()));
  }
}

std::vector<Section> split(std::string_view text) {
  std::vector<Section> sections;
  // Pairs of kind and id: [disc a] and [device a] may both appear, and only one [engine] is
  // allowed because its id is always empty.
  std::set<std::pair<std::string, std::string>> seen;
  std::set<std::string> keysOfSection;  // the keys of the last section
  int lineNo = 0;
  std::size_t pos = 0;
  // The test uses <= so that a last line without a newline is still read. Text that ends in a
  // newline yields one more empty line, which is skipped.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos)
      end = text.size();
    std::string line = trim(text.substr(pos, end - pos));
    // When the last line had no newline, pos moves past text.size() and the loop ends.
    pos = end + 1;
    ++lineNo;
    // Comments start with '#' or ';' only at the beginning of a trimmed line; a '#' later in a
    // line is part of the value.
    if (line.empty() || line[0] == '#' || line[0] == ';')
      continue;
    if (line[0] == '[') {
      if (line.back() != ']')
        raise(lineNo, "a section header ends with \"]\"");
      // The header is split into words, so "[ device  x ]" is read as device x. The kind is
      // lower-cased, but the id keeps its case.
      std::vector<std::string> parts = words(line.substr(1, line.size() - 2));
      if (parts.empty())
        raise(lineNo, "empty section header");
      Section s;
      s.kind = lower(parts[0]);
      s.line = lineNo;
      if (s.kind == "engine") {
        if (parts.size() != 1)
          raise(lineNo, "[engine] takes no name");
      } else if (s.kind == "device" || s.kind == "disc" || s.kind == "fault") {
        if (parts.size() != 2 || !validId(parts[1]))
          raise(lineNo,
                format("[%s] needs one name of letters, digits, '-', '_' or '.'", s.kind.c_str()));
        s.id = parts[1];
      } else {
        raise(lineNo, format("unknown section \"%s\"", parts[0].c_str()));
      }
      if (!seen.emplace(s.kind, s.id).second)
        raise(lineNo, format("section [%s%s%s] given twice", s.kind.c_str(),
                             s.id.empty() ? "" : " ", s.id.c_str()));
      sections.push_back(std::move(s));
      // Duplicate keys are tracked per section, so the same key may appear under different
      // sections.
      keysOfSection.clear();
      continue;
    }
    // The line is split at its first '=', so a value may itself hold '='. An empty value is
    // accepted here.
    std::size_t eq = line.find('=');
    if (eq == std::string::npos)
      raise(lineNo, format("\"%s\" is not key = value", line.c_str()));
    // A line without '=' is reported as such even before any section; this check comes second.
    if (sections.empty())
      raise(lineNo, "a key before the first section");
    // Keys are lower-cased and values keep their case; both sides are trimmed.
    Entry e{lower(trim(line.substr(0, eq))), trim(line.substr(eq + 1)), lineNo};
    if (e.key.empty())
      raise(lineNo, "a value without a key");
    if (!keysOfSection.insert(e.key).second)
      raise(lineNo, format("key \"%s\" given twice", e.key.c_str()));
    sections.back().entries.push_back(std::move(e));
  }
  return sections;
}

}  // namespace

// Errors are reported in the order of the passes, not in file order: a bad disc is reported before
// a bad device even if the device comes first.
bool WorldFile::parse(std::string_view text, const std::string& source, World& out,
                      std::string& error) {
  World w;
  w.source = source;
  try {
    std::vector<Section> sections = split(text);
    for (const Section& s : sections) {
      if (s.kind == "engine")
        readEngine(s, w);
      else if (s.kind == "disc")
        w.discs.push_back(readDisc(s));
    }
    for (const Section& s : sections) {
      if (s.kind == "device")
        w.devices.push_back(readDevice(s));
      else if (s.kind == "fault")
        w.faults.push_back(readFault(s));
    }
    checkReferences(sections, w);
  } catch (const ParseError& e) {
    // The message reads "<source> line <n>: <text>". Since w is local, out keeps its old contents.
    error = format("%s line %d: %s", source.c_str(), e.line, e.text.c_str());
    return false;
  }
  out = std::move(w);
  return true;
}

bool WorldFile::load(const std::filesystem::path& file, World& out, std::string& error) {
  std::string text;
  // The read is limited to kLongestWorldFile bytes and follows links. Any failure is turned into
  // an error text without parsing.
  if (const keln::WholeRead read =
          keln::readWholeFile(file, kLongestWorldFile, text, keln::FileLinks::Follow);
      !read) {
    // A missing file gets its own wording; every other failure passes on the reason the reader
    // gave.
    error = read.outcome == keln::WholeRead::Outcome::Missing
                ? format("%s: the world file does not exist", file.string().c_str())
                : format("%s: the world file %s", file.string().c_str(), read.why.c_str());
    return false;
  }
  // The file's path names the source, so errors read "<path> line <n>: ...".
  return parse(text, file.string(), out, error);
}

bool WorldFile::builtIn(World& out, std::string& error) {
  // The default world text goes through the same parse and checks as a file, with "built-in" as
  // its source name.
  return parse(kDefaultWorldText, "built-in", out, error);
}

}  // namespace keln::tk
