// Folders held by descriptor, over openat(2).
#include <kelnaw32/treefolder.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace keln {

namespace fs = std::filesystem;

TreeFolder::~TreeFolder() {
  close();
}

TreeFolder::TreeFolder(TreeFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

// The self-move check matters because without it close() would shut the very descriptor about to
// be kept.
TreeFolder& TreeFolder::operator=(TreeFolder&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

void TreeFolder::close() {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
}

bool TreeFolder::isOnePart(const std::string& name) {
  // Refuses any name that would step out of this folder or name more than one entry, and any name
  // a C call would cut short at an embedded NUL.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

bool TreeFolder::open(const fs::path& path) {
  close();
  // The path is set before the open, so that a failed open still names the folder it tried.
  path_ = path;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return false;
  fd_ = fd;
  return true;
}

bool TreeFolder::adopt(int fd, const fs::path& shown) {
  close();
  path_ = shown;
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    errno = EBADF;
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  // The duplicate is this object's own, closed on exec; the caller's descriptor stays open and
  // stays the caller's to close.
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0)
    return false;
  fd_ = copy;
  return true;
}

bool TreeFolder::enter(const std::string& name, bool make, TreeFolder& inner) const {
  inner.close();
  inner.path_ = path_ / name;
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  if (!isOnePart(name)) {
    errno = EINVAL;
    return false;
  }
  // An existing entry is accepted here and then opened; the openat below refuses it if it is a
  // link or a file.
  if (make && ::mkdirat(fd_, name.c_str(), 0777) != 0 && errno != EEXIST)
    return false;
  const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // The kernel says ENOTDIR for a link too; say which it is.
    const int e = errno;
    struct stat st {};
    // For a link at `name`, fstatat sees the link itself, so the error becomes ELOOP; for a plain
    // file it stays ENOTDIR.
    errno = e == ENOTDIR && ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISLNK(st.st_mode)
                ? ELOOP
                : e;
    return false;
  }
  inner.fd_ = fd;
  return true;
}

}  // namespace keln
