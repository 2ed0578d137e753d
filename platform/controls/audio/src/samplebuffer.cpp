/*
 * Holds samples in mmap'd storage: private anonymous memory, a nameless file in the working folder
 * mapped shared, or a read-only mapping of a region of another file. A buffer that borrows another
 * file's samples calls Own before any change. Own builds a fresh buffer with OwnAround and moves
 * it into place, so no write ever reaches the source file. For file-backed buffers, Append,
 * ReadInto and Write use pread and pwrite at FileOffset, while Reserve grows the shared mapping
 * and Resize keeps the file length in step. Splice and Resplice move the tail through Move when a
 * range changes length.
 */
#include "samplebuffer.h"

#include <kelnaw32/ownfile.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace keln::controls {

namespace {

// The mapping grows by at least this many samples (4 MiB), so that loading
// a long file remaps it a few dozen times, not once a block.
constexpr size_t kGrowth = size_t{1} << 21;

size_t PageSize() {
  // Read once; it aligns mappings and the ranges given to madvise.
  static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return page;
}

// Runs `call(offset, bytes, at)` (a pread or pwrite from `offset` into
// the caller's data) until all `bytes` are through, again after a signal.
template <typename Call>
bool Through(size_t bytes, off_t at, Call call) {
  for (size_t done = 0; done < bytes;) {
    // A short count only advances done; a count of zero, such as end of file on a read, fails
    // instead of looping.
    ssize_t n = call(done, bytes - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t bytes, off_t at) {
  auto* p = static_cast<char*>(data);
  return Through(bytes, at, [&](size_t o, size_t n, off_t a) { return ::pread(fd, p + o, n, a); });
}

bool WriteAll(int fd, const void* data, size_t bytes, off_t at) {
  const auto* p = static_cast<const char*>(data);
  return Through(bytes, at, [&](size_t o, size_t n, off_t a) { return ::pwrite(fd, p + o, n, a); });
}

}  // namespace

SampleBuffer::~SampleBuffer() {
  Close();
}

SampleBuffer::SampleBuffer(SampleBuffer&& other) noexcept {
  *this = std::move(other);
}

SampleBuffer& SampleBuffer::operator=(SampleBuffer&& other) noexcept {
  if (this != &other) {
    // Releases this buffer's own mapping and descriptor before taking the other's; the other is
    // left closed and empty.
    Close();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    fd_ = std::exchange(other.fd_, -1);
    base_ = std::exchange(other.base_, 0);
    borrowed_ = std::exchange(other.borrowed_, false);
    originMap_ = std::exchange(other.originMap_, nullptr);
    originBytes_ = std::exchange(other.originBytes_, 0);
    folder_ = std::move(other.folder_);
  }
  return *this;
}

void SampleBuffer::Close() {
  // When borrowed, data_ points some bytes into originMap_, so it is that mapping that must be
  // unmapped.
  if (originMap_)
    ::munmap(originMap_, originBytes_);
  else if (data_)
    ::munmap(data_, capacity_ * sizeof(int16_t));
  if (fd_ >= 0)
    ::close(fd_);
  data_ = nullptr;
  size_ = capacity_ = 0;
  fd_ = -1;
  base_ = 0;
  borrowed_ = false;
  originMap_ = nullptr;
  originBytes_ = 0;
}

bool SampleBuffer::Open(const std::filesystem::path& folder) {
  Close();
  folder_ = folder;
  // An empty folder means memory: fd_ stays -1 and Reserve maps anonymous memory.
  if (folder.empty())
    return true;
  fd_ = keln::makeOwnNamelessFile(folder);
  return fd_ >= 0;
}

bool SampleBuffer::OpenOver(int source, int64_t offset, size_t count,
                            const std::filesystem::path& folder) {
  Close();
  folder_ = folder;
  fd_ = source;
  if (count == 0)
    return true;
  // The mapping starts on a page; the samples a few bytes into it.
  const auto page = static_cast<int64_t>(PageSize());
  // mmap needs a page-aligned offset; with 4096-byte pages, offset 44 maps from byte 0, and the
  // first sample lies 44 bytes in.
  const int64_t first = offset / page * page;
  const auto bytes = static_cast<size_t>(offset - first) + count * sizeof(int16_t);
  void* p = ::mmap(nullptr, bytes, PROT_READ, MAP_SHARED, source, static_cast<off_t>(first));
  // An odd distance would leave the int16_t samples misaligned. On failure, Close also closes
  // source, since fd_ already holds it.
  if (p == MAP_FAILED || (offset - first) % 2 != 0) {
    if (p != MAP_FAILED)
      ::munmap(p, bytes);
    Close();
    return false;
  }
  originMap_ = p;
  originBytes_ = bytes;
  data_ = reinterpret_cast<int16_t*>(static_cast<char*>(p) + (offset - first));
  size_ = count;
  // base_ makes FileOffset point into the source file, so reads through fd_ find the borrowed
  // samples.
  base_ = offset;
  borrowed_ = true;
  return true;
}

bool SampleBuffer::Own() {
  if (!borrowed_)
    return true;
  SampleBuffer own;
  // A start of size_ with count 0 makes OwnAround copy every sample.
  if (!OwnAround(size_, 0, own))
    return false;
  *this = std::move(own);
  return true;
}

bool SampleBuffer::OwnAround(size_t start, size_t count, SampleBuffer& into) const {
  if (!into.Open(folder_))
    (void)into.Open({});  // in memory: nothing to fail
  into.folder_ = folder_;
  // The target gets its full length first, so both pieces are copied straight to their final
  // positions.
  if (!into.Resize(size_))
    return false;
  // The two pieces around the range: by the kernel's copy between the
  // files, or read straight into memory.
  auto piece = [&](size_t from, size_t n) {
    if (n == 0)
      return true;
    // Source offsets come from this buffer's FileOffset, which includes base_ while borrowed;
    // target offsets come from the new buffer's.
    if (into.fd_ >= 0)
      return CopyFileRange(fd_, FileOffset(from), into.fd_, into.FileOffset(from),
                           n * sizeof(int16_t));
    return ReadInto(from, {into.data_ + from, n});
  };
  // Clamped, so a start past the end copies everything and an oversized count copies nothing after
  // start.
  start = std::min(start, size_);
  const size_t end = std::min(size_, start + count);
  return piece(0, start) && piece(end, size_ - end);
}

bool SampleBuffer::CopyFileRange(int in, off_t from, int out, off_t to, size_t bytes) {
  while (bytes > 0) {
    ssize_t n = ::copy_file_range(in, &from, out, &to, bytes, 0);
    if (n < 0 && errno == EINTR)
      continue;
    // For these errors the kernel cannot copy between these files. copy_file_range has already
    // advanced from and to, so the loop below carries on from where it stopped.
    if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL))
      break;
    if (n <= 0)
      return false;
    bytes -= static_cast<size_t>(n);
  }
  // Where the kernel cannot copy between the two files.
  std::vector<char> block(std::min(bytes, size_t{1} << 20));
  while (bytes > 0) {
    const size_t n = std::min(bytes, block.size());
    if (!ReadAll(in, block.data(), n, from) || !WriteAll(out, block.data(), n, to))
      return false;
    from += static_cast<off_t>(n);
    to += static_cast<off_t>(n);
    bytes -= n;
  }
  return true;
}

