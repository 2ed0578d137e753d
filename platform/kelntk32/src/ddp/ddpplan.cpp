/*
 * Turns a description of a disc's tracks and the writer's options into a plan for a DDP image set:
 * the files to write, each either small bytes built here or image data made of pieces that point
 * into source files or stand for zeros. planSet resets the plan, checks the track list and medium,
 * and hands the work to planCd or planDvd. Each of these refuses through Failure at the first
 * track or setting it cannot write; otherwise it appends files to out.files and sets a one-line
 * summary. CD sets first lay tracks out in absolute frames, then group them into image files, then
 * encode PQ descriptors, CD-Text and map packets from that layout; DVD sets join all tracks into
 * one sector stream and cut it into one or two layers.
 */
#include "ddp/ddpset.h"

#include "cdtext/packs.h"

#include <kelntk32/errors.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace keln::tk::ddp {

namespace {

using discs::TrackMode;

// The PQ descriptor's minutes have two digits.
constexpr uint32_t kMaxCdFrames = 100u * 60 * 75;
// Track numbers run from 1 to 99, so planCd refuses a longer list before laying any track out.
constexpr uint32_t kCdTracks = 99;
// Sectors of a DVD layer a 24-bit physical sector number reaches.
constexpr uint32_t kMaxLayerSectors = 0xFFFFFF - kDataZoneStart;

PlannedFile smallFile(std::string name, std::string data) {
  PlannedFile f;
  f.name = std::move(name);
  f.data = std::move(data);
  return f;
}

// Messages count tracks from 1, so index 0 is "track 1".
std::string trackLabel(std::size_t i) {
  return "track " + std::to_string(i + 1);
}

// Keeps at most `most` characters of a fixed-size field, stopping at `size` bytes or the first
// NUL; bytes outside 0x20..0x7E become '?'. A byte of the form 10xxxxxx is dropped, so a UTF-8
// character of several bytes gives one '?' from its lead byte: C3 A9 gives "?".
std::string printableAscii(const char* text, std::size_t size, std::size_t most) {
  std::string out;
  for (std::size_t i = 0; i < size && text[i] && out.size() < most; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80 && (c & 0xC0) == 0x80)
      continue;  // the rest of a character already given as '?'
    out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  }
  return out;
}

