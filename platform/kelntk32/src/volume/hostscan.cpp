/*
 * Reads a host folder tree depth first into a HostScan, following symbolic links. scanHostTree
 * checks the top folder, resolves its real path and seeds the set of folders above the current
 * one. Scanner::folder then lists one folder completely, closes it, and only afterwards descends
 * into the subfolders it found, so entries come out parents first. Any failure ends the whole
 * scan, and out is replaced only on success. statHostFile applies the same readability rule to a
 * single file.
 */
#include "volume/hostscan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

namespace keln::tk::volume {

namespace {

bool systemReadable(int folderFd, const char* name) {
  // AT_EACCESS checks with the effective user and group, not the real ones.
  return ::faccessat(folderFd, name, R_OK, AT_EACCESS) == 0;
}

// Why `path` cannot be reached after a call failed with `e`. A missing file
// and a symbolic link whose target is missing both answer ENOENT; only the
// link itself is there.
std::string reasonFor(int e, const std::string& path) {
  struct stat link {};
  switch (e) {
    case ELOOP:
      return "is a symbolic-link loop";
    case ENOENT:
      // Only after ENOENT is the path looked at without following links, to tell a dangling link
      // from a missing name.
      if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        return "is a symbolic link to nothing";
      return "does not exist";
    case EACCES:
    case EPERM:
      return "cannot be read";
    default:
      return std::string("cannot be read: ") + std::strerror(e);
  }
}

// Whether the entry `d` of the folder open as `fd` is a symbolic link; the
// listing says so on most file systems, a second look answers elsewhere.
bool isLink(int fd, const dirent& d) {
  if (d.d_type != DT_UNKNOWN)
    return d.d_type == DT_LNK;
  struct stat st {};
  return ::fstatat(fd, d.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

std::string join(const std::string& folder, const std::string& name) {
  // A folder ending in "/", such as the root, gives "/etc" rather than "//etc".
  return folder.size() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

class Scanner {
 public:
  Scanner(const HostScanOptions& options, HostScan& out) : options_(options), out_(out) {}

  bool folder(const std::string& path, uint32_t self, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
      return (error = path + ": " + reasonFor(errno, path), false);
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
      ::close(fd);
      return (error = path + ": " + reasonFor(errno, path), false);
    }
    const uint32_t hostFolder = static_cast<uint32_t>(out_.folders.size());
    out_.folders.push_back(path);
    std::vector<std::pair<std::string, uint32_t>> subfolders;
    bool ok = true;
    // readdir returns null both at the end and on failure, and errno stays 0 only at the end, so
    // errno is cleared before each call.
    errno = 0;
    while (dirent* d = ::readdir(dir)) {
      std::string name = d->d_name;
      if (name == "." || name == "..")
        continue;
      if (!options_.hiddenFiles && name[0] == '.')
        continue;
      // seen_ counts entries that pass the hidden-name filter across all folders, so poll runs
      // every kHostPollEvery entries of the whole scan, not per folder.
      if (++seen_ % kHostPollEvery == 0 && options_.poll && options_.poll()) {
        out_.stopped = true;
        error = "stopped on request while " + path + " was read";
        ok = false;
        break;
      }
      const bool link = isLink(fd, *d);
      struct stat st {};
      // Flags 0 follow links, so an entry is judged by what it leads to: a link to a folder is
      // scanned as a folder.
      if (::fstatat(fd, name.c_str(), &st, 0) != 0) {
        const int e = errno;
        // A link that leads nowhere holds nothing to add: it is left out and
        // named, and the rest of the tree goes in.
        if (link && (e == ENOENT || e == ELOOP) && !options_.brokenLinksFail) {
          out_.skipped.push_back(join(path, name) + ": " + reasonFor(e, join(path, name)));
          errno = 0;  // readdir's end is told from its failure by errno alone
          continue;
        }
        error = join(path, name) + ": " + reasonFor(e, join(path, name));
        ok = false;
        break;
      }
      const bool isFolder = S_ISDIR(st.st_mode);
      // Devices, pipes and sockets are skipped and listed rather than failing the scan.
      if (!isFolder && !S_ISREG(st.st_mode)) {
        out_.skipped.push_back(join(path, name) + ": not a regular file");
        continue;
      }
      // A folder refused here is never queued in subfolders, so nothing below it is read.
      if (options_.take && !options_.take(name, isFolder)) {
        out_.skipped.push_back(join(path, name) + ": " + options_.leftOutBecause);
        continue;
      }
      if (!readable(fd, name.c_str())) {
        error = join(path, name) + ": cannot be read";
        ok = false;
        break;
      }
      // ancestors_ holds the device and inode of each folder on the path from top to here, so only
      // a folder leading back above itself fails; one reached twice by separate branches is
      // allowed.
      if (isFolder && ancestors_.count({st.st_dev, st.st_ino})) {
        error = join(path, name) + ": is a symbolic-link loop (it leads back to a folder above it)";
        ok = false;
        break;
      }
      if (link)
        noteOutside(join(path, name));
      HostEntry e;
      e.parent = self;
      e.name = std::move(name);
      e.folder = isFolder;
      // Only links to files are marked; a linked folder's entries carry no trace of the link.
      e.link = !isFolder && link;
      e.size = isFolder ? 0 : static_cast<uint64_t>(st.st_size);
      e.mtime = st.st_mtim.tv_sec;
      e.hostFolder = hostFolder;
      if (isFolder)
        subfolders.emplace_back(e.name, static_cast<uint32_t>(out_.entries.size()));
      out_.entries.push_back(std::move(e));
      // errno is cleared again because the calls above may leave it set even though they
      // succeeded.
      errno = 0;
    }
    if (ok && errno != 0) {
      error = path + ": " + reasonFor(errno, path);
      ok = false;
    }
    ::closedir(dir);
    if (!ok)
      return false;
    // Descends only after closedir, so a level holds no open descriptor while its subfolders are
    // read.
    for (const auto& [name, index] : subfolders) {
      const std::string sub = join(path, name);
      struct stat st {};
      // stat follows the link again to fetch the identity that is pushed onto ancestors_ for the
      // recursion and popped when it returns.
      if (::stat(sub.c_str(), &st) != 0)
        return (error = sub + ": " + reasonFor(errno, sub), false);
      if (!ancestors_.insert({st.st_dev, st.st_ino}).second)
        return (error = sub + ": is a symbolic-link loop (it leads back to a folder above it)",
                false);
      if (!folder(sub, index, error))
        return false;
      ancestors_.erase({st.st_dev, st.st_ino});
    }
    return true;
  }

  // Names the link at `hostPath` when what it leads to lies outside the
  // scanned folder. Both sides are compared with every link resolved, so a
  // link that reaches into the tree by another way counts as inside.
  void noteOutside(const std::string& hostPath) {
    char* target = ::realpath(hostPath.c_str(), nullptr);
    if (!target)
      return;
    const std::string resolved = target;
    std::free(target);
    // When realpath of top failed, top_ is empty and no link is reported as outside.
    if (top_.empty())
      return;
    // Appending "/" keeps "/data/ab" from counting as inside "/data/a".
    const bool inside = top_ == "/" || resolved == top_ || resolved.rfind(top_ + "/", 0) == 0;
    if (!inside)
      out_.outside.push_back(hostPath + " leads to " + resolved);
  }

  bool readable(int fd, const char* name) const {
    return options_.readable ? options_.readable(fd, name) : systemReadable(fd, name);
  }

  std::set<std::pair<dev_t, ino_t>> ancestors_;
  std::string top_;  // the scanned folder with every link resolved

 private:
  const HostScanOptions& options_;
  HostScan& out_;
  uint64_t seen_ = 0;
};

}  // namespace

bool scanHostTree(const std::string& top, const HostScanOptions& options, HostScan& out,
                  std::string& error) {
  // The scan is built locally so that a failed scan leaves out untouched apart from stopped.
  HostScan scan;
  struct stat st {};
  if (::stat(top.c_str(), &st) != 0)
    return (error = top + ": " + reasonFor(errno, top), false);
  if (!S_ISDIR(st.st_mode))
    return (error = top + ": is not a folder", false);
  scan.topMtime = st.st_mtim.tv_sec;
  Scanner scanner(options, scan);
  // Seeding the top folder makes a link back to it count as a loop.
  scanner.ancestors_.insert({st.st_dev, st.st_ino});
  if (char* resolved = ::realpath(top.c_str(), nullptr)) {
    scanner.top_ = resolved;
    std::free(resolved);
  }
  if (!scanner.folder(top, HostScan::kTop, error)) {
    out.stopped = scan.stopped;
    return false;
  }
  out = std::move(scan);
  return true;
}

bool statHostFile(const std::string& path, const HostScanOptions& options, uint64_t& size,
                  int64_t& mtime, std::string& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return (error = path + ": " + reasonFor(errno, path), false);
  if (!S_ISREG(st.st_mode))
    return (error = path + ": is not a regular file", false);
  const std::size_t slash = path.rfind('/');
  // "/x" splits into "/" and "x", and a bare "x" into "." and "x"; readability is then asked of
  // the parent folder's descriptor.
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  bool ok = fd >= 0 && (options.readable ? options.readable(fd, name.c_str())
                                         : systemReadable(fd, name.c_str()));
  if (fd >= 0)
    ::close(fd);
  if (!ok)
    return (error = path + ": cannot be read", false);
  size = static_cast<uint64_t>(st.st_size);
  mtime = st.st_mtim.tv_sec;
  return true;
}

}  // namespace keln::tk::volume