bool SampleBuffer::Reserve(size_t count) {
  if (count <= capacity_)
    return true;
  const size_t page = PageSize() / sizeof(int16_t);
  // At least double the old capacity and at least kGrowth, rounded up to whole pages: a first
  // request for 10 samples maps 2^21.
  size_t wanted = std::max({count, capacity_ * 2, kGrowth});
  wanted = (wanted + page - 1) / page * page;
  const size_t bytes = wanted * sizeof(int16_t);
  void* p;
  if (!data_) {
    p = fd_ >= 0
            ? ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0)
            : ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  } else {
    // MREMAP_MAYMOVE may move the mapping, so pointers taken from Data() before growth are no
    // longer valid afterwards.
    p = ::mremap(data_, capacity_ * sizeof(int16_t), bytes, MREMAP_MAYMOVE);
  }
  if (p == MAP_FAILED)
    return false;
  data_ = static_cast<int16_t*>(p);
  capacity_ = wanted;
  return true;
}

bool SampleBuffer::Resize(size_t count) {
  // The file grows before the mapping is used past its old end: a mapped
  // page beyond the end of its file cannot be touched.
  if (fd_ >= 0 && ::ftruncate(fd_, static_cast<off_t>(count * sizeof(int16_t))) != 0)
    return false;
  if (!Reserve(count))
    return false;
  size_ = count;
  return true;
}

