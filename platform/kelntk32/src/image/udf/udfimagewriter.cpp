// The pure UDF image: the module lays out the file data itself.

#include <kelntk32/errors.h>

#include <map>
#include <unordered_set>

#include "dataidentity.h"
#include "imageoutput.h"
#include "udfimage.h"
#include "udfstructures.h"
#include "udftag.h"
#include "udftree.h"

namespace keln::tk::image {

using namespace udf;

namespace {

constexpr uint32_t kRecognitionSector = 16;

uint64_t blocksFor(uint64_t bytes) {
  return (bytes + kSectorSize - 1) / kSectorSize;
}

// Places every file's data after the metadata: the DVD files first, in the
// order players read them, then the rest in tree order. Returns the
// partition's length in blocks, or false when it would pass what UDF can
// address.
bool layOutData(UdfTree& tree, const ImageNode& root, uint32_t partitionStart,
                std::vector<UdfEntry*>& order, uint32_t& partitionBlocks, ImageError& error) {
  std::unordered_set<const UdfEntry*> placed;
  for (const ImageNode* node : dvdFileOrder(root)) {
    if (UdfEntry* entry = tree.find(node)) {
      order.push_back(entry);
      placed.insert(entry);
    }
  }
  for (const auto& entry : tree.entries()) {
    if (entry->isFile() && !placed.count(entry.get()))
      order.push_back(entry.get());
  }
  // Sectors beyond 32 bits cannot be addressed; the closing anchor needs one.
  const uint64_t limit = UINT32_MAX - uint64_t{partitionStart} - 1;
  uint64_t next = tree.metadataBlocks();
  // A host file reached under several names (links, or the same path added
  // twice) is stored once; every entry points at the same extents, and only
  // the first stays in `order`, whose entries' data is written.
  std::map<DataIdentity, const UdfEntry*> stored;
  std::vector<UdfEntry*> owners;
  for (UdfEntry* entry : order) {
    entry->extents.clear();
    const DataIdentity identity =
        entry->length > 0 ? DataIdentity::of(*entry->node) : DataIdentity{};
    if (identity.known) {
      auto [at, added] = stored.emplace(identity, entry);
      if (!added) {
        entry->extents = at->second->extents;
        continue;
      }
    }
    owners.push_back(entry);
    if (next + blocksFor(entry->length) > limit) {
      error.code = TK_ERR_UDF_LAYOUT;
      error.text = "The files are larger than a UDF volume can hold";
      return false;
    }
    appendExtents(entry->extents, static_cast<uint32_t>(next), entry->length);
    next += blocksFor(entry->length);
  }
  order = std::move(owners);
  partitionBlocks = static_cast<uint32_t>(next);
  return true;
}

}  // namespace

bool udfRevisionSupported(uint16_t revision, ImageError& error) {
  ImageOptions options;
  options.udfRevision = revision;
  UdfFormat format;
  return formatForOptions(options, format, error);
}

bool writeUdfImage(const ImageNode& root, const ImageOptions& options,
                   const std::filesystem::path& out, const Progress& progress, ImageError& error) {
  error = {};
  UdfFormat format;
  if (!formatForOptions(options, format, error))
    return false;
  UdfTree tree;
  if (!tree.build(root, error))
    return false;

  VolumePlacement placement;
  uint32_t metadataEnd = 0;
  placement.recognition = kRecognitionSector;
  if (!placeVolume(0, kRecognitionSector + kRecognitionSectors, tree.metadataBlocks(), placement,
                   metadataEnd, error))
    return false;
  std::vector<UdfEntry*> order;
  if (!layOutData(tree, root, placement.partitionStart, order, placement.partitionLength, error))
    return false;
  placement.closingAnchor = placement.partitionStart + placement.partitionLength;

  ImageOutput output;
  if (!output.open(out, options.existing, error))
    return false;
  const int64_t recordingTime = recordingTimeFor(options);
  auto sink = [&](uint32_t sector, const uint8_t* bytes, uint32_t count) {
    return output.write(uint64_t{sector} * kSectorSize, bytes, size_t{count} * kSectorSize, error);
  };
  if (!writeUdfStructures(format, options, recordingTime, tree, placement, sink, error))
    return false;

  uint64_t total = 0;
  for (const UdfEntry* entry : order)
    total += entry->length;
  uint64_t done = 0;
  if (progress && !progress(0, total)) {
    error = writingStopped();
    return false;
  }
  auto advance = [&](uint64_t bytes) {
    done += bytes;
    return !progress || progress(done, total);
  };
  for (const UdfEntry* entry : order) {
    const ImageNode& node = *entry->node;
    if (node.size == 0)
      continue;
    const uint64_t offset =
        uint64_t{placement.partitionStart + entry->extents.front().block} * kSectorSize;
    if (node.source.empty()) {
      // No source: zero bytes, which the image holds as a hole.
      if (!advance(node.size)) {
        error = writingStopped();
        return false;
      }
      continue;
    }
    if (!copyFileData(output, offset, node.source, node.sourceOffset, node.size, extentOf(node),
                      advance, error))
      return false;
  }
  return output.commit(uint64_t{placement.closingAnchor + 1} * kSectorSize, error);
}

}  // namespace keln::tk::image
