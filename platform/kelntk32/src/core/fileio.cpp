/*
 * Loops pread and pwrite at an advancing offset until every byte is moved, retrying calls a signal
 * interrupted.
 */
#include "core/fileio.h"

#include <unistd.h>

#include <cerrno>

namespace keln::tk {

bool readAllAt(int fd, void* data, std::size_t size, uint64_t offset) {
  auto* p = static_cast<uint8_t*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, p + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR)
      continue;
    // A count of zero means the file ended first; errno is cleared so the caller can tell that end
    // from a failed read.
    if (n <= 0) {
      if (n == 0)
        errno = 0;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool writeAllAt(int fd, const void* data, std::size_t size, uint64_t offset) {
  const auto* p = static_cast<const uint8_t*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, p + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR)
      continue;
    // A zero count is a failure too, so a descriptor that takes nothing cannot loop forever.
    if (n <= 0)
      return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace keln::tk
