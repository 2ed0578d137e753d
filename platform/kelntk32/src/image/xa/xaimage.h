#pragma once
// CD-ROM XA data tracks from ISO 9660 images. libisofs writes no XA
// attributes, so the image is written with Rock Ridge, which gives every
// directory record of the ISO 9660 tree a system-use area of more than the
// 14 bytes XA needs, and this pass puts the XA field there: each record is
// written anew with the XA field as its whole system-use area, the records
// of each directory sector moved together, and the primary descriptor is
// marked "CD-XA001". The owner, group and read and execute permissions come
// from the Rock Ridge entry the record held. A Joliet tree's records get
// the same fields; its folders move behind the image's end to have room
// for them (xajoliet.h). The file data stays where it is. The track then
// goes to the disc as mode 2 form 1 sectors.

#include "imageoutput.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace keln::tk::image {

// A file whose directory record is to point elsewhere than where the image
// put its data: at the disc's sector `extent`, `bytes` long, in form 2
// sectors (an MPEG track's real-time sectors) or form 1. `path` names it
// from the root as the ISO 9660 tree does, without version: "VCD/INFO.VCD".
struct XaPlacement {
  std::string path;
  uint32_t extent = 0;
  uint32_t bytes = 0;
  bool form2 = false;
};

// Rewrites the ISO 9660 and Joliet directory records of `iso` (an image of
// 2048-byte sectors whose first sector is the volume's sector `startSector`)
// with XA fields; with Joliet the image grows by its Joliet folders. False
// with `error` for an image that is not ISO 9660, a record without room for
// the field, or a read or write that fails; the file may then be half
// changed, so callers pass a temporary file. The ISO 9660 records of the
// files `placements` names are pointed where it says; a placement whose
// file the image lacks fails.
[[nodiscard]] bool addXaAttributes(const std::filesystem::path& iso, uint32_t startSector,
                                   std::string& error,
                                   const std::vector<XaPlacement>& placements = {});

// Sectors of a data track held as form 2 sectors in place of the image's:
// the `sectors` from the track's sector `first` hold the MPEG stream
// `stream` as an MPEG track's stream sectors are made (below), then empty
// form 2 sectors. A Video CD's segment play items lie so in its data track.
struct Form2Run {
  uint64_t first = 0;
  uint64_t sectors = 0;
  std::filesystem::path stream;
};

// Writes the 2048-byte sectors of `iso` as mode 2 form 1 sectors of 2352
// bytes (sync, header, subheader, EDC, ECC) to `target` (a file there
// replaced whole only when `existing` says so);
// the first is the disc's sector `startLba` (0 for a track at 00:02:00).
// The sectors of `runs` (in order, apart, inside the image) are made of
// their streams instead. `progress` may stop it.
[[nodiscard]] bool writeForm1Track(const std::filesystem::path& iso,
                                   const std::filesystem::path& target, keln::Existing existing,
                                   uint32_t startLba, const Progress& progress, std::string& error,
                                   const std::vector<Form2Run>& runs = {});

// Sectors of the MPEG tracks of Video CDs and SVCDs: an empty front
// margin, the stream in pieces of 2324 bytes, one a mode 2 form 2 sector
// (the last piece filled up with zeros), and an empty rear margin. Margin
// sectors are form 2 sectors of zeros; the stream's sectors are real-time
// sectors of file 1, channel 1, marked video or audio by the first packet
// a piece starts, and the last one ends the record and the file.
inline constexpr uint32_t kMpegFrontMargin = 30;
inline constexpr uint32_t kMpegRearMargin = 45;
inline constexpr uint32_t kMpegStreamSectorBytes = 2324;

// The sectors an MPEG track of a stream of `streamBytes` takes.
uint64_t mpegTrackSectors(uint64_t streamBytes);

// Writes the MPEG track of `stream` as raw sectors of 2352 bytes to `target`
// (as writeForm1Track replaces it), behind `pregap` empty form 2 sectors (the gap before the
// track on a disc); the first is the disc's sector `startLba`. `progress`
// may stop it.
[[nodiscard]] bool writeForm2Track(const std::filesystem::path& stream,
                                   const std::filesystem::path& target, keln::Existing existing,
                                   uint32_t startLba, const Progress& progress, std::string& error,
                                   uint32_t pregap = 0);

}  // namespace keln::tk::image
