// The remover's steps over POSIX: each folder beneath is opened from the one
// above it with openat2(2), which refuses a link and a mount point on its
// own; where the kernel lacks it, with O_NOFOLLOW and a look at the file
// system each step lands on.
#include "removeat.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <set>
#include <utility>

namespace keln::removal {

namespace {

std::mutex madeMutex;
std::set<Identity>& madeThisRun() {
  static std::set<Identity> made;
  return made;
}

void forget(const Identity& id) {
  const std::lock_guard<std::mutex> lock(madeMutex);
  madeThisRun().erase(id);
}

// Kernels before 5.6 answer ENOSYS; asked once.
std::atomic<bool> withoutOpenat2{false};

int openat2Folder(int at, const char* name) {
  struct open_how how {};
  how.flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | RESOLVE_NO_XDEV;
  return static_cast<int>(::syscall(SYS_openat2, at, name, &how, sizeof how));
}

// The same without openat2: O_NOFOLLOW refuses a link at the one part, and
// the folder reached must lie on the file system of the one it was reached
// from and be no mount's root (a bind mount of the same file system shows
// only that way).
int openFolderChecked(int at, const char* name) {
  const int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return -1;
  struct statx above {};
  struct statx here {};
  const bool looked = ::statx(at, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &above) == 0 &&
                      ::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &here) == 0;
  const bool mountRoot = (here.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
                         (here.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  if (looked && above.stx_dev_major == here.stx_dev_major &&
      above.stx_dev_minor == here.stx_dev_minor && !mountRoot)
    return fd;
  const int error = looked ? EXDEV : errno;
  ::close(fd);
  errno = error;
  return -1;
}

}  // namespace

void Descriptor::reset(int fd) {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = fd;
}

int Descriptor::release() {
  return std::exchange(fd_, -1);
}

bool identityAt(int folder, const char* name, Identity& id) {
  struct statx sx {};
  const int flags = AT_SYMLINK_NOFOLLOW | (*name ? 0 : AT_EMPTY_PATH);
  if (::statx(folder, name, flags, STATX_INO | STATX_BTIME, &sx) != 0)
    return false;
  id.devMajor = sx.stx_dev_major;
  id.devMinor = sx.stx_dev_minor;
  id.ino = sx.stx_ino;
  if (sx.stx_mask & STATX_BTIME) {
    id.bornSeconds = sx.stx_btime.tv_sec;
    id.bornNanoseconds = sx.stx_btime.tv_nsec;
  }
  return true;
}

void remember(const Identity& id) {
  const std::lock_guard<std::mutex> lock(madeMutex);
  madeThisRun().insert(id);
}

bool remembered(const Identity& id) {
  const std::lock_guard<std::mutex> lock(madeMutex);
  return madeThisRun().count(id) != 0;
}

bool rememberedAny() {
  const std::lock_guard<std::mutex> lock(madeMutex);
  return !madeThisRun().empty();
}

int openCallersFolder(const char* path) {
  constexpr int kFollowed = O_PATH | O_DIRECTORY | O_CLOEXEC;
  return ::open(path, kFollowed);
}

int openFolderAt(int at, const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    errno = EINVAL;
    return -1;
  }
  int fd = -1;
  if (!withoutOpenat2.load(std::memory_order_relaxed)) {
    fd = openat2Folder(at, name.c_str());
    if (fd < 0 && errno == ENOSYS)
      withoutOpenat2.store(true, std::memory_order_relaxed);
  }
  if (withoutOpenat2.load(std::memory_order_relaxed))
    fd = openFolderChecked(at, name.c_str());
  if (fd >= 0)
    return fd;
  // Say which it is: the kernel answers a link with ELOOP or ENOTDIR.
  const int error = errno;
  struct stat st {};
  errno = error == ENOTDIR && ::fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                  S_ISLNK(st.st_mode)
              ? ELOOP
              : error;
  return -1;
}

int removeEntryAt(int folder, const std::string& name) {
  Identity id;
  const bool known = identityAt(folder, name.c_str(), id);
  if (::unlinkat(folder, name.c_str(), 0) != 0)
    return errno;
  if (known)
    forget(id);
  return 0;
}

bool namesIn(int fd, std::vector<std::string>& names) {
  const int own = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = own < 0 ? nullptr : ::fdopendir(own);
  if (!dir) {
    if (own >= 0)
      ::close(own);
    return false;
  }
  errno = 0;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..")
      names.push_back(name);
  }
  const int error = errno;
  ::closedir(dir);
  errno = error;
  return error == 0;
}

int emptyOpenFolder(int fd, int deepest, std::string& stopped) {
  if (deepest < 0)
    return kTooDeep;
  std::vector<std::string> names;
  int error = namesIn(fd, names) ? 0 : (errno ? errno : EIO);
  for (const std::string& inside : names) {
    struct stat st {};
    int e = 0;
    std::string below;
    if (::fstatat(fd, inside.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      e = errno == ENOENT ? 0 : errno;
    } else if (S_ISDIR(st.st_mode)) {
      const int sub = openFolderAt(fd, inside);
      if (sub < 0) {
        e = errno == ENOENT ? 0 : errno;
      } else {
        e = removeOpenTree(fd, inside, sub, deepest - 1, below);
        ::close(sub);
      }
    } else if ((e = removeEntryAt(fd, inside)) == ENOENT) {
      e = 0;
    }
    if (e && !error) {
      error = e;
      stopped = below.empty() ? inside : inside + "/" + below;
    }
  }
  return error;
}

int removeEmptyFolder(int parent, const std::string& name, int fd) {
  Identity checked, there;
  if (!identityAt(fd, "", checked) || !identityAt(parent, name.c_str(), there))
    return errno;
  if (there != checked)
    return kReplaced;
  // Should another folder take the name after this look, it goes only when
  // it is empty: nothing in it is lost.
  if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0)
    return errno;
  forget(checked);
  return 0;
}

int removeOpenTree(int parent, const std::string& name, int fd, int deepest, std::string& stopped) {
  if (const int error = emptyOpenFolder(fd, deepest, stopped))
    return error;
  return removeEmptyFolder(parent, name, fd);
}

}  // namespace keln::removal