// ISRCs are checked and written in capitals, so a lower-case code from the source passes validIsrc
// and is stored upper-case.
std::string upper(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Rounds up to a multiple of unit: 1001 with unit 16 gives 1008. n + unit - 1 must fit in 32 bits.
uint32_t roundUp(uint32_t n, uint32_t unit) {
  return (n + unit - 1) / unit * unit;
}

// The bytes a track keeps in a stored sector of its mode.
uint32_t storedBytes(TrackMode mode) {
  // Audio keeps 2352 bytes, mode 2 keeps 2336 and every other mode 2048; these are also the sector
  // sizes of the image files planCd writes.
  return mode == TrackMode::Audio ? 2352 : mode == TrackMode::Mode2 ? 2336 : 2048;
}

// The pieces of a track's sectors as a set stores them: user data of the
// track's mode, `prefix` zero bytes before each sector.
bool trackPieces(const TrackSource& t, bool swap, uint32_t prefix, std::vector<Piece>& out,
                 std::string& why) {
  // Raw sources are read as 2352-byte sectors from which `keep` bytes at offset 16 are taken, so
  // their length must be whole raw sectors; other sources must already hold `keep` bytes a sector.
  const uint32_t sectors = t.sectors();
  const uint32_t keep = storedBytes(t.mode());
  switch (t.fileMode) {
    case TrackMode::Mode1Raw:
    case TrackMode::Mode2Raw:
      if (t.bytes % 2352 != 0) {
        why = t.file.string() + " does not hold whole raw sectors";
        return false;
      }
      out.push_back(sectorsOf(t.file, t.offset, sectors, 2352, 16, keep, prefix));
      return true;
    default:
      break;
  }
  // With a prefix the source is taken sector by sector, so it must cover every sector of the
  // track: a partial last sector is not padded, the track is refused.
  if (prefix) {
    // Whole sectors of the source, each behind its prefix.
    const uint64_t whole = t.bytes / keep;
    if (whole)
      out.push_back(sectorsOf(t.file, t.offset, whole, keep, 0, keep, prefix));
    if (whole < sectors) {
      why = t.file.string() + " does not hold whole sectors";
      return false;
    }
    return true;
  }
  // Without a prefix the track is one run of bytes, cut to its sectors if the source is longer and
  // padded with zeros if shorter; bytes are swapped only for audio and only when asked. Example:
  // 1000 audio sectors from a 2,351,000-byte file give those bytes plus 1,000 zeros.
  const uint64_t size = uint64_t{sectors} * keep;
  const uint64_t data = std::min<uint64_t>(t.bytes, size);
  out.push_back(bytesOf(t.file, t.offset, data, swap && t.mode() == TrackMode::Audio));
  if (data < size)
    out.push_back(zeros(size - data));  // audio that ends inside its last sector
  return true;
}

// Where a CD track lies in absolute time.
struct Laid {
  // Frames from the start of the disc: index0 is where the pregap begins, index1 the first sector
  // of content, end one past the last sector.
  uint32_t index0 = 0;
  uint32_t index1 = 0;
  uint32_t end = 0;
  TrackMode mode = TrackMode::Audio;
};

// An image file of a CD set: tracks [first, last] from sector `start`.
struct Segment {
  // first and last index the source tracks; start and end are frames as in Laid. Every track of a
  // segment has the segment's mode.
  std::size_t first = 0;
  std::size_t last = 0;
  uint32_t start = 0;
  uint32_t end = 0;
  TrackMode mode = TrackMode::Audio;
};

// The mode text readCd turns back into a mode: "DA" audio, "02" mode 2, "01" every other mode.
const char* cdMode(TrackMode m) {
  return m == TrackMode::Audio ? "DA" : m == TrackMode::Mode2 ? "02" : "01";
}

// Whether a track of this mode keeps its pregap in its own file when each track has a file.
bool pregapInFile(const DdpOptions& o, TrackMode m) {
  return m == TrackMode::Audio   ? o.pregapAudio
         : m == TrackMode::Mode2 ? o.pregapMode2
                                 : o.pregapMode1;
}

// The sectors asked for that a set does not store.
bool checkSectors(const DdpOptions& o, TrackMode m, Failure& f) {
  // Audio always asks 2352 bytes, so it passes unless scrambling is on; mode 1 and mode 2 pass
  // only when the asked size equals the stored one, 2048 or 2336.
  if (o.scrambled)
    return refuse(f, TK_ERR_FS_UNSUPPORTED,
                  "scrambled sectors are not written; switch scrambling off");
  const uint32_t asked = m == TrackMode::Mode1   ? o.mode1Bytes
                         : m == TrackMode::Mode2 ? o.mode2Bytes
                                                 : 2352;
  if (asked == storedBytes(m))
    return true;
  return refuse(f, TK_ERR_FS_UNSUPPORTED,
                std::string(m == TrackMode::Mode1 ? "mode 1" : "mode 2") + " sectors of " +
                    std::to_string(asked) + " bytes are not written (only their " +
                    std::to_string(storedBytes(m)) + " bytes of user data)");
}

bool planCd(const DdpSource& src, const DdpOptions& o, SetPlan& out, Failure& f) {
  const std::size_t count = src.tracks.size();
  if (count > kCdTracks)
    return refuse(f, TK_ERR_TOO_MANY_TRACKS, std::to_string(count) + " tracks; a CD holds 99");
  if (!src.catalog.empty() && !validUpc(src.catalog))
    return refuse(f, TK_ERR_INVALID_ARGUMENT,
                  "the catalogue number \"" + src.catalog + "\" is not 13 digits");
  std::vector<Laid> laid(count);
  // Tracks lie end to end: track 1 always gets kLeadPregap frames before index 1, later tracks
  // their own pregap. Track 1 of 1000 sectors and track 2 with a 150-frame pregap and 500 sectors
  // give track 2 index0 = kLeadPregap + 1000, index1 = that + 150, end = that + 650.
  uint64_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const TrackSource& t = src.tracks[i];
    laid[i].mode = t.mode();
    laid[i].index0 = static_cast<uint32_t>(at);
    at += i == 0 ? kLeadPregap : t.pregap;
    // The clamp keeps the cast from wrapping; the check after adding the sectors refuses such a
    // track anyway.
    laid[i].index1 = static_cast<uint32_t>(std::min<uint64_t>(at, kMaxCdFrames));
    at += t.sectors();
    if (at >= kMaxCdFrames)
      return refuse(f, TK_ERR_DISC_FULL,
                    trackLabel(i) + " ends past 99:59:74, the longest time a CD set describes");
    laid[i].end = static_cast<uint32_t>(at);
    if (!checkSectors(o, laid[i].mode, f))
      return false;
    if (!t.isrc.empty() && !validIsrc(upper(t.isrc)))
      return refuse(f, TK_ERR_INVALID_ARGUMENT,
                    trackLabel(i) + ": the ISRC \"" + t.isrc + "\" is not a recording code");
  }

  // In the joined layout neighbouring tracks of one mode share a segment, so audio, data, audio
  // makes three files; per track, each track is a segment that starts at index1 when its mode's
  // pregap is not kept in the file, else at index0.
  std::vector<Segment> segments;
  for (std::size_t i = 0; i < count; ++i) {
    const bool perTrack = o.layout == FileLayout::PerTrack;
    if (!perTrack && !segments.empty() && segments.back().mode == laid[i].mode) {
      segments.back().last = i;
      segments.back().end = laid[i].end;
      continue;
    }
    Segment s;
    s.first = s.last = i;
    s.mode = laid[i].mode;
    s.start = perTrack && !pregapInFile(o, s.mode) ? laid[i].index1 : laid[i].index0;
    s.end = laid[i].end;
    segments.push_back(s);
  }

  std::string why;
  std::vector<PlannedFile> images;
  std::vector<MapPacket> mains;
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const Segment& s = segments[k];
    PlannedFile file;
    char name[32];
    // One segment is IMAGE.DAT, several are numbered from 01 in disc order, per-track files carry
    // their track number.
    if (o.layout == FileLayout::PerTrack)
      std::snprintf(name, sizeof name, "TRACK%02zu.DAT", s.first + 1);
    else if (segments.size() == 1)
      std::snprintf(name, sizeof name, "IMAGE.DAT");
    else
      std::snprintf(name, sizeof name, "IMAGE%02zu.DAT", k + 1);
    file.name = name;
    file.image = true;
    file.mode = s.mode;
    file.sectorBytes = storedBytes(s.mode);
    // Each track adds zeros for the part of its pregap inside the segment, then its sectors;
    // `from` is at least s.start, so a per-track file that leaves out its pregap gets no zeros.
    for (std::size_t i = s.first; i <= s.last; ++i) {
      const uint32_t from = std::max(s.start, laid[i].index0);
      if (laid[i].index1 > from)
        file.pieces.push_back(zeros(uint64_t{laid[i].index1 - from} * file.sectorBytes));
      if (!trackPieces(src.tracks[i], o.msbAudio, 0, file.pieces, why))
        return refuse(f, TK_ERR_CONVERSION, trackLabel(i) + ": " + why);
    }
    MapPacket m;
    m.stream = "D0";
    m.length = s.end - s.start;
    m.start = s.start;
    m.cdMode = cdMode(s.mode);
    // Storage '1' marks audio with swapped bytes; readCd accepts it for audio only.
    m.storage = s.mode == TrackMode::Audio && o.msbAudio ? '1' : '0';
    m.scrambled = '0';
    m.name = file.name;
    mains.push_back(m);
    images.push_back(std::move(file));
  }

  std::string pq;
  for (std::size_t i = 0; i < count; ++i) {
    const TrackSource& t = src.tracks[i];
    PqEntry e;
    e.track = static_cast<uint8_t>(i + 1);
    // Bit 0x4 of the control nibble is set for data and cleared for audio whatever the source
    // said, as readPq tells data from audio by it; the low nibble is always 1.
    const uint8_t control = (t.control & 0x0B) | (laid[i].mode == TrackMode::Audio ? 0 : 0x4);
    e.controlAdr = static_cast<uint8_t>(control << 4 | 0x01);
    e.isrc = upper(t.isrc);
    e.upc = src.catalog;
    // An index 0 descriptor is written only for a track with a pregap; otherwise the track starts
    // at index 1, which readPq allows.
    if (laid[i].index1 > laid[i].index0) {
      e.index = 0;
      e.frames = laid[i].index0;
      pq += encodePqEntry(e);
    }
    e.index = 1;
    e.frames = laid[i].index1;
    pq += encodePqEntry(e);
    // The lead-out follows the last track at the frame where it ends; it keeps the catalogue
    // number but no ISRC.
    if (i + 1 == count) {
      e.track = kLeadOut;
      e.isrc.clear();
      e.frames = laid[i].end;
      pq += encodePqEntry(e);
    }
  }

  std::vector<uint8_t> packs;
  if (!cdtext::encodePacks(src.cdText, 1, static_cast<uint32_t>(count), packs, why))
    return refuse(f, TK_ERR_INVALID_ARGUMENT, why);
  const std::string cdText(packs.begin(), packs.end());

  std::vector<MapPacket> map;
  // The subcode packets come before the main ones; the CD-Text packet reuses p, changing only
  // length, subcode and name.
  MapPacket p;
  p.stream = "S0";
  p.length = pq.size();
  p.subcode = "PQ DESCR";
  p.name = "PQDESCR";
  map.push_back(p);
  if (!cdText.empty()) {
    p.length = cdText.size();
    p.subcode = "CDTEXT";
    p.name = "CDTEXT.BIN";
    map.push_back(p);
  }
  map.insert(map.end(), mains.begin(), mains.end());

  DdpId id;
  id.upc = src.catalog;
  id.masterId = o.masterId;
  std::string ms;
  for (const MapPacket& m : map)
    ms += encodeMapPacket(m);
  // Written in this order: DDPID, DDPMS, PQDESCR, CDTEXT.BIN if any, then the image files in disc
  // order.
  out.files.push_back(smallFile("DDPID", encodeId(id)));
  out.files.push_back(smallFile("DDPMS", ms));
  out.files.push_back(smallFile("PQDESCR", pq));
  if (!cdText.empty())
    out.files.push_back(smallFile("CDTEXT.BIN", cdText));
  for (PlannedFile& file : images)
    out.files.push_back(std::move(file));
  const uint32_t end = laid.back().end;
  char summary[160];
  // Minutes, seconds and frames at 75 frames a second: 270000 frames gives 60:00:00.
  std::snprintf(summary, sizeof summary, "CD, %zu tracks, %02u:%02u:%02u, %zu image file%s%s",
                count, end / 4500, end / 75 % 60, end % 75, images.size(),
                images.size() == 1 ? "" : "s", cdText.empty() ? "" : ", CD-Text");
  out.summary = summary;
  return true;
}

