#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <win/atomicfile.h>

#include <cerrno>
#include <cstring>

namespace keln::win {
namespace {

bool writeAll(int fd, std::string_view data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable; a failure here does not undo the save.
void syncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

AtomicWriteResult WriteFileAtomically(const std::filesystem::path& target,
                                      std::string_view contents, mode_t mode,
                                      const std::function<bool()>& beforeRename) {
  AtomicWriteResult result;
  std::filesystem::path folder = target.parent_path();
  if (folder.empty())
    folder = ".";
  // A random name of our own (O_EXCL): never follows or reuses another file.
  std::string tmp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) {
    result.failed = AtomicWriteStep::Create;
    result.reason = std::strerror(errno);
    return result;
  }

  auto abandon = [&](AtomicWriteStep step) {
    int err = errno;
    if (fd >= 0)
      ::close(fd);
    ::unlink(tmp.c_str());
    result.failed = step;
    result.reason = err ? std::strerror(err) : "";
    return result;
  };

  errno = 0;
  if (::fchmod(fd, mode) != 0 || !writeAll(fd, contents) || ::fsync(fd) != 0)
    return abandon(AtomicWriteStep::Write);
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0)
    return abandon(AtomicWriteStep::Write);

  errno = 0;
  if (beforeRename && !beforeRename())
    return abandon(AtomicWriteStep::Interrupted);
  if (::rename(tmp.c_str(), target.c_str()) != 0)
    return abandon(AtomicWriteStep::Replace);
  syncFolder(folder);
  result.ok = true;
  return result;
}

}  // namespace keln::win