bool SampleBuffer::Append(const int16_t* samples, size_t count) {
  if (count == 0)
    return true;
  // A borrowed buffer becomes its own first, so the append never reaches the source file.
  if (!Own())
    return false;
  if (fd_ < 0) {
    if (!Reserve(size_ + count))
      return false;
    std::memcpy(data_ + size_, samples, count * sizeof(int16_t));
    size_ += count;
    return true;
  }
  // The mapping is made to cover the new end, but the samples go in through pwrite, which also
  // lengthens the file.
  if (!Reserve(size_ + count) ||
      !WriteAll(fd_, samples, count * sizeof(int16_t), static_cast<off_t>(size_ * sizeof(int16_t))))
    return false;
  size_ += count;
  return true;
}

std::span<const int16_t> SampleBuffer::Read(size_t start, size_t count,
                                            std::vector<int16_t>& scratch) const {
  if (fd_ < 0)
    return {data_ + start, count};
  scratch.resize(count);
  if (!ReadInto(start, scratch))
    std::fill(scratch.begin(), scratch.end(), int16_t{0});
  return scratch;
}

bool SampleBuffer::ReadInto(size_t start, std::span<int16_t> out) const {
  if (fd_ < 0) {
    std::copy(data_ + start, data_ + start + out.size(), out.begin());
    return true;
  }
  return ReadAll(fd_, out.data(), out.size_bytes(), FileOffset(start));
}

bool SampleBuffer::Write(size_t start, std::span<const int16_t> with) {
  if (!Own())
    return false;
  if (fd_ < 0) {
    std::copy(with.begin(), with.end(), data_ + start);
    return true;
  }
  return WriteAll(fd_, with.data(), with.size_bytes(), FileOffset(start));
}

bool SampleBuffer::Move(size_t from, size_t to, size_t count) {
  if (fd_ < 0 || from == to) {
    // memmove copes with overlapping ranges in memory.
    std::memmove(data_ + to, data_ + from, count * sizeof(int16_t));
    return true;
  }
  // Block by block from the end that cannot overwrite what is still to move.
  std::vector<int16_t> block(std::min(count, kGrowth / 4));
  for (size_t done = 0; done < count;) {
    const size_t n = std::min(block.size(), count - done);
    // Moving toward higher positions copies the last block first, so no sample is overwritten
    // before it is read. For count 10 and blocks of 4, the blocks start at 6, then 2, then 0 with
    // 2 samples.
    const size_t at = to > from ? count - done - n : done;
    if (!ReadInto(from + at, {block.data(), n}) || !Write(to + at, {block.data(), n}))
      return false;
    done += n;
  }
  return true;
}

bool SampleBuffer::Splice(size_t start, size_t count, std::span<const int16_t> with) {
  return Resplice(start, count, with.size()) && Write(start, with);
}

bool SampleBuffer::Resplice(size_t start, size_t count, size_t newCount) {
  if (!Own())
    return false;
  // The samples after the range, which end up at start + newCount.
  const size_t tail = size_ - start - count;
  const size_t newSize = size_ - count + newCount;
  // Growing enlarges the file before the tail moves out; shrinking moves the tail in first and
  // cuts the file only at the end, so no sample is lost.
  if (newSize > size_ && !Resize(newSize))
    return false;
  if (newCount != count && tail > 0 && !Move(start + count, start + newCount, tail))
    return false;
  return newSize >= size_ || Resize(newSize);
}

bool SampleBuffer::CopyFrom(size_t to, const SampleBuffer& source, size_t from, size_t count) {
  std::vector<int16_t> block(std::min(count, kGrowth / 4));
  for (size_t done = 0; done < count;) {
    const size_t n = std::min(block.size(), count - done);
    if (!source.ReadInto(from + done, {block.data(), n}) || !Write(to + done, {block.data(), n}))
      return false;
    done += n;
  }
  return true;
}

void SampleBuffer::Release(size_t start, size_t count) const {
  if (fd_ < 0 || !data_ || count == 0)
    return;
  const uintptr_t page = PageSize();
  auto first = reinterpret_cast<uintptr_t>(data_ + start);
  auto last = reinterpret_cast<uintptr_t>(data_ + start + count);
  // Rounds inward to whole pages, so pages shared with samples outside the range stay; a range
  // within one page releases nothing.
  first = (first + page - 1) / page * page;
  last = last / page * page;
  if (last > first)
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

}  // namespace keln::controls