bool planDvd(const DdpSource& src, const DdpOptions& o, SetPlan& out, Failure& f) {
  if (o.dvdBytes != 2048)
    return refuse(
        f, TK_ERR_FS_UNSUPPORTED,
        "DVD sectors of " + std::to_string(o.dvdBytes) + " bytes are not written; choose 2048");
  // With CSS state 3 a sector is stored as 2054 bytes, six zero bytes before its 2048 of data;
  // every other choice stores 2048.
  const bool sectors2054 = o.css && o.cssState == '3';
  const uint32_t sectorBytes = sectors2054 ? 2054 : 2048;
  std::vector<Piece> image;
  uint64_t total = 0;
  std::string why;
  for (std::size_t i = 0; i < src.tracks.size(); ++i) {
    const TrackSource& t = src.tracks[i];
    if (t.mode() != TrackMode::Mode1)
      return refuse(f, TK_ERR_FS_UNSUPPORTED,
                    trackLabel(i) + " is not of 2048-byte data sectors, which a DVD set holds");
    // The first track's pregap is dropped; later pregaps become zero sectors between tracks and
    // count towards total.
    if (i > 0 && t.pregap) {
      image.push_back(zeros(uint64_t{t.pregap} * sectorBytes));
      total += t.pregap;
    }
    if (!trackPieces(t, false, sectors2054 ? 6 : 0, image, why))
      return refuse(f, TK_ERR_CONVERSION, trackLabel(i) + ": " + why);
    total += t.sectors();
  }
  DvdGeometry g;
  g.twoLayers = src.twoLayers;
  g.parallelPath = src.twoLayers && src.parallelPath;
  g.small = src.smallDisc;
  if (src.partVersion)
    g.partVersion = src.partVersion;
  g.density = src.density;
  uint32_t layer[2] = {0, 0};
  if (src.twoLayers) {
    // More than one ECC block is needed so layer 1 gets at least one sector: 16 sectors would
    // split as 16 and 0, 17 as 16 and 1.
    if (total <= kEccBlockSectors)
      return refuse(
          f, TK_ERR_INVALID_ARGUMENT,
          "an image of " + std::to_string(total) + " sectors is too small for two layers");
    // layerBreak is taken only if it is whole ECC blocks, lies inside the image and leaves layer 1
    // no larger than layer 0; else the first block boundary at or past half. With blocks of 16,
    // 1001 sectors give 1002 / 2 = 501, rounded to 512, so layer 1 holds 489.
    uint32_t l0 = src.layerBreak;
    const bool given = l0 && l0 % kEccBlockSectors == 0 && l0 < total && total - l0 <= l0;
    if (!given)
      l0 = roundUp(static_cast<uint32_t>((total + 1) / 2), kEccBlockSectors);
    layer[0] = l0;
    layer[1] = static_cast<uint32_t>(total - l0);
  } else {
    // Clamped to one past the largest so a huge image fails the check below instead of wrapping in
    // the cast.
    layer[0] = static_cast<uint32_t>(std::min<uint64_t>(total, kMaxLayerSectors + 1));
  }
  if (layer[0] > kMaxLayerSectors || layer[1] > kMaxLayerSectors)
    return refuse(f, TK_ERR_DISC_FULL,
                  "the image is larger than a DVD layer's sector numbers reach");
  const int layers = src.twoLayers ? 2 : 1;
  // Every layer's part ends on a whole ECC block.
  uint32_t stored[2] = {roundUp(layer[0], kEccBlockSectors), roundUp(layer[1], kEccBlockSectors)};
  g.layer0 = stored[0];
  g.layer1 = src.twoLayers ? stored[1] : 0;
  const std::string control = controlData(g, o.control2054);

  uint64_t from = 0;
  for (int l = 0; l < layers; ++l) {
    // With two layers each gets its own folder with DDPID, DDPMS, CONTROL.DAT and IMAGE.DAT; one
    // layer writes them at the top.
    const std::string prefix = layers == 2 ? std::string(kLayerFolders[l]) + "/" : "";
    DdpId id;
    id.level = o.css && o.cssState == '4' ? "DDP 2.10" : "DDP 2.00";
    id.masterId = o.masterId;
    id.type = "DV";
    id.layers = static_cast<uint8_t>(layers);
    id.layer = static_cast<uint8_t>(l);
    // Layer 1 is 'O' on an opposite track path and 'I' on a parallel one, as readDvd demands.
    id.direction = l == 1 && !g.parallelPath ? 'O' : 'I';
    id.discSize = src.smallDisc ? 'A' : 'B';
    id.scrambling = o.css ? o.cssState : '0';
    id.copyProtectionValid = o.css;
    id.copyProtection = o.css ? "01" : "00";
    MapPacket c;
    c.stream = "D2";
    c.length = kControlSectors;
    c.start = kControlZoneStart;
    c.cdMode = "DV";
    c.storage = o.control2054 ? '1' : '0';
    c.scrambled = '0';
    c.name = "CONTROL.DAT";
    // m starts as a copy of the control packet, so it keeps cdMode "DV" and scrambled '0'.
    MapPacket m = c;
    m.stream = "D0";
    m.length = stored[l];
    m.start = g.layerStart(l);
    m.storage = sectors2054 ? '1' : '0';
    m.name = "IMAGE.DAT";
    PlannedFile img;
    img.name = prefix + "IMAGE.DAT";
    img.image = true;
    img.sectorBytes = sectorBytes;
    // from counts the sectors given to earlier layers, so layer 1's slice starts where layer 0's
    // ends.
    img.pieces = slicePieces(image, from * sectorBytes, (from + layer[l]) * sectorBytes);
    if (stored[l] > layer[l])
      img.pieces.push_back(zeros(uint64_t{stored[l] - layer[l]} * sectorBytes));
    from += layer[l];
    out.files.push_back(smallFile(prefix + "DDPID", encodeId(id)));
    out.files.push_back(smallFile(prefix + "DDPMS", encodeMapPacket(c) + encodeMapPacket(m)));
    out.files.push_back(smallFile(prefix + "CONTROL.DAT", control));
    out.files.push_back(std::move(img));
  }
  char summary[160];
  std::snprintf(
      summary, sizeof summary, "DVD, %d layer%s%s, %llu sectors%s", layers, layers == 1 ? "" : "s",
      layers == 1 ? "" : (g.parallelPath ? " (parallel track path)" : " (opposite track path)"),
      static_cast<unsigned long long>(total), o.css ? ", CSS" : "");
  out.summary = summary;
  return true;
}

}  // namespace

