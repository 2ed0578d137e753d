#pragma once
// Whether a file the user named can be handed to a decoder as a source: one
// rule for every reader of the user's audio and video files, the engine's
// decoder and MPEG readers and the program's audio reader and editor alike.
// Header only (target kelnaw32_headers).
//
// Only a regular file (or a link to one) is a source: the open of a FIFO
// waits for a writer for ever, and a device or socket streams without end.
// Such a file is refused by its name before it is opened, and the open made
// for the check does not wait should one be swapped in after the look.
//
// The decoders take the sizes that a file of the WAV family claims for its
// chunks as they stand and allocate them before reading: 400 bytes claiming
// a 2 GiB INFO list cost 2 GiB, whatever the file is named. Such a file is
// refused as damaged when a chunk other than its audio claims more bytes
// than the file holds, in each form the decoders open: RIFF, RIFX (sizes
// big-endian), and RF64 and BW64 (whose ds64 chunk holds the 64-bit sizes).
// An audio chunk longer than the file is a recording cut off, which reads
// up to where it ends.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace keln {

enum class SourceFault {
  None,
  Unreadable,  // missing, or no permission to read it
  NotAFile,    // a FIFO, device, socket or folder
  Damaged,     // a part of it claims more bytes than it holds
};

struct SourceCheck {
  SourceFault fault = SourceFault::None;
  // In words, to follow the file's name ("song.wav: is not a regular
  // file"); empty when the file can be read.
  std::string why;
  explicit operator bool() const { return fault != SourceFault::None; }
};

namespace detail {

// Reads the file `fd` at any offset through a window of 64 KiB, so that a
// file of many small chunks costs a few reads, not one a chunk.
class WindowReader {
 public:
  WindowReader(int fd, int64_t size) : fd_(fd), size_(size) {}

  [[nodiscard]] bool read(int64_t at, unsigned char* to, size_t bytes) {
    if (at < 0 || bytes > kWindow || at + static_cast<int64_t>(bytes) > size_)
      return false;
    if (at < start_ || at + static_cast<int64_t>(bytes) > start_ + static_cast<int64_t>(held_)) {
      window_.resize(kWindow);
      start_ = at;
      held_ = 0;
      while (held_ < kWindow) {
        const ssize_t n = ::pread(fd_, window_.data() + held_, kWindow - held_,
                                  static_cast<off_t>(start_ + static_cast<int64_t>(held_)));
        if (n < 0 && errno == EINTR)
          continue;
        if (n <= 0)
          break;
        held_ += static_cast<size_t>(n);
      }
      if (held_ < bytes)
        return false;
    }
    std::memcpy(to, window_.data() + (at - start_), bytes);
    return true;
  }

 private:
  static constexpr size_t kWindow = 64 * 1024;
  int fd_;
  int64_t size_;
  std::vector<unsigned char> window_;
  int64_t start_ = 0;
  size_t held_ = 0;
};

inline uint64_t littleEndian(const unsigned char* p, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = v << 8 | p[i];
  return v;
}

inline uint64_t bigEndian(const unsigned char* p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v = v << 8 | p[i];
  return v;
}

inline std::string claimText(const unsigned char* id, uint64_t size) {
  return "is damaged: its \"" + std::string(reinterpret_cast<const char*>(id), 4) +
         "\" chunk claims " + std::to_string(size) + " bytes, more than the file holds";
}

// Why a file of the WAV family in `fd`, `fileSize` bytes, cannot be handed
// to a decoder; empty when it is of no such form or every claim fits. The
// chunks are walked as the decoders walk them: each padded to an even size,
// the audio chunk's size from ds64 in RF64 and BW64, and nothing after an
// audio chunk whose size is unknown (0 or 0xFFFFFFFF: it runs to the end).
inline std::string waveClaimProblem(int fd, int64_t fileSize) {
  WindowReader in(fd, fileSize);
  unsigned char head[12];
  if (!in.read(0, head, sizeof head) || std::memcmp(head + 8, "WAVE", 4) != 0)
    return {};
  const bool riff = std::memcmp(head, "RIFF", 4) == 0;
  const bool rifx = std::memcmp(head, "RIFX", 4) == 0;
  const bool wide = std::memcmp(head, "RF64", 4) == 0 || std::memcmp(head, "BW64", 4) == 0;
  if (!riff && !rifx && !wide)
    return {};
  const auto sizeOf = [rifx](const unsigned char* p) {
    return rifx ? bigEndian(p, 4) : littleEndian(p, 4);
  };
  int64_t at = 12;
  uint64_t wideAudio = 0;
  if (wide) {
    // "ds64", its size, the RIFF size, the audio size, the sample count and
    // the count of the table of further sizes that follows.
    unsigned char ds[36] = {};
    if (!in.read(at, ds, 8) || std::memcmp(ds, "ds64", 4) != 0)
      return {};  // no size to take: the decoders refuse the file themselves
    const uint64_t size = littleEndian(ds + 4, 4);
    if (size > static_cast<uint64_t>(fileSize - at - 8))
      return claimText(ds, size);
    if (size >= 24 && in.read(at + 8, ds + 8, 24))
      wideAudio = littleEndian(ds + 16, 8);
    if (size >= 28 && in.read(at + 32, ds + 32, 4)) {
      const uint64_t entries = littleEndian(ds + 32, 4);
      if (entries * 12 > size - 28)
        return "is damaged: its \"ds64\" chunk counts " + std::to_string(entries) +
               " sizes, more than it holds";
    }
    at += 8 + static_cast<int64_t>(size + (size & 1));
  }
  for (unsigned char chunk[8]; at + 8 <= fileSize && in.read(at, chunk, sizeof chunk);) {
    const uint64_t size = sizeOf(chunk + 4);
    const uint64_t room = static_cast<uint64_t>(fileSize - at - 8);
    if (std::memcmp(chunk, "data", 4) == 0) {
      if (!wide && (size == 0 || size == 0xFFFFFFFF))
        break;
      const uint64_t audio = wide ? wideAudio : size;
      if (audio > room)
        break;  // a recording cut off: nothing after it is read
      at += 8 + static_cast<int64_t>(audio + (audio & 1));
      continue;
    }
    if (size > room)
      return claimText(chunk, size);
    at += 8 + static_cast<int64_t>(size + (size & 1));
  }
  return {};
}

}  // namespace detail

// Whether the file at `path` can be handed to a decoder as a source, and
// why not.
inline SourceCheck checkSourceFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return {SourceFault::Unreadable, std::string("cannot be read: ") + std::strerror(errno)};
  if (!S_ISREG(st.st_mode))
    return {SourceFault::NotAFile, "is not a regular file"};
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return {SourceFault::Unreadable, std::string("cannot be read: ") + std::strerror(errno)};
  SourceCheck check;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    check = {SourceFault::NotAFile, "is not a regular file"};
  else if (std::string why = detail::waveClaimProblem(fd, st.st_size); !why.empty())
    check = {SourceFault::Damaged, std::move(why)};
  ::close(fd);
  return check;
}

}  // namespace keln
