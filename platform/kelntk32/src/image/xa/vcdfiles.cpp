#include "xa/vcdfiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace keln::tk::image {

namespace {

constexpr std::size_t kSector = 2048;
// ENTRIES holds at most this many entry points, INFO this many tracks'
// PAL bits.
constexpr std::size_t kMaxEntries = 500;
constexpr uint16_t kNoOffset = 0xFFFF;
constexpr uint8_t kPlayList = 0x10;
constexpr uint8_t kEndList = 0x1F;
// The empty sectors around an MPEG track's stream.
constexpr uint32_t kStreamMargins = 30 + 45;

uint8_t bcd(uint32_t n) {
  return static_cast<uint8_t>((n / 10 % 10) << 4 | n % 10);
}

// The minutes, seconds and frames of disc sector `lba` (00:02:00 is 0) in BCD.
void putMsf(uint8_t* p, uint32_t lba) {
  const uint32_t frames = lba + 150;
  p[0] = bcd(frames / 4500);
  p[1] = bcd(frames / 75 % 60);
  p[2] = bcd(frames % 75);
}

void put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}

void put32(uint8_t* p, uint32_t v) {
  put16(p, v >> 16);
  put16(p + 2, v);
}

void putText(uint8_t* p, const std::string& text, std::size_t size) {
  std::memset(p, ' ', size);
  std::memcpy(p, text.data(), std::min(size, text.size()));
}

std::size_t sectorsFor(std::size_t bytes) {
  return (bytes + kSector - 1) / kSector;
}

std::vector<uint8_t> whole(std::vector<uint8_t> bytes) {
  bytes.resize(std::max<std::size_t>(1, sectorsFor(bytes.size())) * kSector, 0);
  return bytes;
}

std::size_t entryCount(const VcdDisc& disc) {
  return std::min(disc.tracks.size(), kMaxEntries);
}

constexpr std::size_t kMaxListItems = 255;
constexpr uint32_t kFirstSegmentItem = 1000;

// One play list of the PSD: its play item numbers and how long it waits
// after each.
struct PlayList {
  std::vector<uint16_t> items;
  uint8_t wait = 0;
};

// The play lists in order: the stills' (the first segment of each item),
// then the tracks', each cut into lists of at most 255 items; one list
// however empty the disc.
std::vector<PlayList> playLists(const VcdDisc& disc) {
  std::vector<PlayList> lists;
  auto add = [&lists](uint16_t item, uint8_t wait, bool& fresh) {
    if (fresh || lists.back().items.size() == kMaxListItems)
      lists.push_back({{}, wait});
    fresh = false;
    lists.back().items.push_back(item);
  };
  bool fresh = true;
  uint32_t segment = 0;
  for (const VcdSegmentItem& item : disc.items) {
    add(static_cast<uint16_t>(kFirstSegmentItem + segment), kVcdStillSeconds, fresh);
    segment += item.segments;
  }
  fresh = true;
  for (std::size_t i = 0; i < disc.tracks.size(); ++i)
    add(static_cast<uint16_t>(i + 2), 0, fresh);
  if (lists.empty())
    lists.emplace_back();
  return lists;
}

// A play list's size, a multiple of the PSD's offset unit.
std::size_t playListBytes(const PlayList& list) {
  const std::size_t bytes = 14 + 2 * list.items.size();
  return (bytes + kVcdPsdOffsetUnit - 1) / kVcdPsdOffsetUnit * kVcdPsdOffsetUnit;
}

// Where each list starts in the PSD, and (last) where the end list does.
std::vector<std::size_t> listOffsets(const std::vector<PlayList>& lists) {
  std::vector<std::size_t> at{0};
  for (const PlayList& list : lists)
    at.push_back(at.back() + playListBytes(list));
  return at;
}

std::size_t psdBytes(const VcdDisc& disc) {
  return listOffsets(playLists(disc)).back() + kVcdPsdOffsetUnit;
}

}  // namespace

