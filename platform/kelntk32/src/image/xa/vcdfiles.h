#pragma once
// The files that make a data track the first track of a Video CD 2.0 or an
// SVCD: the disc's information (INFO.VCD or INFO.SVD), its entry points
// (ENTRIES), the list of play-list offsets (LOT) and the play sequence
// (PSD), and for an SVCD the track table (TRACKS.SVD) and the scan points
// (SEARCH.DAT). Each lies at a fixed sector of the disc, counted from the
// first sector of track 1 (00:02:00): INFO at 150, ENTRIES at 151, LOT at
// 152 to 183, PSD from 184, TRACKS.SVD and SEARCH.DAT after the PSD.
// Players read them there, not through the file system.
//
// Still pictures go to the segment area as segment play items: each takes
// whole segments of 150 sectors, the first at a sector whose address is a
// whole second and no earlier than 225; INFO counts the segments and gives
// each a content byte (its video kind and audio, and whether it continues
// the item before it).
//
// The playback control is the plainest the format has: a play list through
// the segment play items, each shown for a few seconds, when there are any;
// then a play list that plays every MPEG track in disc order; then the end
// list. Lists hold at most 255 items each and follow one another. A player
// with playback control on plays the disc as one without it does.

#include <cstdint>
#include <string>
#include <vector>

namespace keln::tk::image {

inline constexpr uint32_t kVcdInfoSector = 150;
inline constexpr uint32_t kVcdEntriesSector = 151;
inline constexpr uint32_t kVcdLotSector = 152;
inline constexpr uint32_t kVcdLotSectors = 32;
inline constexpr uint32_t kVcdPsdSector = kVcdLotSector + kVcdLotSectors;
// The PSD's offsets count in units of this many bytes.
inline constexpr uint32_t kVcdPsdOffsetUnit = 8;

struct VcdMpegTrack {
  uint32_t start = 0;    // the track's first sector (from track 1's first)
  uint32_t sectors = 0;  // its sectors, margins included
  uint32_t entry = 0;    // the sector its stream starts at: its entry point
  bool pal = false;      // 25 frames a second
  uint32_t durationMs = 0;
};

inline constexpr uint32_t kVcdSegmentSectors = 150;
// INFO has room for this many segments' content bytes.
inline constexpr uint32_t kVcdMaxSegments = 1980;
// How long a play list of stills shows each, in seconds.
inline constexpr uint8_t kVcdStillSeconds = 5;

// The content byte of a segment: the audio in bits 0 and 1, the video in
// bits 2 to 4, and bit 5 set on each segment after an item's first.
enum : uint8_t {
  kVcdSegmentNtscStill = 1 << 2,
  kVcdSegmentNtscHighResolution = 2 << 2,
  kVcdSegmentPalStill = 5 << 2,
  kVcdSegmentPalHighResolution = 6 << 2,
  kVcdSegmentContinued = 1 << 5,
};

struct VcdSegmentItem {
  uint32_t segments = 1;  // the segments it takes
  uint8_t content = 0;    // its first segment's content byte
};

struct VcdDisc {
  bool svcd = false;
  std::string album;                  // the album identifier, at most 16 characters
  std::vector<VcdMpegTrack> tracks;   // tracks 2, 3, ... in order
  std::vector<VcdSegmentItem> items;  // the segment play items in order
  uint32_t firstSegment = 0;          // the segment area's first sector (see vcdSegmentArea)
};

// One file of the structure: its folder and name in the ISO 9660 tree, its
// first sector and its bytes (whole sectors, zero-filled).
struct VcdFile {
  std::string folder;
  std::string name;
  uint32_t sector = 0;
  std::vector<uint8_t> bytes;
  uint32_t size = 0;  // the file's size in its directory record
};

// The folders of the structure: "VCD" or "SVCD" for the files below,
// "MPEGAV" or "MPEG2" for the MPEG tracks' files, and SEGMENT, CDI and EXT.
std::vector<std::string> vcdFolders(const VcdDisc& disc);
// The folder and name of MPEG track `index` (from 0): MPEGAV/AVSEQnn.DAT on
// a Video CD, MPEG2/AVSEQnn.MPG on an SVCD.
std::string vcdStreamFolder(const VcdDisc& disc);
std::string vcdStreamName(const VcdDisc& disc, std::size_t index);

// The structure's files at their sectors, in sector order.
std::vector<VcdFile> vcdFiles(const VcdDisc& disc);
// The first sector after the structure's files.
uint32_t vcdFilesEnd(const VcdDisc& disc);
// The segments of every segment play item.
uint32_t vcdSegmentCount(const VcdDisc& disc);
// Where the segment area starts: the first sector after the structure's
// files whose address is a whole second, and no earlier than 225.
uint32_t vcdSegmentArea(const VcdDisc& disc);
// The name of segment play item `index` (from 0) in SEGMENT: ITEMnnnn.MPG,
// numbered from 1.
std::string vcdSegmentName(std::size_t index);

// The record bytes, one function a file.
std::vector<uint8_t> vcdInfo(const VcdDisc& disc);
std::vector<uint8_t> vcdEntries(const VcdDisc& disc);
std::vector<uint8_t> vcdPsd(const VcdDisc& disc);
std::vector<uint8_t> vcdLot(const VcdDisc& disc);
std::vector<uint8_t> svcdTracks(const VcdDisc& disc);
// A scan point every half second of each track's stream, placed in
// proportion to its sectors.
std::vector<uint8_t> svcdSearch(const VcdDisc& disc);

}  // namespace keln::tk::image
