#pragma once
// Whether a source file's bytes end where its size says. A file's size is
// what a track plans with and a writer copies; a file whose bytes go on past
// it (the kernel's files under /proc have a size of 0 and bytes all the
// same) or stop before it would be written long or short without a word.
// One read of a byte at each end tells, where no writer reads the file
// through (an empty one) or nothing writes it (a verification).

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

namespace keln::tk::image {

enum class SourceEnd { AtSize, Before, Beyond, Unreadable };

// Where the bytes of the open file `fd` end against `size`.
inline SourceEnd sourceEnd(int fd, uint64_t size) {
  auto byteAt = [fd](uint64_t at) {
    char c;
    ssize_t n;
    do {
      n = ::pread(fd, &c, 1, static_cast<off_t>(at));
    } while (n < 0 && errno == EINTR);
    return n;
  };
  if (size > 0) {
    const ssize_t last = byteAt(size - 1);
    if (last < 0)
      return SourceEnd::Unreadable;
    if (last == 0)
      return SourceEnd::Before;
  }
  const ssize_t past = byteAt(size);
  if (past < 0)
    return SourceEnd::Unreadable;
  return past == 0 ? SourceEnd::AtSize : SourceEnd::Beyond;
}

// In words, to follow the file's name; empty at its size.
inline std::string sourceEndProblem(SourceEnd end, uint64_t size) {
  switch (end) {
    case SourceEnd::Before:
      return "ends before the " + std::to_string(size) + " bytes its size says";
    case SourceEnd::Beyond:
      return "holds more than the " + std::to_string(size) + " bytes its size says";
    case SourceEnd::Unreadable:
      return "cannot be read";
    case SourceEnd::AtSize:
      break;
  }
  return {};
}

}  // namespace keln::tk::image
