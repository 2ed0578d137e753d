/*
 * Fills the file set descriptor, file entries and directory identifiers into buffers the caller
 * has zeroed. Each field goes at a fixed byte offset through put16, put32 or put64, and finishTag
 * closes each descriptor with its block and length. UdfFormat chooses plain or extended entries
 * and whether entry addresses carry unique ids. File entries point at their data through one short
 * allocation descriptor per tree extent. A directory's content is a parent identifier followed by
 * one identifier per child, each naming its target's entry block.
 */
#include "udffiledescriptors.h"

#include <sys/stat.h>

#include <cstring>

#include "udfstrings.h"
#include "udftag.h"
#include "udftimestamp.h"

namespace keln::tk::image::udf {

namespace {

enum FileType : uint8_t { kTypeDirectory = 4, kTypeFile = 5, kTypeSymlink = 12 };
enum IcbFlags : uint16_t { kSetuid = 1 << 6, kSetgid = 1 << 7, kSticky = 1 << 8 };
enum Characteristics : uint8_t { kDirectory = 0x02, kParent = 0x08 };

// A long allocation descriptor naming the file entry at `block` of partition
// 0; from 2.00 on its implementation use carries the unique id.
void putEntryAddress(uint8_t* p, const UdfFormat& format, uint32_t block, uint64_t uniqueId) {
  // The address records one sector's length, the entry's block and partition reference 0.
  put32(p, kSectorSize);
  put32(p + 4, block);
  put16(p + 8, 0);
  if (format.uniqueIdsInIdentifiers)
    put32(p + 12, static_cast<uint32_t>(uniqueId));
}

uint32_t effectiveMode(const ImageNode& node) {
  // A nonzero mode is used as it stands; 0 means "not set" and gets the default for the kind.
  if (node.mode != 0)
    return node.mode;
  switch (node.kind) {
    case NodeKind::Directory:
      return 0555;
    case NodeKind::Symlink:
      return 0777;
    case NodeKind::File:
      break;
  }
  return 0444;
}

uint64_t blocksRecorded(const UdfEntry& entry) {
  uint64_t blocks = 0;
  for (const Extent& extent : entry.extents)
    blocks += (extent.length + kSectorSize - 1) / kSectorSize;
  return blocks;
}

void appendIdentifier(std::vector<uint8_t>& out, const UdfFormat& format, uint32_t firstBlock,
                      uint8_t characteristics, const std::vector<uint8_t>& name,
                      const UdfEntry& target) {
  const size_t start = out.size();
  const uint32_t size = fileIdentifierSize(name.size());
  // resize zero-fills the new bytes, so fields left unset stay 0.
  out.resize(start + size, 0);
  uint8_t* fid = out.data() + start;
  put16(fid + 16, 1);  // file version number
  fid[18] = characteristics;
  fid[19] = static_cast<uint8_t>(name.size());
  putEntryAddress(fid + 20, format, target.entryBlock, target.uniqueId);
  put16(fid + 36, 0);  // no implementation use
  if (!name.empty())
    std::memcpy(fid + 38, name.data(), name.size());
  // The tag names the block where this identifier starts: one starting at byte 2100 gets
  // firstBlock + 1.
  const uint32_t block = firstBlock + static_cast<uint32_t>(start / kSectorSize);
  finishTag(fid, kTagFileIdentifier, format.tagVersion, block, size);
}

}  // namespace

uint32_t udfPermissions(uint32_t mode) {
  // Execute, write and read are bits 0 to 2 of each class in both; UDF puts
  // others at bit 0, group at bit 5 and owner at bit 10.
  return (mode & 7) | (((mode >> 3) & 7) << 5) | (((mode >> 6) & 7) << 10);
}

void writeFileSet(uint8_t* blocks, const UdfFormat& format, const ImageOptions& options,
                  int64_t recordingTime, const UdfEntry& root, uint32_t block) {
  uint8_t* fsd = blocks;
  putTimestamp(fsd + 16, recordingTime);
  put16(fsd + 28, 3);  // interchange level
  put16(fsd + 30, 3);
  put32(fsd + 32, 1);  // character set list: CS0
  put32(fsd + 36, 1);
  putCharspec(fsd + 48);
  putDstring(fsd + 112, 128, options.volumeId);
  putCharspec(fsd + 240);
  putDstring(fsd + 304, 32, options.volumeId);
  putDstring(fsd + 336, 32, options.copyrightFile);
  putDstring(fsd + 368, 32, options.abstractFile);
  putEntryAddress(fsd + 400, format, root.entryBlock, root.uniqueId);
  putDomainId(fsd + 416, format.revision);
  finishTag(fsd, kTagFileSet, format.tagVersion, block, 512);

  uint8_t* terminator = blocks + kSectorSize;
  // The terminating descriptor goes in the second block and is tagged with block + 1.
  finishTag(terminator, kTagTerminating, format.tagVersion, block + 1, 512);
}

void writeFileEntry(uint8_t* block, const UdfFormat& format, const UdfEntry& entry,
                    int64_t recordingTime) {
  const ImageNode& node = *entry.node;
  const uint32_t mode = effectiveMode(node);
  const bool extended = format.extendedEntries;
  // A time of 0 is recorded as the recording time.
  auto timeOf = [&](int64_t t) { return t != 0 ? t : recordingTime; };
  const int64_t atime = timeOf(node.atime);
  const int64_t mtime = timeOf(node.mtime);
  const int64_t ctime = timeOf(node.ctime);

  put16(block + 20, 4);  // strategy 4: one direct entry
  put16(block + 24, 1);
  block[27] = node.kind == NodeKind::Directory ? kTypeDirectory
              : node.kind == NodeKind::Symlink ? kTypeSymlink
                                               : kTypeFile;
  // Zero in the low flag bits selects short allocation descriptors; setuid, setgid and sticky go
  // into the flag bits above them.
  uint16_t flags = 0;  // short allocation descriptors
  flags |= (mode & S_ISUID) ? kSetuid : 0;
  flags |= (mode & S_ISGID) ? kSetgid : 0;
  flags |= (mode & S_ISVTX) ? kSticky : 0;
  put16(block + 34, flags);

  put32(block + 36, node.uid);
  put32(block + 40, node.gid);
  put32(block + 44, udfPermissions(mode));
  put16(block + 48, entry.linkCount);
  put64(block + 56, entry.length);

  // 216 and 176 match UdfFormat::entryHeaderSize, and the allocation descriptors begin right after
  // the header.
  size_t header = 0;
  if (extended) {
    put64(block + 64, entry.length);  // object size: no streams
    put64(block + 72, blocksRecorded(entry));
    putTimestamp(block + 80, atime);
    putTimestamp(block + 92, mtime);
    putTimestamp(block + 104, mtime);  // creation: the tree knows no earlier time
    putTimestamp(block + 116, ctime);
    put32(block + 128, 1);  // checkpoint
    putImplementationId(block + 168);
    put64(block + 200, entry.uniqueId);
    header = 216;
  } else {
    put64(block + 64, blocksRecorded(entry));
    putTimestamp(block + 72, atime);
    putTimestamp(block + 84, mtime);
    putTimestamp(block + 96, ctime);
    put32(block + 108, 1);
    putImplementationId(block + 128);
    put64(block + 160, entry.uniqueId);
    header = 176;
  }
  uint8_t* ad = block + header;
  for (const Extent& extent : entry.extents) {
    put32(ad, extent.length);  // type 0: recorded and allocated
    put32(ad + 4, extent.block);
    ad += 8;
  }
  const auto adBytes = static_cast<uint32_t>(entry.extents.size() * 8);
  // The descriptors' byte length goes in the 4 bytes just before them. The tag covers the header
  // plus the descriptors.
  put32(block + header - 4, adBytes);
  finishTag(block, extended ? kTagExtendedFileEntry : kTagFileEntry, format.tagVersion,
            entry.entryBlock, header + adBytes);
}

std::vector<uint8_t> directoryContent(const UdfFormat& format, const UdfEntry& directory) {
  std::vector<uint8_t> out;
  out.reserve(directory.length);
  // A directory without extents uses block 0 for its identifiers' tags.
  const uint32_t firstBlock = directory.extents.empty() ? 0 : directory.extents.front().block;
  // The root has no parent, so its parent identifier names itself.
  const UdfEntry& parent = directory.parent ? *directory.parent : directory;
  appendIdentifier(out, format, firstBlock, kDirectory | kParent, {}, parent);
  for (const UdfEntry* child : directory.children)
    appendIdentifier(out, format, firstBlock, child->isDirectory() ? kDirectory : 0, child->name,
                     *child);
  return out;
}

}  // namespace keln::tk::image::udf
