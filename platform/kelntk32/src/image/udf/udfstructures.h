#pragma once
// Every UDF structure of a volume whose file data has been laid out: the
// volume structures and the partition's file structures, through a sink.

#include <cstdint>

#include "imagetree.h"
#include "udfformat.h"
#include "udftree.h"
#include "udfvolumedescriptors.h"

namespace keln::tk::image::udf {

// Places the volume structures of a volume that begins at sector `origin`
// (0, or a later session's first sector) and the partition's metadata in
// free sectors from `first`: the descriptor sequences in 16-sector blocks
// before the anchor at origin + 256 when they fit there, after it otherwise,
// and the partition from the sector after them (origin + 257 when they fit
// in front), its metadata ending before `metadataEnd`. False with
// TK_ERR_UDF_LAYOUT when `first` is past the anchor's sector.
[[nodiscard]] bool placeVolume(uint32_t origin, uint32_t first, uint32_t metadataBlocks,
                               VolumePlacement& placement, uint32_t& metadataEnd,
                               ImageError& error);

// Whether the recognition sequence at `recognition` stays clear of the
// sectors that `placement` uses in front of `metadataEnd`.
[[nodiscard]] bool recognitionClear(uint32_t recognition, const VolumePlacement& placement,
                                    uint32_t metadataEnd);

// Writes the volume structures and every block of the partition's metadata
// (file set, file entries, directories, link paths) through `sink`. The
// tree's file extents are in place; `placement` is complete.
[[nodiscard]] bool writeUdfStructures(const UdfFormat& format, const ImageOptions& options,
                                      int64_t recordingTime, const UdfTree& tree,
                                      const VolumePlacement& placement, const SectorSink& sink,
                                      ImageError& error);

// The revision's format, or false with TK_ERR_UDF_REVISION.
[[nodiscard]] bool formatForOptions(const ImageOptions& options, UdfFormat& format,
                                    ImageError& error);

// The time the structures record: the options' creation time, or now.
int64_t recordingTimeFor(const ImageOptions& options);

}  // namespace keln::tk::image::udf
