#pragma once
// The volume structures around the partition: the recognition sequence, the
// anchors, the main and reserve volume descriptor sequences and the logical
// volume integrity sequence.

#include <cstdint>

#include "imagetree.h"
#include "udfformat.h"
#include "udfimage.h"

namespace keln::tk::image::udf {

using SectorSink = UdfSectorSink;

// The first anchor's fixed place.
constexpr uint32_t kAnchorSector = 256;
// Each volume descriptor sequence gets a whole 16-sector block of a DVD.
constexpr uint32_t kSequenceSectors = 16;
// The integrity sequence: its descriptor and a terminator.
constexpr uint32_t kIntegritySectors = 2;
// The recognition sequence: BEA01, NSR0x, TEA01.
constexpr uint32_t kRecognitionSectors = 3;

// Where the volume structures go, in sectors of the image.
struct VolumePlacement {
  uint32_t recognition = 16;
  uint32_t mainSequence = 32;
  uint32_t reserveSequence = 48;
  uint32_t integrity = 64;
  // The first anchor: sector 256 of the volume, which is the medium's for a
  // volume at its start and the session's for one in a later session.
  uint32_t anchor = kAnchorSector;
  uint32_t partitionStart = kAnchorSector + 1;
  uint32_t partitionLength = 0;
  uint32_t fileSet = 0;        // the partition block of the file set descriptor
  uint32_t closingAnchor = 0;  // the last sector of the volume
};

// What the integrity descriptor reports about the file system.
struct VolumeContents {
  uint32_t files = 0;
  uint32_t directories = 0;
  uint64_t nextUniqueId = 16;
};

// Writes every volume structure through `sink`, each sector once.
[[nodiscard]] bool writeVolumeStructures(const UdfFormat& format, const ImageOptions& options,
                                         int64_t recordingTime, const VolumePlacement& placement,
                                         const VolumeContents& contents, const SectorSink& sink);

}  // namespace keln::tk::image::udf
