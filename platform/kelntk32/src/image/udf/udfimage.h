#pragma once
// UDF file systems of data tracks: pure UDF images, and the UDF half of a
// bridge image whose file data an ISO 9660 writer has already laid out.
// Revisions 1.02, 1.50, 2.00 and 2.01 (ImageOptions::udfRevision 0x102,
// 0x150, 0x200, 0x201), 2048-byte sectors, one read-only partition.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <unordered_map>
#include <vector>

#include "imagetree.h"

namespace keln::tk::image {

// Whether the module writes `revision`; when it does not, `error` says so
// (TK_ERR_UDF_REVISION, naming the revision).
[[nodiscard]] bool udfRevisionSupported(uint16_t revision, ImageError& error);

// Writes a pure UDF image of `root` (nodes hidden from UDF left out) to
// `out`, through a temporary file renamed over `out` when complete; on any
// failure, `out` is left as it was. The layout: the recognition sequence at
// sector 16, the main and reserve volume descriptor sequences at 32 and 48,
// the integrity sequence at 64, anchors at 256 and at the last sector, the
// partition from 257: file set, file entries and directories, then the file
// data (DVD-Video and DVD-Audio files first, in dvdFileOrder, then every
// other file in tree order). Zero runs of the data are left as holes. As on
// the ISO 9660 side, a `mode` of 0 means "not set" (0444, folders 0555,
// links 0777) and a time of 0 means the image's creation time.
// `progress` (may be empty) hears the file bytes written out of the total.
// Errors: TK_ERR_UDF_REVISION, TK_ERR_UDF_NAME, TK_ERR_UDF_LAYOUT,
// TK_ERR_FILE_IO (a source or the output), TK_ERR_INTERRUPTED (progress
// answered false).
[[nodiscard]] bool writeUdfImage(const ImageNode& root, const ImageOptions& options,
                                 const std::filesystem::path& out, const Progress& progress,
                                 ImageError& error);

// The files of the root folders VIDEO_TS and AUDIO_TS (names matched
// without regard to case; AUDIO_TS first) in the order DVD players expect
// them on the disc, one after the other: per folder the manager's files
// (VIDEO_TS.IFO, VIDEO_TS.VOB, VIDEO_TS.BUP), then each title set in number
// order (VTS_nn_0.IFO, VTS_nn_0.VOB, VTS_nn_1.VOB to VTS_nn_9.VOB,
// VTS_nn_0.BUP), the same for the AUDIO_TS names (AOB for VOB), and any
// other file of the folders last, by name. Nodes hidden from UDF are in it.
std::vector<const ImageNode*> dvdFileOrder(const ImageNode& root);

// A run of sectors of an image.
struct SectorRun {
  uint32_t first = 0;
  uint32_t count = 0;
};

// `length` bytes of a file from sector `sector` of the image.
struct DataExtent {
  uint32_t sector = 0;
  uint64_t length = 0;
};

// Whole sectors of the image to be written at `sector`.
using UdfSectorSink = std::function<bool(uint32_t sector, const uint8_t* bytes, uint32_t count)>;

// The bridge's side of the layout: an image whose file data already lies in
// place (normally an ISO 9660 session written at a start block), and the
// sectors it leaves to UDF.
struct UdfBridgeRequest {
  // The volume's first sector: 0, or the first sector of a later session,
  // whose anchor then lies at origin + 256.
  uint32_t origin = 0;
  // Three free sectors for the recognition sequence: the sectors right after
  // the ISO 9660 volume descriptor set terminator.
  uint32_t recognitionSector = 0;
  // Free sectors in front of the file data. They include sector 256 (the
  // first anchor) and as many after it as udfBridgeFrontEnd asks for.
  SectorRun front;
  // The first sector after the image's other contents: the closing anchor
  // goes there, so the image grows by that one sector.
  uint32_t tailSector = 0;
  // Where each file's data lies, in order: every extent but the last a
  // whole number of sectors. Files of size 0 need none. Data in front of the
  // origin (files an earlier session wrote, which a later one keeps) must
  // lie at or after `earliestData`.
  std::unordered_map<const ImageNode*, std::vector<DataExtent>> fileData;
  // The first sector of data in front of the origin; the partition begins
  // there. Equal to the origin when there is none.
  uint32_t earliestData = 0;
  // Refuse a layout whose DVD-Video and DVD-Audio files are not contiguous
  // and in dvdFileOrder (video tracks).
  bool dvdVideo = false;
};

// Where the recognition sequence goes in front of an ISO 9660 session: the
// sector after the volume descriptor set terminator of `head`, the medium's
// first `size` bytes (the 64 KiB head an ISO writer gives for a session at a
// start block). False with TK_ERR_UDF_LAYOUT when the head holds no
// terminator or the three sectors after it are not free (zero and inside the
// head).
[[nodiscard]] bool udfRecognitionSector(const uint8_t* head, size_t size, uint32_t& sector,
                                        ImageError& error);

// The first sector after the UDF structures of a volume beginning at
// `origin` when the front begins at `frontFirst`: the earliest start block
// (a multiple of 16) for the ISO session behind them. The UDF structures'
// size depends on the tree alone. Errors as for udfBridge.
[[nodiscard]] bool udfBridgeFrontEnd(const ImageNode& root, const ImageOptions& options,
                                     uint32_t origin, uint32_t frontFirst, uint32_t& frontEnd,
                                     ImageError& error);

// Produces every UDF structure of the bridge through `sink`, pointing at the
// file data where `request` says it lies, and sets `imageSectors` to the
// image's size with the closing anchor (counted from sector 0). The
// partition runs from just after the structures in front (or from the
// earliest data of an earlier session) to the closing anchor, so it holds all
// file data.
// Errors: TK_ERR_UDF_REVISION, TK_ERR_UDF_NAME, TK_ERR_UDF_LAYOUT (front too
// small, a file without its data, extents outside the partition or
// overlapping the structures, extent lengths that do not add up to the
// file's size, DVD files out of order), and whatever the sink reports.
[[nodiscard]] bool udfBridge(const ImageNode& root, const ImageOptions& options,
                             const UdfBridgeRequest& request, const UdfSectorSink& sink,
                             uint32_t& imageSectors, ImageError& error);

}  // namespace keln::tk::image
