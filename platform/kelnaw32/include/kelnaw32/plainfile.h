#pragma once
// Reading a folder's files on the user's behalf without going elsewhere, as
// delivering a DDP image set does: only regular files and folders are read,
// never what a link points at (a set received from elsewhere could link to
// the user's private files), and never a FIFO or a device, whose open would
// block or whose reading would never end. Header only (target
// kelnaw32_headers).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace keln {

enum class EntryKind { Missing, File, Folder, Link, Other };

// What `path` itself is; a link is a link, whatever it points at.
inline EntryKind entryKind(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0)
    return EntryKind::Missing;
  if (S_ISLNK(st.st_mode))
    return EntryKind::Link;
  if (S_ISREG(st.st_mode))
    return EntryKind::File;
  if (S_ISDIR(st.st_mode))
    return EntryKind::Folder;
  return EntryKind::Other;
}

// Opens `file` for reading when it is a regular file itself: not when its
// last part is a link (errno ELOOP) nor when it is anything but a regular
// file (errno EINVAL), so a link swapped in after a check is refused too.
// The descriptor is not inherited by child processes; -1 on failure.
inline int openPlainFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  // O_NONBLOCK only kept a FIFO's open from waiting; reads of a regular file
  // never wait on it, but the flag goes all the same.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace keln
