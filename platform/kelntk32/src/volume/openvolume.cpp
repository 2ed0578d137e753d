#include "volume/openvolume.h"

#include <kelnaw32/remover.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace keln::tk::volume {

namespace fs = std::filesystem;

OpenVolume::~OpenVolume() {
  releaseLock();
}

void OpenVolume::select(std::size_t n) {
  current = n <= vol.tracks.size() ? n : 0;
  folder = FileTree::kRoot;
  listPosition = 0;
}

fs::path OpenVolume::lockPath(const fs::path& file) {
  return file.parent_path() / ("." + file.filename().string() + ".lock");
}

bool OpenVolume::lockAgainstOthers(std::string& error) {
  const fs::path path = lockPath(file_);
  // Retried when the file was replaced between open and lock.
  for (int attempt = 0; attempt < 8; ++attempt) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
      error = path.string() + ": " + std::strerror(errno);
      return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int e = errno;
      ::close(fd);
      error = e == EWOULDBLOCK ? "the volume is open in another process"
                               : path.string() + ": " + std::strerror(e);
      return false;
    }
    struct stat held {
    }, now{};
    if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &now) == 0 && held.st_ino == now.st_ino &&
        held.st_dev == now.st_dev) {
      lockFd_ = fd;
      return true;
    }
    ::close(fd);
  }
  error = path.string() + ": the lock file keeps changing";
  return false;
}

bool OpenVolume::lockedByOthers(const fs::path& file) {
  int fd = ::open(lockPath(file).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0)
    return false;
  bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

void OpenVolume::releaseLock() {
  if (lockFd_ < 0)
    return;
  // A lock file that stays is unlocked, and swept as stale at the next start.
  (void)keln::removeFile(lockPath(file_));
  ::close(lockFd_);
  lockFd_ = -1;
}

void OpenVolume::noteFile() {
  struct stat st {};
  fileKnown_ = ::lstat(file_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  fileDevice_ = st.st_dev;
  fileNumber_ = st.st_ino;
  fileTime_ = st.st_mtim;
}

std::string OpenVolume::fileTakenOver() const {
  struct stat st {};
  if (::lstat(file_.c_str(), &st) != 0)
    return errno == ENOENT ? std::string() : std::strerror(errno);
  if (S_ISLNK(st.st_mode))
    return "a link was put at its name";
  if (!S_ISREG(st.st_mode))
    return "something other than a file was put at its name";
  if (!fileKnown_ || st.st_dev != fileDevice_ || st.st_ino != fileNumber_)
    return "another file was put at its name";
  if (st.st_mtim.tv_sec != fileTime_.tv_sec || st.st_mtim.tv_nsec != fileTime_.tv_nsec)
    return "it was changed by another program";
  return {};
}

bool OpenVolume::enter() {
  if (owner_.load(std::memory_order_acquire) == std::this_thread::get_id())
    return false;
  mutex_.lock();
  owner_.store(std::this_thread::get_id(), std::memory_order_release);
  return true;
}

void OpenVolume::leave() {
  owner_.store(std::thread::id(), std::memory_order_release);
  mutex_.unlock();
}

}  // namespace keln::tk::volume
