#pragma once
// Opening a host file that the class layer reads itself (a foreign image's
// length and its first sectors). Only a regular file is opened, and that is
// decided by stat before the open: the open of a FIFO waits for a writer, a
// terminal's can block the caller, and a tape device rewinds its tape when
// it is closed. The open itself does not wait either, should something else
// take the file's place between the look and the open.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace kelnapi {

// A read-only descriptor of the regular file `path` (the caller closes it)
// and its length in *length; -1 for anything else or a file that cannot be
// opened.
inline int openRegularFile(const char* path, int64_t* length) {
  struct stat st {};
  if (!path || ::stat(path, &st) != 0 || !S_ISREG(st.st_mode))
    return -1;
  int fd;
  do {
    fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0)
    return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  if (length)
    *length = static_cast<int64_t>(st.st_size);
  return fd;
}

}  // namespace kelnapi