// The master ID keeps at most 48 printable characters. DVDOptions bit 0x1 asks 2054-byte control
// data, bit 0x10 CSS; any CSS state but 4 is taken as 3. Layout, pregaps, sector sizes and
// scrambling come from the parameters only for a tape; otherwise they keep DdpOptions' defaults.
DdpOptions optionsFrom(const TKTapeParams_t& p, bool forTape) {
  DdpOptions o;
  o.masterId = printableAscii(p.MasterIDCode, sizeof p.MasterIDCode, 48);
  o.msbAudio = p.MSBAudio != 0;
  o.control2054 = (p.DVDOptions & 0x1) != 0;
  o.css = (p.DVDOptions & 0x10) != 0;
  o.cssState = p.SSCRSTForCSS == 4 ? '4' : '3';
  if (forTape) {
    if (p.FileOptionForCD == 1 || p.FileOptionForCD == 2)
      o.layout = FileLayout::PerTrack;
    o.pregapAudio = p.CDDATrackWithPause != 0;
    o.pregapMode1 = p.CDMode1TrackWithPregapPostgap != 0;
    o.pregapMode2 = p.CDMode2TrackWithPregapPostgap != 0;
    o.mode1Bytes = p.CDMode1TrackSectorSize;
    o.mode2Bytes = p.CDMode2TrackSectorSize;
    o.dvdBytes = p.DVDMode1TrackSectorSize;
    o.scrambled = p.ScramblingForCDSectors != 0;
  }
  return o;
}

uint64_t SetPlan::bytes() const {
  uint64_t n = 0;
  for (const PlannedFile& f : files)
    n += f.size();
  return n;
}

// out is reset first, so a refusal leaves no files from an earlier plan. The message names Blu-ray
// for BD and HD DVD for every other medium.
bool planSet(const DdpSource& source, const DdpOptions& options, SetPlan& out, Failure& f) {
  out = SetPlan{};
  if (source.tracks.empty())
    return refuse(f, TK_ERR_INVALID_ARGUMENT, "there is no track to write");
  if (source.medium == Medium::CD)
    return planCd(source, options, out, f);
  if (source.medium == Medium::DVD)
    return planDvd(source, options, out, f);
  return refuse(f, TK_ERR_WRONG_MEDIUM,
                std::string("DDP image sets are made for CDs and DVDs, not for ") +
                    (source.medium == Medium::BD ? "Blu-ray discs" : "HD DVDs"));
}

}  // namespace keln::tk::ddp
