#pragma once
// Moving sectors between host files in blocks, as a drive moves them between
// its buffer and the disc: after every block the caller is told how far the
// copy got and may stop it. Plain copies go through the kernel (sendfile, so
// no reflink shares the data with the source) and leave the source's holes as
// holes; raw sectors lose their sync and header on the way.

#include <cstdint>
#include <functional>
#include <string>

namespace keln::tk {

// Bytes a block holds: a stop is seen within one block.
inline constexpr uint64_t kCopyBlockBytes = 8u << 20;

// Told the bytes done after each block; false stops the copy.
using CopyProgress = std::function<bool(uint64_t done)>;

enum class CopyEnd { Done, Stopped, Failed };

// Copies `bytes` bytes of `src` from `srcOffset` to `dst` at `dstOffset`.
// A source that ends early fails.
CopyEnd copyBytes(int src, uint64_t srcOffset, int dst, uint64_t dstOffset, uint64_t bytes,
                  const CopyProgress& progress, std::string& error);

// Copies `sectors` sectors of `srcSectorBytes` bytes each, keeping `keep`
// bytes from byte `skip` of each sector; `progress` counts the bytes written.
CopyEnd copySectorData(int src, uint64_t srcOffset, uint32_t srcSectorBytes, uint32_t skip,
                       uint32_t keep, uint64_t sectors, int dst, uint64_t dstOffset,
                       const CopyProgress& progress, std::string& error);

// Calls `progress` block by block over `bytes` bytes, copying nothing: the
// pace of a copy whose data is in place already.
CopyEnd passBytes(uint64_t bytes, const CopyProgress& progress);

}  // namespace keln::tk
