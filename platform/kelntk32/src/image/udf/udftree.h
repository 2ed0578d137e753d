#pragma once
// The UDF view of an image tree: the nodes UDF shows, with their recorded
// names, unique ids and the blocks of the partition that hold their file
// entries, directories and link paths. File data extents are filled in by
// whoever lays the data out (the pure image writer or the bridge).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "imagetree.h"

namespace keln::tk::image::udf {

// The longest extent UDF allows that is a whole number of blocks.
constexpr uint32_t kMaxExtentBytes = 0x40000000 - 2048;

// `length` bytes from block `block` of the partition.
struct Extent {
  uint32_t block = 0;
  uint32_t length = 0;
};

struct UdfEntry {
  const ImageNode* node = nullptr;
  UdfEntry* parent = nullptr;
  std::vector<UdfEntry*> children;  // directories only, in name order
  std::vector<uint8_t> name;        // compressed Unicode; empty for the root
  uint64_t uniqueId = 0;
  uint32_t entryBlock = 0;
  // Symbolic links: the target as path components.
  std::vector<uint8_t> linkPath;
  // The information length (directories: their file identifiers) and the
  // extents that hold it.
  uint64_t length = 0;
  std::vector<Extent> extents;
  uint16_t linkCount = 1;

  bool isDirectory() const { return node->kind == NodeKind::Directory; }
  bool isFile() const { return node->kind == NodeKind::File; }
};

class UdfTree {
 public:
  // Builds the entries of `root` (nodes hidden from UDF left out), checks
  // and encodes every name and link, and places the file set descriptor, its
  // terminator, every file entry and every directory and link content from
  // block 0 of the partition. False with TK_ERR_UDF_NAME for a name or link
  // UDF cannot record, naming its path.
  [[nodiscard]] bool build(const ImageNode& root, ImageError& error);

  const std::vector<std::unique_ptr<UdfEntry>>& entries() const { return entries_; }
  UdfEntry& root() { return *entries_.front(); }
  const UdfEntry& root() const { return *entries_.front(); }
  UdfEntry* find(const ImageNode* node) const;

  // Blocks from the file set descriptor up to the first block of file data.
  uint32_t metadataBlocks() const { return metadataBlocks_; }
  // The partition block of the file set descriptor; the file entries,
  // directories and link paths follow it.
  uint32_t fileSetBlock() const { return fileSetBlock_; }
  // Moves the file set and everything after it `blocks` further into the
  // partition: for a partition that begins before them, at the data of an
  // earlier session. Done before any file data is placed.
  void shift(uint32_t blocks);
  uint64_t nextUniqueId() const { return nextUniqueId_; }
  uint32_t fileCount() const { return files_; }
  uint32_t directoryCount() const { return directories_; }
  // Whether the extents of every file fit in its file entry, for entries of
  // `headerSize` bytes; false with TK_ERR_UDF_LAYOUT naming the first that
  // does not.
  [[nodiscard]] bool checkExtentsFit(size_t headerSize, ImageError& error) const;

  // The path of an entry from the root, '/'-separated, for messages.
  static std::string pathOf(const UdfEntry& entry);

 private:
  [[nodiscard]] bool add(const ImageNode& node, UdfEntry* parent, const std::string& path,
                         ImageError& error);
  void place();

  std::vector<std::unique_ptr<UdfEntry>> entries_;
  std::unordered_map<const ImageNode*, UdfEntry*> byNode_;
  uint32_t metadataBlocks_ = 0;
  uint32_t fileSetBlock_ = 0;
  uint64_t nextUniqueId_ = 16;
  uint32_t files_ = 0;
  uint32_t directories_ = 0;
};

// The bytes of a directory's file identifier for a name of `nameBytes`.
uint32_t fileIdentifierSize(size_t nameBytes);

// Splits `length` bytes from block `block` into extents of at most
// kMaxExtentBytes, appending them to `out`.
void appendExtents(std::vector<Extent>& out, uint32_t block, uint64_t length);

}  // namespace keln::tk::image::udf
