/*
 * Writes a new file under a fresh temporary name beside its target; Commit syncs it, closes it and
 * renames it onto the target, while Drop closes and unlinks the temporary instead. Create and the
 * destructor Drop first, so an earlier uncommitted file is removed. Write, Seek and Size report
 * failures as negative errno values.
 */
#include "outputfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <random>

namespace keln::controls::detail {
namespace {

// A short name of our own: a target's name near the length limit would
// leave no room for a suffix.
std::string TemporaryNameFor(const std::string& target, unsigned attempt) {
  // The process id, a shared counter and a random value keep names apart across processes and
  // threads; `attempt` varies the random part on retries.
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  std::string name = ".keln-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                     std::to_string(random() ^ attempt) + ".part";
  return (std::filesystem::path(target).parent_path() / name).string();
}

}  // namespace

OutputFile::~OutputFile() {
  Drop();
}

bool OutputFile::Create(const std::string& target) {
  Drop();
  if (target.empty())
    return false;
  for (unsigned attempt = 0; attempt < 16; ++attempt) {
    std::string name = TemporaryNameFor(target, attempt);
    // The mode leaves the user's umask to decide, as for any new file.
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fd_ = fd;
      target_ = target;
      temporary_ = name;
      return true;
    }
    // Only a name clash is retried, up to 16 times; any other error fails at once.
    if (errno != EEXIST)
      return false;
  }
  return false;
}

int64_t OutputFile::Write(const uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd_, data + done, size - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return -errno;
    // A write of zero bytes would loop forever, so it becomes EIO.
    if (n == 0)
      return -EIO;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

int64_t OutputFile::Seek(int64_t offset, int whence) {
  off_t at = ::lseek(fd_, static_cast<off_t>(offset), whence);
  return at < 0 ? -errno : static_cast<int64_t>(at);
}

int64_t OutputFile::Size() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0)
    return -errno;
  return static_cast<int64_t>(st.st_size);
}

bool OutputFile::Commit() {
  if (fd_ < 0)
    return false;
  bool ok = ::fsync(fd_) == 0;
  // The close result counts even after a failed fsync; fd_ is reset before Drop so the descriptor
  // is not closed twice, and Drop then unlinks the temporary, leaving the target as it was.
  ok = (::close(fd_) == 0) && ok;
  fd_ = -1;
  if (ok && ::rename(temporary_.c_str(), target_.c_str()) == 0) {
    temporary_.clear();
    return true;
  }
  Drop();
  return false;
}

void OutputFile::Drop() {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty())
    ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace keln::controls::detail
