/*
 * Copies byte ranges or sector payloads between file descriptors in blocks of kCopyBlockBytes,
 * calling the progress callback after each block. copyBytes walks each block's data extents with
 * SEEK_DATA and SEEK_HOLE and hands only those to sendRange, which uses sendfile, so a hole in the
 * source is never written and stays a gap in the output at the same relative offset.
 * copySectorData reads whole sectors, keeps a slice of each and writes the slices packed together.
 * passBytes copies nothing and only paces the callback.
 */
#include "devices/sectorcopy.h"

#include "core/fileio.h"

#include <sys/sendfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace keln::tk {

namespace {

std::string systemError(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// The next piece of data of `fd` at or after `at` and before `end`, as
// [start, stop); false when only a hole is left. Files without hole
// information are all data.
bool nextData(int fd, uint64_t at, uint64_t end, uint64_t& start, uint64_t& stop) {
  const off_t data = ::lseek(fd, static_cast<off_t>(at), SEEK_DATA);
  if (data < 0) {
    // ENXIO means no data at or after `at`; any other failure, such as a file system without hole
    // information, treats the rest of the range as data.
    if (errno == ENXIO)
      return false;  // a hole to the end of the file
    start = at;
    stop = end;
    return true;
  }
  // Data that starts at or past `end` leaves only a hole within the range.
  if (static_cast<uint64_t>(data) >= end)
    return false;
  const off_t hole = ::lseek(fd, data, SEEK_HOLE);
  start = static_cast<uint64_t>(data);
  // The hole is clipped to the range end, and a failed SEEK_HOLE treats everything up to the end
  // as data.
  stop = hole < 0 ? end : std::min<uint64_t>(static_cast<uint64_t>(hole), end);
  return true;
}

// Moves [from, from + count) of src to dst at `to` through the kernel.
bool sendRange(int src, uint64_t from, int dst, uint64_t to, uint64_t count, std::string& error) {
  // sendfile with an offset pointer leaves the source's file offset alone but writes at the
  // output's current offset, so the output is positioned first.
  if (::lseek(dst, static_cast<off_t>(to), SEEK_SET) < 0) {
    error = systemError("the output cannot be positioned");
    return false;
  }
  off_t at = static_cast<off_t>(from);
  while (count > 0) {
    // Each call asks for at most 1 GiB (1 << 30), and a short transfer just loops for the rest.
    const ssize_t n =
        ::sendfile(dst, src, &at, static_cast<size_t>(std::min<uint64_t>(count, 1u << 30)));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      error = systemError("the data cannot be copied");
      return false;
    }
    // Zero bytes sent means the source hit its end before `count` was met.
    if (n == 0) {
      error = "the source ends before its last sector";
      return false;
    }
    count -= static_cast<uint64_t>(n);
  }
  return true;
}

}  // namespace

CopyEnd copyBytes(int src, uint64_t srcOffset, int dst, uint64_t dstOffset, uint64_t bytes,
                  const CopyProgress& progress, std::string& error) {
  uint64_t done = 0;
  while (done < bytes) {
    const uint64_t block = std::min(kCopyBlockBytes, bytes - done);
    const uint64_t from = srcOffset + done;
    uint64_t at = from, start = 0, stop = 0;
    // For a block [0, 8 MiB) whose data sits at [0, 1 MiB) and [4 MiB, 5 MiB), two sendRange calls
    // run, each writing at dstOffset plus its distance from srcOffset.
    while (at < from + block && nextData(src, at, from + block, start, stop)) {
      if (!sendRange(src, start, dst, dstOffset + (start - srcOffset), stop - start, error))
        return CopyEnd::Failed;
      at = stop;
    }
    // The progress count includes the holes skipped, so it grows by a whole block each time.
    done += block;
    if (progress && !progress(done))
      return CopyEnd::Stopped;
  }
  // A source shorter than the range (a hole to its end reads as nothing):
  // every byte asked for must be there.
  const off_t size = ::lseek(src, 0, SEEK_END);
  // A size that cannot be found skips this check.
  if (size >= 0 && static_cast<uint64_t>(size) < srcOffset + bytes) {
    error = "the source ends before its last sector";
    return CopyEnd::Failed;
  }
  return CopyEnd::Done;
}

CopyEnd copySectorData(int src, uint64_t srcOffset, uint32_t srcSectorBytes, uint32_t skip,
                       uint32_t keep, uint64_t sectors, int dst, uint64_t dstOffset,
                       const CopyProgress& progress, std::string& error) {
  // At least one sector per block even when a sector is larger than a block; with 2352-byte
  // sectors, 8388608 / 2352 gives 3566 sectors a block.
  const uint64_t perBlock = std::max<uint64_t>(1, kCopyBlockBytes / srcSectorBytes);
  auto in = std::make_unique_for_overwrite<uint8_t[]>(perBlock * srcSectorBytes);
  auto out = std::make_unique_for_overwrite<uint8_t[]>(perBlock * keep);
  uint64_t done = 0;
  while (done < sectors) {
    const uint64_t n = std::min(perBlock, sectors - done);
    if (!readAllAt(src, in.get(), n * srcSectorBytes, srcOffset + done * srcSectorBytes)) {
      // When errno is set the message names the system error; otherwise it reports a short source.
      error = errno ? systemError("the source cannot be read")
                    : "the source ends before its last sector";
      return CopyEnd::Failed;
    }
    for (uint64_t i = 0; i < n; ++i)
      std::memcpy(out.get() + i * keep, in.get() + i * srcSectorBytes + skip, keep);
    if (!writeAllAt(dst, out.get(), n * keep, dstOffset + done * keep)) {
      error = systemError("the output cannot be written");
      return CopyEnd::Failed;
    }
    done += n;
    // Progress counts output bytes, so keeping 2048 bytes of each sector reports 2048 bytes per
    // sector.
    if (progress && !progress(done * keep))
      return CopyEnd::Stopped;
  }
  return CopyEnd::Done;
}

CopyEnd passBytes(uint64_t bytes, const CopyProgress& progress) {
  uint64_t done = 0;
  while (done < bytes) {
    done += std::min(kCopyBlockBytes, bytes - done);
    if (progress && !progress(done))
      return CopyEnd::Stopped;
  }
  // A zero-byte range still calls progress once with 0, so the caller gets a report and can stop.
  if (bytes == 0 && progress && !progress(0))
    return CopyEnd::Stopped;
  return CopyEnd::Done;
}

}  // namespace keln::tk
