#include "core/leftovers.h"

#include <kelnaw32/plainfile.h>
#include <kelnaw32/remover.h>

#include "volume/volumelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <system_error>

namespace keln::tk {

namespace fs = std::filesystem;

namespace {

std::optional<pid_t> number(std::string_view text) {
  long long n = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || p != text.data() + text.size() || n <= 0 || n > INT32_MAX)
    return std::nullopt;
  return static_cast<pid_t>(n);
}

}  // namespace

std::string partialName(std::string_view file) {
  return "." + std::string(file) + "." + std::to_string(::getpid()) + ".part";
}

std::optional<pid_t> stagingFolderOwner(std::string_view name) {
  // DEVICE.PID.N
  const std::size_t last = name.rfind('.');
  if (last == std::string_view::npos || last == 0 || !number(name.substr(last + 1)))
    return std::nullopt;
  const std::size_t before = name.rfind('.', last - 1);
  if (before == std::string_view::npos)
    return std::nullopt;
  return number(name.substr(before + 1, last - before - 1));
}

int holdFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
    return fd;
  if (fd >= 0)
    ::close(fd);
  return -1;
}

void removeStagingFolders(const fs::path& folder, std::vector<std::string>& lines) {
  std::error_code ec;
  std::vector<fs::path> found;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type;
    const std::optional<pid_t> owner = stagingFolderOwner(it->path().filename().string());
    // This process's own are never taken: on NFS a lock is a byte-range
    // lock, which a process never holds against itself.
    if (!owner || *owner == ::getpid())
      continue;
    if (it->is_directory(type) && !it->is_symlink(type))
      found.push_back(it->path());
  }
  for (const fs::path& p : found) {
    // Removed under its lock, and only when no job holds it: its process
    // number says nothing about a job that runs in another PID namespace.
    const int held = holdFolder(p);
    if (held < 0)
      continue;
    const keln::Removal removed = keln::removeFolder(p);
    ::close(held);
    lines.push_back(!removed ? removed.why() + " (left by an ended process)"
                             : "Removed " + p.string() + ", left by an ended process");
  }
}

void removeStaleVolumeLocks(const fs::path& folder, std::vector<std::string>& lines) {
  std::error_code ec;
  std::vector<std::string> names;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with('.') && name.ends_with(".lock"))
      names.push_back(name);
  }
  for (const std::string& name : names) {
    const fs::path path = folder / name;
    // Opened without following a link and never waiting on a FIFO; what it
    // holds decides, under a lock that keeps an engine that opens the volume
    // meanwhile from taking the file that goes.
    const int fd = keln::openPlainFile(path);
    if (fd < 0)
      continue;
    struct stat held {
    }, now{};
    const bool stale = ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                       volume::isEngineLockFile(fd, folder, name) && ::fstat(fd, &held) == 0 &&
                       ::lstat(path.c_str(), &now) == 0 && held.st_ino == now.st_ino &&
                       held.st_dev == now.st_dev;
    if (stale) {
      if (const keln::Removal removed = keln::removeFile(folder, name);
          removed.outcome() == keln::Removal::Outcome::Removed)
        lines.push_back("Removed " + path.string() + ", left by an ended process");
    }
    ::close(fd);
  }
}

}  // namespace keln::tk
