#include "volume/openvolume.h"

#include <kelnaw32/ownfile.h>
#include <kelnaw32/remover.h>

#include "core/fileio.h"
#include "volume/volumelock.h"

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

bool OpenVolume::lockAgainstOthers(std::string& error) {
  const fs::path path = lockPath(file_);
  // Retried when the file was replaced between open and lock.
  for (int attempt = 0; attempt < 8; ++attempt) {
    // A lock file there is taken as it is, whatever it holds: an engine of
    // any version locks that same file. A new one holds the engine's text.
    bool made = false;
    int fd = keln::openOwnFile(path, keln::OwnOpen::Existing);
    if (fd < 0 && errno == ENOENT) {
      fd = keln::openOwnFile(path, keln::OwnOpen::New);
      made = fd >= 0;
      if (fd < 0 && errno == EEXIST)
        continue;
    }
    if (fd < 0) {
      error = path.string() + ": " + keln::ownFileFailure(errno);
      return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int e = errno;
      ::close(fd);
      error = e == EWOULDBLOCK ? "the volume is open in another process"
                               : path.string() + ": " + std::strerror(e);
      return false;
    }
    const std::string text = lockText(file_.filename().string());
    if (made && !writeAllAt(fd, text.data(), text.size(), 0)) {
      const int e = errno;
      ::close(fd);
      (void)keln::removeFile(path);  // the file made just now; a disk this full saves nothing
      error = path.string() + " cannot be written: " + std::strerror(e);
      return false;
    }
    struct stat held {
    }, now{};
    if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &now) == 0 && held.st_ino == now.st_ino &&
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
  int fd = ::open(lockPath(file).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0)
    return false;
  bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

void OpenVolume::releaseLock() {
  if (lockFd_ < 0)
    return;
  // Removed while still held, and only when the name still leads to the
  // file held and that file is the engine's: another program's file that
  // had the lock's name stays. A lock file that stays is unlocked, and
  // swept at the next start when it is the engine's.
  const fs::path path = lockPath(file_);
  struct stat held {
  }, now{};
  if (::fstat(lockFd_, &held) == 0 && ::lstat(path.c_str(), &now) == 0 &&
      held.st_ino == now.st_ino && held.st_dev == now.st_dev &&
      isEngineLockFile(lockFd_, path.parent_path(), path.filename().string()))
    (void)keln::removeFile(path);  // one that cannot go is swept at the next start
  ::close(lockFd_);
  lockFd_ = -1;
}

void OpenVolume::noteFile() {
  struct stat st {};
  fileKnown_ = ::lstat(file_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  fileDevice_ = st.st_dev;
  fileNumber_ = st.st_ino;
  fileSize_ = st.st_size;
  fileTime_ = st.st_mtim;
  fileChange_ = st.st_ctim;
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
  // The change time too: a program that rewrites the file in place can set
  // its modification time back (touch -r), never its change time.
  const auto same = [](const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
  };
  if (st.st_size != fileSize_ || !same(st.st_mtim, fileTime_) || !same(st.st_ctim, fileChange_))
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
