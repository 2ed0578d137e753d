#pragma once
// One track of a volume: its kind, its parameters and what it holds. A
// virtual track holds a file tree (data tracks) or its audio files (audio
// tracks, files in the root only); a physical track is an external image file.

#include "volume/filetree.h"

#include <kelntk32/records.h>

#include <cstdint>
#include <optional>
#include <string>

namespace keln::tk::volume {

enum class TrackKind {
  Data,     // 1, 2, 5, 6: ISO 9660 (5 and 6 with HFS)
  DataUdf,  // 25, 26, 30, 40, 41: with UDF
  Xa,       // 110, 130, 131
  VideoCd,  // 115, 116
  Cdi,      // 150
  Audio,    // 200
};

// The kind of a track type; false for a type the engine does not know.
[[nodiscard]] bool trackKindOf(int32_t type, TrackKind& out);
// The types whose file systems include UDF.
bool hasUdf(int32_t type);
// The types that ask for an HFS file system beside ISO 9660.
bool hasHfs(int32_t type);

// The file systems a data track is written with.
struct ActiveFileSystems {
  bool iso9660 = true;
  bool joliet = true;
  bool udf = false;
};

// What a whole host file (an external image, a boot image) was when it was
// added, for Verify; `known` is false in a volume saved before it was kept.
struct SourceStamp {
  bool known = false;
  bool link = false;  // the name was a symbolic link
  uint64_t size = 0;
  int64_t mtime = 0;  // seconds since 1970, UTC
};

// The stamp of `file` as it is now; unknown when it cannot be read.
SourceStamp stampOf(const std::string& file);

// A boot image imported into a data track, written as an El Torito entry.
struct BootImage {
  std::string source;  // host file
  int32_t mediaType =
      0;  // 0 none (no emulation), 1 1.2 MB, 2 1.44 MB, 3 2.88 MB floppy, 4 hard disk
  SourceStamp stamp;
};

// A track over an external image file (tk_newtrkext).
struct ExternalImage {
  std::string file;
  uint16_t sectorSize = 2048;
  uint16_t count = 1;
  uint16_t imageMode = 0;  // 0 plain, 1 with ECC/EDC, 2 scrambled
  uint32_t pregap = 150;   // sectors
  uint64_t offset = 0;     // bytes into the file
  uint64_t length = 0;     // bytes; 0 = to the end of the file
  SourceStamp stamp;
};

struct Track {
  int32_t type = TK_TRACK_DATA_ISO9660;
  uint32_t writeKind = 0;  // tk_newtrk: 0 at once, 1 variable packets, 2 fixed packets
  uint32_t options = 0;    // tk_newtrk flags
  TrackParams_t params{};  // identifiers, name handling, Rock Ridge, modes, ISRC, pause
  ActiveFileSystems fs;
  // The UDF revision of the generator parameters when the track was made
  // (GenParams_t.UDFVersion); video tracks are written as 1.02 whatever it is.
  uint16_t udfRevision = 0x102;
  std::optional<BootImage> boot;
  std::optional<ExternalImage> external;  // set: a physical track
  FileTree tree;
  std::string physicalImage;  // the image file the last conversion wrote
  bool incrementalEnded = false;

  bool isVirtual() const { return !external.has_value(); }
  TrackKind kind() const;
};

// Whether the track is written as ISO 9660 with XA fields in mode 2 form 1
// sectors: CD-ROM XA tracks, CD-I tracks as a CD-I bridge disc's, and the
// data track of a Video CD or SVCD (115).
[[nodiscard]] bool writtenAsXa(const Track& t);
// Whether the track is a Video CD's or SVCD's MPEG track (116): one MPEG
// stream, its only file, written in mode 2 form 2 sectors.
bool isMpegTrack(const Track& t);
// Whether the track goes to a disc as raw mode 2 sectors of 2352 bytes.
[[nodiscard]] bool writtenAsMode2(const Track& t);

// The TrackFlags word of CurTrackInfo_t: bit 0 virtual, and the option flags
// 0x10 (CSS), 0x1 and 0x2 (offline formatting) as 0x400, 0x100 and 0x10.
uint32_t trackFlags(const Track& t);
// The WriteKind of CurTrackInfo_t: 4 variable packets, 3 fixed packets, else 0.
uint32_t reportedWriteKind(const Track& t);

}  // namespace keln::tk::volume