std::vector<uint8_t> vcdInfo(const VcdDisc& disc) {
  std::vector<uint8_t> b(kSector, 0);
  std::memcpy(b.data(), disc.svcd ? "SUPERVCD" : "VIDEO_CD", 8);
  b[8] = disc.svcd ? 1 : 2;  // the format's version
  b[9] = 0;                  // its profile
  putText(b.data() + 10, disc.album, 16);
  put16(b.data() + 26, 1);  // volumes in the album
  put16(b.data() + 28, 1);  // this volume's number
  // One bit a track from track 2, set for PAL.
  for (std::size_t i = 0; i < disc.tracks.size() && i < 98; ++i)
    if (disc.tracks[i].pal)
      b[30 + i / 8] |= static_cast<uint8_t>(1u << (i % 8));
  b[43] = 0;  // no restrictions, no extended playback control
  put32(b.data() + 44, static_cast<uint32_t>(psdBytes(disc)));
  const uint32_t segments = vcdSegmentCount(disc);
  if (segments > 0)
    putMsf(b.data() + 48, disc.firstSegment);
  b[51] = kVcdPsdOffsetUnit;
  put16(b.data() + 52, static_cast<uint32_t>(playLists(disc).size()));  // the highest list id
  put16(b.data() + 54, segments);
  // A content byte a segment, the item's first telling what it holds.
  std::size_t at = 56;
  for (const VcdSegmentItem& item : disc.items)
    for (uint32_t n = 0; n < item.segments && at < 56 + kVcdMaxSegments; ++n, ++at)
      b[at] = n == 0 ? item.content : static_cast<uint8_t>(item.content | kVcdSegmentContinued);
  return b;
}

std::vector<uint8_t> vcdEntries(const VcdDisc& disc) {
  std::vector<uint8_t> b(kSector, 0);
  std::memcpy(b.data(), "ENTRYVCD", 8);
  b[8] = disc.svcd ? 1 : 2;
  b[9] = 0;
  const std::size_t count = entryCount(disc);
  put16(b.data() + 10, static_cast<uint32_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    uint8_t* e = b.data() + 12 + 4 * i;
    e[0] = bcd(static_cast<uint32_t>(i + 2));
    putMsf(e + 1, disc.tracks[i].entry);
  }
  return b;
}

std::vector<uint8_t> vcdLot(const VcdDisc& disc) {
  std::vector<uint8_t> b(kVcdLotSectors * kSector, 0xFF);
  put16(b.data(), 0);  // reserved
  // List n's offset in the PSD, from list 1 at its start.
  const std::vector<std::size_t> at = listOffsets(playLists(disc));
  for (std::size_t n = 0; n + 1 < at.size(); ++n)
    put16(b.data() + 2 + 2 * n, static_cast<uint32_t>(at[n] / kVcdPsdOffsetUnit));
  return b;
}

std::vector<uint8_t> vcdPsd(const VcdDisc& disc) {
  const std::vector<PlayList> lists = playLists(disc);
  const std::vector<std::size_t> at = listOffsets(lists);
  std::vector<uint8_t> b(at.back() + kVcdPsdOffsetUnit, 0);
  for (std::size_t n = 0; n < lists.size(); ++n) {
    uint8_t* list = b.data() + at[n];
    list[0] = kPlayList;
    list[1] = static_cast<uint8_t>(lists[n].items.size());
    put16(list + 2, static_cast<uint32_t>(n + 1));  // list id
    put16(list + 4, n == 0 ? kNoOffset : static_cast<uint32_t>(at[n - 1] / kVcdPsdOffsetUnit));
    put16(list + 6, static_cast<uint32_t>(at[n + 1] / kVcdPsdOffsetUnit));
    put16(list + 8, kNoOffset);
    // 10: playing time, none; 12: the wait after each item; 13: no auto-pause.
    list[12] = lists[n].wait;
    for (std::size_t i = 0; i < lists[n].items.size(); ++i)
      put16(list + 14 + 2 * i, lists[n].items[i]);
  }
  b[at.back()] = kEndList;
  return b;
}

std::vector<uint8_t> svcdTracks(const VcdDisc& disc) {
  std::vector<uint8_t> b(kSector, 0);
  std::memcpy(b.data(), "TRACKSVD", 8);
  b[8] = 1;
  const std::size_t count = std::min<std::size_t>(disc.tracks.size(), 99);
  b[10] = static_cast<uint8_t>(count);
  for (std::size_t i = 0; i < count; ++i) {
    const uint32_t ms = disc.tracks[i].durationMs;
    uint8_t* t = b.data() + 11 + 3 * i;
    t[0] = bcd(ms / 60000);
    t[1] = bcd(ms / 1000 % 60);
    t[2] = bcd(ms % 1000 * 75 / 1000);
    // One audio stream; motion video, PAL or NTSC.
    b[11 + 3 * count + i] = static_cast<uint8_t>(1 | (disc.tracks[i].pal ? 7 : 3) << 2);
  }
  return b;
}

