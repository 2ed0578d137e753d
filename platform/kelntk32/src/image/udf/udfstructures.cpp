/*
 * Decides where the volume structures and the partition begin, then writes every structure except
 * file data through a sector sink. placeVolume runs first and leaves the file set block at 0.
 * writeUdfStructures copies the placement, fills in the tree's file set block, and writes the
 * volume structures, the file set and each entry's block and content. It places them at
 * partition-relative blocks offset by partitionStart. recognitionClear lets a caller check that a
 * recognition sequence fits among the placed sectors.
 */
#include "udfstructures.h"

#include <kelntk32/errors.h>

#include <cstdio>
#include <ctime>
#include <vector>

#include "udffiledescriptors.h"
#include "udftag.h"

namespace keln::tk::image::udf {

namespace {

uint32_t alignUp(uint32_t n, uint32_t to) {
  // Example: alignUp(19, 16) is 32, and alignUp(32, 16) stays 32.
  return (n + to - 1) / to * to;
}

// Both descriptor sequences and the integrity sequence.
constexpr uint32_t kSequencesSectors = 2 * kSequenceSectors + kIntegritySectors;

bool overlaps(uint32_t a, uint32_t aCount, uint32_t b, uint32_t bCount) {
  // The ranges are half-open, so two ranges that only touch, such as 0 to 16 and 16 to 32, do not
  // overlap.
  return a < b + bCount && b < a + aCount;
}

bool layoutError(ImageError& error, std::string text) {
  error.code = TK_ERR_UDF_LAYOUT;
  error.text = std::move(text);
  return false;
}

// Content padded to whole blocks, written from `block` of the partition.
bool writeContent(const std::vector<uint8_t>& content, uint32_t sector, const SectorSink& sink) {
  const auto blocks = static_cast<uint32_t>((content.size() + kSectorSize - 1) / kSectorSize);
  std::vector<uint8_t> padded(static_cast<size_t>(blocks) * kSectorSize, 0);
  std::copy(content.begin(), content.end(), padded.begin());
  // Empty content writes nothing; otherwise the last block is padded with zeros.
  return blocks == 0 || sink(sector, padded.data(), blocks);
}

}  // namespace

bool formatForOptions(const ImageOptions& options, UdfFormat& format, ImageError& error) {
  if (udfFormatFor(options.udfRevision, format))
    return true;
  char text[128];
  // A revision of 0x0250, for instance, is shown as 2.50.
  std::snprintf(text, sizeof text,
                "UDF revision %X.%02X cannot be written; the engine writes 1.02, 1.50, 2.00 and "
                "2.01",
                options.udfRevision >> 8, options.udfRevision & 0xFF);
  error.code = TK_ERR_UDF_REVISION;
  error.text = text;
  return false;
}

int64_t recordingTimeFor(const ImageOptions& options) {
  return options.creationTime != 0 ? options.creationTime
                                   : static_cast<int64_t>(std::time(nullptr));
}

bool placeVolume(uint32_t origin, uint32_t first, uint32_t metadataBlocks,
                 VolumePlacement& placement, uint32_t& metadataEnd, ImageError& error) {
  const uint32_t anchor = origin + kAnchorSector;
  if (first < origin || first > anchor)
    return layoutError(error,
                       "The free sectors for UDF begin after sector " + std::to_string(anchor));
  // Aligned relative to origin, so a later session gets the same layout counted from its own first
  // sector.
  uint32_t at = origin + alignUp(first - origin, kSequenceSectors);
  // When the three sequences would reach the anchor, they all move to just after it.
  if (at + kSequencesSectors > anchor)
    at = anchor + 1;
  placement.anchor = anchor;
  placement.mainSequence = at;
  placement.reserveSequence = at + kSequenceSectors;
  placement.integrity = at + 2 * kSequenceSectors;
  // With the sequences after the anchor, the partition follows them; otherwise it starts right
  // after the anchor.
  placement.partitionStart = at > anchor ? at + kSequencesSectors : anchor + 1;
  placement.fileSet = 0;
  metadataEnd = placement.partitionStart + metadataBlocks;
  return true;
}

bool recognitionClear(uint32_t recognition, const VolumePlacement& placement,
                      uint32_t metadataEnd) {
  // The main, reserve and integrity sequences lie back to back, so one range of kSequencesSectors
  // from mainSequence covers all three.
  return !overlaps(recognition, kRecognitionSectors, placement.mainSequence, kSequencesSectors) &&
         !overlaps(recognition, kRecognitionSectors, placement.anchor, 1) &&
         !overlaps(recognition, kRecognitionSectors, placement.partitionStart,
                   metadataEnd - placement.partitionStart);
}

bool writeUdfStructures(const UdfFormat& format, const ImageOptions& options, int64_t recordingTime,
                        const UdfTree& tree, const VolumePlacement& placement,
                        const SectorSink& sink, ImageError& error) {
  // Checked before anything is written, so a refused tree leaves no structures behind.
  if (!tree.checkExtentsFit(format.entryHeaderSize(), error))
    return false;
  VolumeContents contents{tree.fileCount(), tree.directoryCount(), tree.nextUniqueId()};
  VolumePlacement placed = placement;
  placed.fileSet = tree.fileSetBlock();
  if (!writeVolumeStructures(format, options, recordingTime, placed, contents, sink))
    return false;

  const uint32_t base = placement.partitionStart;
  // Two sectors, the file set descriptor and its terminator, written in one call.
  std::vector<uint8_t> block(2 * kSectorSize, 0);
  writeFileSet(block.data(), format, options, recordingTime, tree.root(), tree.fileSetBlock());
  if (!sink(base + tree.fileSetBlock(), block.data(), 2))
    return false;
  for (const auto& entry : tree.entries()) {
    // The buffer is reused for every entry, so it is cleared before each file entry.
    std::fill(block.begin(), block.end(), 0);
    writeFileEntry(block.data(), format, *entry, recordingTime);
    if (!sink(base + entry->entryBlock, block.data(), 1))
      return false;
    // Folders and links keep their content in the partition's metadata; file data is not written
    // here.
    if (entry->isDirectory() &&
        !writeContent(directoryContent(format, *entry), base + entry->extents.front().block, sink))
      return false;
    if (entry->node->kind == NodeKind::Symlink &&
        !writeContent(entry->linkPath, base + entry->extents.front().block, sink))
      return false;
  }
  return true;
}

}  // namespace keln::tk::image::udf
