// The UDF half of a bridge image: the file data already lies where an ISO
// 9660 writer put it; UDF gets the sectors in front of it and one behind.

#include <kelntk32/errors.h>

#include <algorithm>
#include <cstring>

#include "udfimage.h"
#include "udfstructures.h"
#include "udftag.h"
#include "udftree.h"

namespace keln::tk::image {

using namespace udf;

namespace {

// Rounds up to whole sectors: 2049 bytes give 2, and 0 gives 0.
uint64_t blocksFor(uint64_t bytes) {
  return (bytes + kSectorSize - 1) / kSectorSize;
}

bool layoutError(ImageError& error, std::string text) {
  error.code = TK_ERR_UDF_LAYOUT;
  error.text = std::move(text);
  // Always false, so callers can write `return layoutError(...)`.
  return false;
}

bool prepare(const ImageNode& root, const ImageOptions& options, uint32_t origin,
             uint32_t frontFirst, UdfFormat& format, UdfTree& tree, VolumePlacement& placement,
             uint32_t& metadataEnd, ImageError& error) {
  // The steps short-circuit in order: placement needs the tree's metadata block count. Both entry
  // points share this step, so udfBridgeFrontEnd and udfBridge derive the same metadataEnd from
  // the same inputs.
  return formatForOptions(options, format, error) && tree.build(root, error) &&
         placeVolume(origin, frontFirst, tree.metadataBlocks(), placement, metadataEnd, error);
}

// Takes each file's extents from the request, in blocks of the partition.
// Data lies behind the UDF structures, or in front of the volume's origin
// (an earlier session's) within the partition.
bool takeFileData(UdfTree& tree, const UdfBridgeRequest& request, uint32_t partitionStart,
                  uint32_t metadataEnd, ImageError& error) {
  for (const auto& owned : tree.entries()) {
    UdfEntry& entry = *owned;
    if (!entry.isFile())
      continue;
    // Clears the extents first, so a file gets only the extents the request gives.
    entry.extents.clear();
    const std::string path = UdfTree::pathOf(entry);
    auto it = request.fileData.find(entry.node);
    if (it == request.fileData.end()) {
      // A file of size 0 may have no entry in fileData; any other file must have one.
      if (entry.length == 0)
        continue;
      return layoutError(error, "\"" + path + "\": the image holds no data for the file");
    }
    // Pieces that follow each other on the disc become one run, so files
    // that another writer cut at its own limits take as few extents as
    // UDF's limit allows.
    std::vector<DataExtent> runs;
    uint64_t sum = 0;
    const std::vector<DataExtent>& extents = it->second;
    for (size_t i = 0; i < extents.size(); ++i) {
      const DataExtent& extent = extents[i];
      if (extent.length == 0)
        continue;
      const bool last = i + 1 == extents.size();
      // Only the last piece may end inside a sector. An earlier partial piece would make the next
      // piece's data start in the wrong place within the file.
      if (!last && extent.length % kSectorSize != 0)
        return layoutError(error, "\"" + path + "\": a piece of the file ends inside a sector");
      const uint64_t end = extent.sector + blocksFor(extent.length);
      // Example: with metadataEnd 300 and tailSector 5000, a 4096-byte piece at 400 ends at 402
      // and counts as behind. The same piece at 250 fails both tests.
      const bool behind = extent.sector >= metadataEnd && end <= request.tailSector;
      const bool earlier = extent.sector >= partitionStart && end <= request.origin;
      if (!behind && !earlier)
        return layoutError(error, "\"" + path + "\": the file's data lies outside the partition");
      // Adjacent pieces merge into one run. Example: {500, 4096} then {502, 100} become {500,
      // 4196}. Every run length but the last is whole sectors, so the division is exact.
      if (!runs.empty() && runs.back().sector + runs.back().length / kSectorSize == extent.sector)
        runs.back().length += extent.length;
      else
        runs.push_back(extent);
      sum += extent.length;
    }
    for (const DataExtent& run : runs)
      appendExtents(entry.extents, run.sector - partitionStart, run.length);
    // Zero-length pieces add nothing to the sum, and the total must equal the file's size.
    if (sum != entry.length)
      return layoutError(error, "\"" + path + "\": the file's data does not match its size");
  }
  return true;
}

// DVD players read the DVD files as one run: each file in one piece, the
// next one beginning in the sector after it.
bool checkDvdOrder(const UdfTree& tree, const ImageNode& root, ImageError& error) {
  const UdfEntry* previous = nullptr;
  for (const ImageNode* node : dvdFileOrder(root)) {
    const UdfEntry* entry = tree.find(node);
    // Files missing from the tree or of size 0 are skipped, and `previous` stays at the last file
    // checked.
    if (!entry || entry->length == 0)
      continue;
    const std::string path = UdfTree::pathOf(*entry);
    uint32_t expected = entry->extents.front().block;
    // Within a file, each extent must start where the one before it ended.
    for (const Extent& extent : entry->extents) {
      if (extent.block != expected)
        return layoutError(error, "\"" + path + "\": the DVD file is not in one piece");
      expected += static_cast<uint32_t>(blocksFor(extent.length));
    }
    if (previous) {
      const Extent& last = previous->extents.back();
      // Each file must begin in the block right after the previous file's last extent.
      if (entry->extents.front().block != last.block + blocksFor(last.length))
        return layoutError(error, "\"" + path + "\" does not follow \"" +
                                      UdfTree::pathOf(*previous) +
                                      "\" on the disc, as DVD players need");
    }
    previous = entry;
  }
  return true;
}

uint32_t alignToDvdBlock(uint32_t sector) {
  // Rounds up to a multiple of 16: 300 gives 304, and 304 stays 304.
  return (sector + 15) / 16 * 16;
}

}  // namespace

bool udfRecognitionSector(const uint8_t* head, size_t size, uint32_t& sector, ImageError& error) {
  error = {};
  const size_t sectors = size / kSectorSize;
  // ISO 9660 volume descriptors from sector 16: type, "CD001", version.
  for (size_t at = 16; at < sectors; ++at) {
    const uint8_t* d = head + at * kSectorSize;
    // The scan stops at the first sector that is not a volume descriptor.
    if (std::memcmp(d + 1, "CD001", 5) != 0)
      break;
    // Type 255 is the volume descriptor set terminator; other descriptors are passed over.
    if (d[0] != 255)
      continue;
    // The recognition sectors must lie inside the head, or the search fails.
    if (at + 1 + kRecognitionSectors > sectors)
      break;
    const uint8_t* free = head + (at + 1) * kSectorSize;
    // Any nonzero byte in those sectors counts as in use.
    if (std::any_of(free, free + kRecognitionSectors * kSectorSize, [](uint8_t b) { return b; }))
      return layoutError(error, "The sectors after the ISO 9660 volume descriptors are in use");
    sector = static_cast<uint32_t>(at + 1);
    return true;
  }
  return layoutError(error, "The ISO 9660 head holds no volume descriptor set terminator");
}

bool udfBridgeFrontEnd(const ImageNode& root, const ImageOptions& options, uint32_t origin,
                       uint32_t frontFirst, uint32_t& frontEnd, ImageError& error) {
  error = {};
  UdfFormat format;
  UdfTree tree;
  VolumePlacement placement;
  uint32_t metadataEnd = 0;
  if (!prepare(root, options, origin, frontFirst, format, tree, placement, metadataEnd, error))
    return false;
  // The result rounds metadataEnd up to a multiple of 16. A front sized from it passes udfBridge's
  // metadataEnd check for the same tree and options.
  frontEnd = alignToDvdBlock(metadataEnd);
  return true;
}

bool udfBridge(const ImageNode& root, const ImageOptions& options, const UdfBridgeRequest& request,
               const UdfSectorSink& sink, uint32_t& imageSectors, ImageError& error) {
  error = {};
  UdfFormat format;
  UdfTree tree;
  VolumePlacement placement;
  uint32_t metadataEnd = 0;
  if (!prepare(root, options, request.origin, request.front.first, format, tree, placement,
               metadataEnd, error))
    return false;
  // Computed in 64 bits, so first + count cannot wrap.
  const uint64_t frontEnd = uint64_t{request.front.first} + request.front.count;
  if (metadataEnd > frontEnd)
    return layoutError(error, "The UDF structures need the sectors up to " +
                                  std::to_string(metadataEnd) + " in front of the file data");
  if (!recognitionClear(request.recognitionSector, placement, metadataEnd))
    return layoutError(error, "The UDF recognition sequence lies in the way of its descriptors");
  if (request.tailSector < metadataEnd)
    return layoutError(error, "The closing UDF anchor would lie inside the UDF structures");
  // A tail of UINT32_MAX is refused, because imageSectors = tailSector + 1 would wrap to 0.
  if (request.tailSector == UINT32_MAX)
    return layoutError(error, "The image is larger than a UDF volume can hold");
  if (request.earliestData > request.origin)
    return layoutError(error, "The data of the earlier session lies behind the new one's start");
  // The partition reaches back to the earlier session's data; the file set
  // and the entries stay where they were placed, further into it.
  if (request.earliestData < request.origin) {
    // The shift equals the distance the start moves back. Example: a start of 257 moved to 100
    // shifts by 157.
    tree.shift(placement.partitionStart - request.earliestData);
    placement.partitionStart = request.earliestData;
  }
  placement.recognition = request.recognitionSector;
  // The partition ends just before the closing anchor.
  placement.partitionLength = request.tailSector - placement.partitionStart;
  placement.closingAnchor = request.tailSector;
  // This must run after partitionStart is final, because extents are stored relative to it.
  if (!takeFileData(tree, request, placement.partitionStart, metadataEnd, error))
    return false;
  if (request.dvdVideo && !checkDvdOrder(tree, root, error))
    return false;

  // Passes writes to the sink. When the sink fails without setting `error` itself, a generic I/O
  // error is filled in; an error the sink set is kept.
  auto guarded = [&](uint32_t sector, const uint8_t* bytes, uint32_t count) {
    if (sink(sector, bytes, count))
      return true;
    if (error.code == 0)
      error = {TK_ERR_FILE_IO, "The UDF structures could not be written"};
    return false;
  };
  if (!writeUdfStructures(format, options, recordingTimeFor(options), tree, placement, guarded,
                          error))
    return false;
  // The extra 1 counts the closing anchor's sector.
  imageSectors = request.tailSector + 1;
  return true;
}

}  // namespace keln::tk::image
