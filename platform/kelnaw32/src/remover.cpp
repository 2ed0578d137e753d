// The remover over POSIX: every step beneath the trusted folder on
// descriptors, so no link is ever followed.
#include <kelnaw32/remover.h>

#include "removeat.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

namespace keln {

namespace fs = std::filesystem;

namespace {

// What a name stands for: its file system, its number there and, where the
// file system keeps it, when it was made, so that a number given again to
// something new is not taken for what was made before.
struct Identity {
  uint32_t devMajor = 0;
  uint32_t devMinor = 0;
  uint64_t ino = 0;
  int64_t bornSeconds = 0;
  uint32_t bornNanoseconds = 0;
  auto operator<=>(const Identity&) const = default;
};

// The identity of `name` in the folder `folder` (not following a link), or
// of `folder` itself when `name` is empty.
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

// What this process made and noted.
std::mutex madeMutex;
std::set<Identity>& madeThisRun() {
  static std::set<Identity> made;
  return made;
}

void remember(const Identity& id) {
  const std::lock_guard<std::mutex> lock(madeMutex);
  madeThisRun().insert(id);
}

bool remembered(const Identity& id) {
  const std::lock_guard<std::mutex> lock(madeMutex);
  return madeThisRun().count(id) != 0;
}

// Gone: where the file system keeps no time of making, its number may come
// back for something else.
void forget(const Identity& id) {
  const std::lock_guard<std::mutex> lock(madeMutex);
  madeThisRun().erase(id);
}

}  // namespace

namespace removal {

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

int removeTreeAt(int parent, const std::string& name, int deepest) {
  if (deepest < 0)
    return kTooDeep;
  const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return errno;
  std::vector<std::string> names;
  int error = namesIn(fd, names) ? 0 : (errno ? errno : EIO);
  for (const std::string& inside : names) {
    struct stat st {};
    int e = 0;
    if (::fstatat(fd, inside.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      e = errno == ENOENT ? 0 : errno;
    else if (S_ISDIR(st.st_mode))
      e = removeTreeAt(fd, inside, deepest - 1);
    else if ((e = removeEntryAt(fd, inside)) == ENOENT)
      e = 0;
    if (e && !error)
      error = e;
  }
  Identity id;
  const bool known = identityAt(fd, "", id);
  ::close(fd);
  if (error)
    return error;
  if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0)
    return errno;
  if (known)
    forget(id);
  return 0;
}

}  // namespace removal

namespace {

// Folders a disc or a mount holds nest deep; deeper than this is no tree the
// program made.
constexpr int kDeepestTree = 255;

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

std::string markText(const Identity& folder) {
  return "keln made this folder " + std::to_string(folder.ino) + " " +
         std::to_string(folder.bornSeconds) + "." + std::to_string(folder.bornNanoseconds) + "\n";
}

// Whether the open folder `fd` (of status `st`) holds the mark of a
// Made::Lasting folder that names this very folder, and both are the
// user's.
bool marked(int fd, const struct stat& st) {
  if (st.st_uid != ::geteuid())
    return false;
  const Descriptor mark(
      ::openat(fd, kMadeMark, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat ms {};
  if (mark.get() < 0 || ::fstat(mark.get(), &ms) != 0 || !S_ISREG(ms.st_mode) ||
      ms.st_uid != ::geteuid() || ms.st_size > 128)
    return false;
  char text[129] = {};
  const ssize_t n = ::read(mark.get(), text, sizeof text - 1);
  Identity id;
  return n > 0 && identityAt(fd, "", id) &&
         std::string(text, static_cast<std::size_t>(n)) == markText(id);
}

bool madeFolderAt(int fd, const struct stat& st) {
  Identity id;
  return (identityAt(fd, "", id) && remembered(id)) || marked(fd, st);
}

// Whether a folder above `folder` was noted made in this run (the engine's
// state folder, whose folders are the engine's own).
bool madeAbove(const fs::path& folder) {
  {
    const std::lock_guard<std::mutex> lock(madeMutex);
    if (madeThisRun().empty())
      return false;
  }
  std::error_code ec;
  const fs::path whole = fs::absolute(folder, ec).lexically_normal();
  if (ec)
    return false;
  for (fs::path p = whole.parent_path(); !p.empty(); p = p.parent_path()) {
    Identity id;
    if (identityAt(AT_FDCWD, p.c_str(), id) && remembered(id))
      return true;
    if (p == p.root_path())
      break;
  }
  return false;
}

Removal refused(const fs::path& path, int error, const std::string& reason) {
  return Removal(Removal::Outcome::Refused, error, path.string() + " was not removed: " + reason);
}

Removal failed(const fs::path& path, int error) {
  return Removal(Removal::Outcome::Failed, error,
                 path.string() + " was not removed: " + std::strerror(error));
}

enum class Want { File, Folder };

Removal removeAt(const fs::path& trusted, const fs::path& beneath, Want want) {
  const fs::path whole = trusted / beneath;
  std::vector<std::string> parts;
  for (const fs::path& part : beneath) {
    const std::string p = part.string();
    if (p.empty() || p == ".")
      continue;
    if (beneath.is_absolute() || p == "..")
      return refused(whole, EINVAL, "it does not lie beneath " + trusted.string());
    parts.push_back(p);
  }
  if (parts.empty())
    return refused(whole, EINVAL, "it names no file beneath " + trusted.string());
  const std::string last = parts.back();
  parts.pop_back();

  // The folder the caller trusts is reached as the system resolves it.
  Descriptor folder(
      ::open(trusted.empty() ? "." : trusted.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0)
    return errno == ENOENT ? Removal() : failed(whole, errno);
  struct stat st {};
  bool madeOnTheWay =
      (::fstat(folder.get(), &st) == 0 && madeFolderAt(folder.get(), st)) || madeAbove(trusted);
  fs::path reached = trusted;
  for (const std::string& part : parts) {
    reached /= part;
    const int next =
        ::openat(folder.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      const int error = errno;
      if (::fstatat(folder.get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISLNK(st.st_mode))
        return refused(whole, ELOOP,
                       reached.string() + " on its way is a link, which is never followed");
      if (error == ENOENT || error == ENOTDIR)
        return Removal();
      return failed(whole, error);
    }
    folder.reset(next);
    if (!madeOnTheWay && ::fstat(folder.get(), &st) == 0)
      madeOnTheWay = madeFolderAt(folder.get(), st);
  }

  if (::fstatat(folder.get(), last.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? Removal() : failed(whole, errno);
  int error = 0;
  if (S_ISLNK(st.st_mode)) {
    Identity id;
    if (!madeOnTheWay && (!identityAt(folder.get(), last.c_str(), id) || !remembered(id)))
      return refused(whole, ELOOP,
                     "it is a link the program did not make; neither it nor what it points to "
                     "is touched");
    error = removal::removeEntryAt(folder.get(), last);
  } else if (S_ISDIR(st.st_mode)) {
    if (want == Want::File)
      return refused(whole, EISDIR, "it is a folder, not a file");
    Descriptor inside(
        ::openat(folder.get(), last.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat is {};
    if (inside.get() < 0 || ::fstat(inside.get(), &is) != 0)
      return errno == ENOENT ? Removal() : failed(whole, errno);
    if (!madeOnTheWay && !madeFolderAt(inside.get(), is))
      return refused(whole, EPERM, "it is a folder the program did not make");
    inside.reset();
    error = removal::removeTreeAt(folder.get(), last, kDeepestTree);
    if (error == removal::kTooDeep)
      return Removal(Removal::Outcome::Failed, ELOOP,
                     whole.string() + " was not removed: it holds folders nested deeper than " +
                         std::to_string(kDeepestTree));
  } else {
    if (want == Want::Folder)
      return refused(whole, ENOTDIR, "it is not a folder");
    error = removal::removeEntryAt(folder.get(), last);
  }
  if (error == ENOENT)
    return Removal();
  if (error)
    return failed(whole, error);
  return Removal(Removal::Outcome::Removed, 0, std::string());
}

}  // namespace

Removal removeFile(const fs::path& trusted, const fs::path& beneath) {
  return removeAt(trusted, beneath, Want::File);
}

Removal removeFile(const fs::path& path) {
  return removeAt(path.parent_path(), path.filename(), Want::File);
}

Removal removeFolder(const fs::path& trusted, const fs::path& beneath) {
  return removeAt(trusted, beneath, Want::Folder);
}

Removal removeFolder(const fs::path& path) {
  const fs::path p = path.has_filename() ? path : path.parent_path();
  return removeAt(p.parent_path(), p.filename(), Want::Folder);
}

bool makeFolder(const fs::path& path, Made made, std::string& why, mode_t mode) {
  if (::mkdir(path.c_str(), mode) != 0) {
    why = path.string() + ": the folder cannot be made: " + std::strerror(errno);
    return false;
  }
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  Identity id;
  if (fd.get() < 0 || !identityAt(fd.get(), "", id)) {
    why = path.string() + ": the folder just made cannot be opened: " + std::strerror(errno);
    return false;
  }
  remember(id);
  if (made == Made::Lasting) {
    const std::string text = markText(id);
    const Descriptor mark(
        ::openat(fd.get(), kMadeMark, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (mark.get() < 0 ||
        ::write(mark.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      why = path.string() +
            ": the folder cannot be marked as the program's: " + std::strerror(errno ? errno : EIO);
      return false;
    }
  }
  return true;
}

bool makeFolders(const fs::path& path, Made made, std::string& why, mode_t mode) {
  fs::path so_far;
  for (const fs::path& part : path) {
    so_far /= part;
    struct stat st {};
    if (::stat(so_far.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode))
        continue;
      why = so_far.string() + ": the folder cannot be made: it is a file";
      return false;
    }
    if (!makeFolder(so_far, made, why, mode))
      return false;
  }
  return true;
}

void noteMade(const fs::path& path) {
  Identity id;
  if (!path.empty() && identityAt(AT_FDCWD, path.c_str(), id))
    remember(id);
}

bool madeFolder(const fs::path& path) {
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  return fd.get() >= 0 && ::fstat(fd.get(), &st) == 0 && madeFolderAt(fd.get(), st);
}

}  // namespace keln