std::vector<uint8_t> svcdSearch(const VcdDisc& disc) {
  std::vector<uint8_t> points;
  for (const VcdMpegTrack& t : disc.tracks) {
    // A point every half second, placed in proportion to the stream.
    const uint32_t streamSectors = t.sectors > kStreamMargins ? t.sectors - kStreamMargins : 0;
    const uint32_t halves = std::max<uint32_t>(1, t.durationMs / 500);
    for (uint32_t n = 0; n < halves; ++n) {
      uint8_t msf[3];
      putMsf(msf, t.entry + static_cast<uint32_t>(uint64_t{streamSectors} * n / halves));
      points.insert(points.end(), msf, msf + 3);
    }
  }
  const std::size_t count = std::min<std::size_t>(points.size() / 3, 0xFFFF);
  std::vector<uint8_t> b(13 + 3 * count, 0);
  std::memcpy(b.data(), "SEARCHSV", 8);
  b[8] = 1;
  put16(b.data() + 10, static_cast<uint32_t>(count));
  b[12] = 1;  // half seconds between points
  std::memcpy(b.data() + 13, points.data(), 3 * count);
  return b;
}

std::vector<std::string> vcdFolders(const VcdDisc& disc) {
  return {"CDI", "EXT", vcdStreamFolder(disc), "SEGMENT", disc.svcd ? "SVCD" : "VCD"};
}

std::string vcdStreamFolder(const VcdDisc& disc) {
  return disc.svcd ? "MPEG2" : "MPEGAV";
}

std::string vcdStreamName(const VcdDisc& disc, std::size_t index) {
  char name[16];
  std::snprintf(name, sizeof name, "AVSEQ%02zu.%s", index + 1, disc.svcd ? "MPG" : "DAT");
  return name;
}

std::vector<VcdFile> vcdFiles(const VcdDisc& disc) {
  const std::string folder = disc.svcd ? "SVCD" : "VCD";
  const std::string ext = disc.svcd ? ".SVD" : ".VCD";
  std::vector<VcdFile> files;
  auto add = [&](const std::string& name, uint32_t sector, std::vector<uint8_t> bytes) {
    VcdFile f{folder, name, sector, {}, static_cast<uint32_t>(bytes.size())};
    f.bytes = whole(std::move(bytes));
    files.push_back(std::move(f));
  };
  add("INFO" + ext, kVcdInfoSector, vcdInfo(disc));
  add("ENTRIES" + ext, kVcdEntriesSector, vcdEntries(disc));
  add("LOT" + ext, kVcdLotSector, vcdLot(disc));
  add("PSD" + ext, kVcdPsdSector, vcdPsd(disc));
  if (disc.svcd) {
    const uint32_t tracks = kVcdPsdSector + static_cast<uint32_t>(sectorsFor(psdBytes(disc)));
    add("TRACKS.SVD", tracks, svcdTracks(disc));
    add("SEARCH.DAT", tracks + 1, svcdSearch(disc));
  }
  return files;
}

uint32_t vcdFilesEnd(const VcdDisc& disc) {
  const VcdFile last = vcdFiles(disc).back();
  return last.sector + static_cast<uint32_t>(last.bytes.size() / kSector);
}

uint32_t vcdSegmentCount(const VcdDisc& disc) {
  uint32_t segments = 0;
  for (const VcdSegmentItem& item : disc.items)
    segments += item.segments;
  return segments;
}

uint32_t vcdSegmentArea(const VcdDisc& disc) {
  constexpr uint32_t kSecond = 75;
  constexpr uint32_t kEarliest = 225;
  // Addresses count 150 sectors before the disc's sector 0, two whole seconds.
  const uint32_t end = std::max(kEarliest, vcdFilesEnd(disc));
  return (end + kSecond - 1) / kSecond * kSecond;
}

std::string vcdSegmentName(std::size_t index) {
  char name[16];
  std::snprintf(name, sizeof name, "ITEM%04zu.MPG", index + 1);
  return name;
}

}  // namespace keln::tk::image
