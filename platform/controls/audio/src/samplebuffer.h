#pragma once
// The editor's samples in one contiguous run of memory: an anonymous
// mapping, or a file of the working folder mapped shared, so that a long
// file costs address space rather than resident memory. The file has no
// name (it goes when the buffer does); pages of it are resident only while
// something reads them through the mapping, and Release lets go of them
// again. Work over long ranges goes through Read and Write instead, block
// by block: a system call a block costs far less than a fault a page.
//
// A buffer may also start over samples that lie in another file (a WAV
// file being opened): it reads them from there until its first change,
// which copies them into its own file, so opening costs no copy.
#include <sys/types.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace keln::controls {

class SampleBuffer {
 public:
  SampleBuffer() = default;
  ~SampleBuffer();
  SampleBuffer(const SampleBuffer&) = delete;
  SampleBuffer& operator=(const SampleBuffer&) = delete;
  SampleBuffer(SampleBuffer&& other) noexcept;
  SampleBuffer& operator=(SampleBuffer&& other) noexcept;

  // Starts empty, backed by a file in `folder`, or by memory when `folder`
  // is empty. False when the file cannot be made.
  [[nodiscard]] bool Open(const std::filesystem::path& folder);
  // Starts over the `count` samples at byte `offset` of the open file
  // `source`, which it takes over (and closes when done with it), reading
  // them from there. The first change copies them into a file of `folder`
  // (into memory when it is empty or no file can be made there) and works
  // there from then on. False, with `source` closed, when it cannot be
  // mapped.
  [[nodiscard]] bool OpenOver(int source, int64_t offset, size_t count,
                              const std::filesystem::path& folder);
  // Makes the samples the buffer's own, copying them out of the file it
  // started over; true at once when they are. False when they cannot be
  // copied, and nothing changes then.
  [[nodiscard]] bool Own();
  // True while the samples are still read from the file it started over.
  bool Borrowed() const { return borrowed_; }
  // Makes `into` what Own would make of a borrowed buffer, a buffer of the
  // same length in a file of the same folder (or in memory), but copies
  // only the samples outside [start, start + count): the caller writes
  // that range itself, typically changed on its way over, and then takes
  // `into` in the buffer's place. So the first change of a range costs
  // one pass over it instead of a copy and then the change. False when
  // the copy cannot be made.
  [[nodiscard]] bool OwnAround(size_t start, size_t count, SampleBuffer& into) const;

  int16_t* Data() { return data_; }
  const int16_t* Data() const { return data_; }
  size_t Size() const { return size_; }
  std::span<const int16_t> Samples() const { return {data_, size_}; }
  bool FileBacked() const { return fd_ >= 0; }
  // The backing file's descriptor, -1 in memory; sample i is at byte
  // FileOffset(i). Writing through it needs Own first.
  int Fd() const { return fd_; }
  off_t FileOffset(size_t sample) const {
    return static_cast<off_t>(base_ + static_cast<int64_t>(sample * sizeof(int16_t)));
  }

  // Copies `bytes` from byte `from` of file `in` to byte `to` of file
  // `out`, by the kernel's copy where the two files allow it.
  [[nodiscard]] static bool CopyFileRange(int in, off_t from, int out, off_t to, size_t bytes);

  // Appends samples; a file-backed buffer writes them to the file without
  // mapping them in. False when the file or memory cannot grow.
  [[nodiscard]] bool Append(const int16_t* samples, size_t count);
  // The samples [start, start + count): where they lie in memory, or read
  // from the file into `scratch`. Valid until the next change.
  std::span<const int16_t> Read(size_t start, size_t count, std::vector<int16_t>& scratch) const;
  // Reads [start, start + out.size()) into `out`.
  [[nodiscard]] bool ReadInto(size_t start, std::span<int16_t> out) const;
  // Overwrites [start, start + with.size()), which must lie inside.
  [[nodiscard]] bool Write(size_t start, std::span<const int16_t> with);
  // Replaces [start, start + count) with `with`, moving what follows.
  [[nodiscard]] bool Splice(size_t start, size_t count, std::span<const int16_t> with);
  // Makes [start, start + count) `newCount` samples long, moving what
  // follows; what the range holds then is for the caller to write.
  [[nodiscard]] bool Resplice(size_t start, size_t count, size_t newCount);
  // Overwrites [to, to + count) with [from, from + count) of `source`, a
  // block at a time; both ranges must lie inside.
  [[nodiscard]] bool CopyFrom(size_t to, const SampleBuffer& source, size_t from, size_t count);
  // Drops the resident pages of a file-backed range (their contents stay
  // in the file); nothing in memory.
  void Release(size_t start, size_t count) const;

 private:
  [[nodiscard]] bool Reserve(size_t count);
  // Moves `count` samples from `from` to `to` inside the buffer.
  [[nodiscard]] bool Move(size_t from, size_t to, size_t count);
  [[nodiscard]] bool Resize(size_t count);
  void Close();

  int16_t* data_ = nullptr;
  size_t size_ = 0;      // samples
  size_t capacity_ = 0;  // samples the mapping covers
  int fd_ = -1;
  // While the samples are another file's: where they start in it, the
  // mapping that shows them, and the folder for the buffer's own file.
  int64_t base_ = 0;
  bool borrowed_ = false;
  void* originMap_ = nullptr;
  size_t originBytes_ = 0;
  std::filesystem::path folder_;
};

}  // namespace keln::controls
