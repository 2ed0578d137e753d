#pragma once
// The file structures of the partition: the file set descriptor, file
// entries (extended in the revisions that use them) and the file identifiers
// that make up a directory.

#include <cstdint>
#include <vector>

#include "imagetree.h"
#include "udfformat.h"
#include "udftree.h"

namespace keln::tk::image::udf {

// The file set descriptor at partition block `block` and its terminating
// descriptor in the block after it, into `blocks` (two blocks, zeroed by the
// caller).
void writeFileSet(uint8_t* blocks, const UdfFormat& format, const ImageOptions& options,
                  int64_t recordingTime, const UdfEntry& root, uint32_t block);

// The file entry of `entry` into `block` (one block, zeroed by the caller),
// with one short allocation descriptor for each of its extents. The caller
// has checked that they fit (UdfTree::checkExtentsFit). A node's time of 0
// means "not set" and records `recordingTime`; a mode of 0 records 0444
// (folders 0555, links 0777), as the ISO 9660 side of a bridge does.
void writeFileEntry(uint8_t* block, const UdfFormat& format, const UdfEntry& entry,
                    int64_t recordingTime);

// The content of a directory: its parent's identifier first, then one for
// each child, tagged with the blocks they start in.
std::vector<uint8_t> directoryContent(const UdfFormat& format, const UdfEntry& directory);

// The permission bits of a UDF entry for a POSIX mode (read, write and
// execute for owner, group and others).
uint32_t udfPermissions(uint32_t mode);

}  // namespace keln::tk::image::udf
