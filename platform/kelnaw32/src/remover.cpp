// The remover over POSIX: every step beneath the trusted folder on
// descriptors, so no link is ever followed and no mount point crossed, and
// what was checked is what is acted on.
#include <kelnaw32/remover.h>

#include <kelnaw32/treefolder.h>

#include "mademark.h"
#include "removeat.h"
#include "removewalk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace keln {

namespace fs = std::filesystem;

namespace removal {

Removal refused(const fs::path& path, int error, const std::string& reason) {
  return Removal(Removal::Outcome::Refused, error, path.string() + " was not removed: " + reason);
}

Removal failed(const fs::path& path, int error) {
  return Removal(Removal::Outcome::Failed, error,
                 path.string() + " was not removed: " + std::strerror(error));
}

bool Stop::missing() const {
  return error == ENOENT || error == ENOTDIR;
}

std::string Stop::said() const {
  switch (error) {
    case ELOOP:
      return at.string() + " is a link, which is never followed";
    case EXDEV:
      return at.string() + " is a mount point, which is never crossed";
    case ENOTDIR:
      return at.string() + " is not a folder";
    case ENOENT:
      return at.string() + " is missing";
    default:
      return at.string() + ": " + std::strerror(error);
  }
}

Removal stoppedAt(const fs::path& whole, const Stop& stop) {
  if (stop.missing())
    return Removal();
  if (stop.error == ELOOP || stop.error == EXDEV)
    return refused(whole, stop.error, stop.said());
  return Removal(Removal::Outcome::Failed, stop.error,
                 whole.string() + " was not removed: " + stop.said());
}

std::optional<Removal> partsBeneath(const fs::path& trusted, const fs::path& beneath,
                                    std::vector<std::string>& parts) {
  const fs::path whole = trusted / beneath;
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
  return std::nullopt;
}

bool madeWhole(int fd) {
  Identity id;
  if (identityAt(fd, "", id) && remembered(id))
    return true;
  Mark mark;
  return readMark(fd, mark) && !mark.owner;
}

namespace {

// The folder this run noted as the program's that `trusted` lies in, or
// is, opened into `root` (its own last part not followed); `below` gets the
// parts from it down to `trusted`. False when there is none.
bool notedRoot(const fs::path& trusted, Descriptor& root, fs::path& rootPath,
               std::vector<std::string>& below) {
  if (!rememberedAny())
    return false;
  std::error_code ec;
  fs::path p = fs::absolute(trusted.empty() ? fs::path(".") : trusted, ec).lexically_normal();
  if (ec)
    return false;
  if (!p.has_filename() && p.has_relative_path())
    p = p.parent_path();
  std::vector<std::string> up;
  for (;;) {
    Descriptor fd(::open(p.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    Identity id;
    if (fd.get() >= 0 && identityAt(fd.get(), "", id) && remembered(id)) {
      root.reset(fd.release());
      rootPath = p;
      below.assign(up.rbegin(), up.rend());
      return true;
    }
    if (!p.has_relative_path())
      return false;
    up.push_back(p.filename().string());
    p = p.parent_path();
  }
}

// The errno of a failed open of `name` in `folder`, a link said as ELOOP.
int openError(int folder, const char* name) {
  const int error = errno;
  struct stat st {};
  return (error == ENOTDIR || error == ELOOP) &&
                 ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)
             ? ELOOP
             : error;
}

}  // namespace

std::optional<Stop> reach(const fs::path& trusted, const std::vector<std::string>& parts, bool make,
                          Descriptor& folder, bool& made) {
  std::vector<std::string> way;
  fs::path at;
  made = notedRoot(trusted, folder, at, way);
  if (!made) {
    at = trusted.empty() ? fs::path(".") : trusted;
    folder.reset(openCallersFolder(at.c_str()));
    if (folder.get() < 0)
      return Stop{openError(AT_FDCWD, at.c_str()), at};
    made = madeWhole(folder.get());
  }
  way.insert(way.end(), parts.begin(), parts.end());
  for (const std::string& part : way) {
    at /= part;
    int next = openFolderAt(folder.get(), part);
    if (next < 0 && errno == ENOENT && make) {
      if (::mkdirat(folder.get(), part.c_str(), 0777) != 0 && errno != EEXIST)
        return Stop{errno, at};
      next = openFolderAt(folder.get(), part);
    }
    if (next < 0)
      return Stop{errno, at};
    folder.reset(next);
    if (!made)
      made = madeWhole(folder.get());
  }
  return std::nullopt;
}

bool makeFolderAt(const fs::path& path, mode_t mode, bool thisRun, bool marked,
                  const std::string& owner, std::string& why) {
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
  if (thisRun)
    remember(id);
  if (const int error = marked ? makeMark(fd.get(), markText(id, owner)) : 0) {
    why = path.string() + ": the folder cannot be marked as the program's: " + std::strerror(error);
    return false;
  }
  return true;
}

std::optional<Removal> reachHolder(const fs::path& trusted, const fs::path& beneath,
                                   Descriptor& folder, std::string& last, bool& made) {
  std::vector<std::string> parts;
  if (auto refusal = partsBeneath(trusted, beneath, parts))
    return refusal;
  last = parts.back();
  parts.pop_back();
  if (auto stop = reach(trusted, parts, false, folder, made))
    return stoppedAt(trusted / beneath, *stop);
  return std::nullopt;
}

}  // namespace removal

namespace {

using removal::Descriptor;

// Folders a disc or a mount holds nest deep; deeper than this is no tree the
// program made.
constexpr int kDeepestTree = 255;

// The answer about `whole`, not `done` ("removed", "emptied") as its tree
// stopped with `error` at `stopped` inside it (relative; empty for the
// folder itself).
Removal treeStopped(const fs::path& whole, const char* done, int error,
                    const std::string& stopped) {
  const fs::path inside = stopped.empty() ? whole : whole / stopped;
  const std::string lead = whole.string() + " was not " + done + ": ";
  switch (error) {
    case removal::kTooDeep:
      return Removal(Removal::Outcome::Failed, ELOOP,
                     lead + "it holds folders nested deeper than " + std::to_string(kDeepestTree));
    case removal::kReplaced:
      return Removal(Removal::Outcome::Refused, EEXIST,
                     lead + "another folder took the name of " + inside.string() +
                         " while it was emptied, and is left as it is");
    case EXDEV:
      return Removal(Removal::Outcome::Refused, EXDEV,
                     lead + inside.string() +
                         " is a mount point, which is never crossed: it stays, with what is "
                         "mounted there");
    default:
      return Removal(Removal::Outcome::Failed, error,
                     lead + inside.string() + ": " + std::strerror(error));
  }
}

enum class Want { File, Folder };

Removal removeAt(const fs::path& trusted, const fs::path& beneath, Want want) {
  const fs::path whole = trusted / beneath;
  Descriptor folder;
  std::string last;
  bool madeOnTheWay = false;
  if (auto answer = removal::reachHolder(trusted, beneath, folder, last, madeOnTheWay))
    return *answer;

  struct stat st {};
  if (::fstatat(folder.get(), last.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? Removal() : removal::failed(whole, errno);
  int error = 0;
  if (S_ISLNK(st.st_mode)) {
    removal::Identity id;
    if (!madeOnTheWay &&
        (!removal::identityAt(folder.get(), last.c_str(), id) || !removal::remembered(id)))
      return removal::refused(
          whole, ELOOP,
          "it is a link the program did not make; neither it nor what it points to is touched");
    error = removal::removeEntryAt(folder.get(), last);
  } else if (S_ISDIR(st.st_mode)) {
    if (want == Want::File)
      return removal::refused(whole, EISDIR, "it is a folder, not a file");
    // The folder checked here is the one emptied, through this descriptor.
    const Descriptor inside(removal::openFolderAt(folder.get(), last));
    if (inside.get() < 0)
      return removal::stoppedAt(whole, removal::Stop{errno, whole});
    if (!madeOnTheWay && !removal::madeWhole(inside.get()))
      return removal::refused(whole, EPERM, "it is a folder the program did not make");
    std::string stopped;
    error = removal::removeOpenTree(folder.get(), last, inside.get(), kDeepestTree, stopped);
    if (error && error != ENOENT)
      return treeStopped(whole, "removed", error, stopped);
  } else {
    if (want == Want::Folder)
      return removal::refused(whole, ENOTDIR, "it is not a folder");
    error = removal::removeEntryAt(folder.get(), last);
  }
  if (error == ENOENT)
    return Removal();
  if (error)
    return removal::failed(whole, error);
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

bool reachFolder(const fs::path& trusted, const fs::path& beneath, bool make, TreeFolder& folder,
                 std::string& why) {
  std::vector<std::string> parts;
  if (auto refusal = removal::partsBeneath(trusted, beneath, parts))
    return (why = refusal->why(), false);
  Descriptor fd;
  bool made = false;
  if (auto stop = removal::reach(trusted, parts, make, fd, made))
    return (why = stop->said(), false);
  if (!folder.adopt(fd.get(), trusted / beneath))
    return (why = (trusted / beneath).string() + ": " + std::strerror(errno), false);
  return true;
}

Removal emptyFolder(const fs::path& trusted, const fs::path& beneath, TreeFolder& emptied) {
  const fs::path whole = trusted / beneath;
  std::vector<std::string> parts;
  if (auto refusal = removal::partsBeneath(trusted, beneath, parts))
    return *refusal;
  Descriptor folder;
  bool made = false;
  if (auto stop = removal::reach(trusted, parts, true, folder, made))
    return Removal(stop->missing() ? Removal::Outcome::Failed : Removal::Outcome::Refused,
                   stop->error, whole.string() + " was not emptied: " + stop->said());
  if (!made)
    return Removal(Removal::Outcome::Refused, EPERM,
                   whole.string() + " was not emptied: it is a folder the program did not make");
  std::string stopped;
  if (const int error = removal::emptyOpenFolder(folder.get(), kDeepestTree, stopped))
    return treeStopped(whole, "emptied", error, stopped);
  if (!emptied.adopt(folder.get(), whole))
    return removal::failed(whole, errno);
  return Removal(Removal::Outcome::Removed, 0, std::string());
}

bool makeFolder(const fs::path& path, Made made, std::string& why, mode_t mode) {
  return removal::makeFolderAt(path, mode, true, made == Made::Lasting, "", why);
}

bool makeFolders(const fs::path& path, Made made, std::string& why, mode_t mode) {
  fs::path so_far;
  for (const fs::path& part : path) {
    so_far /= part;
    struct stat st {};
    if (::lstat(so_far.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode))
        continue;
      why = so_far.string() + ": the folder cannot be made: " +
            (S_ISLNK(st.st_mode) ? "it is a link, which is never followed" : "it is a file");
      return false;
    }
    if (!makeFolder(so_far, made, why, mode))
      return false;
  }
  return true;
}

void noteMade(const fs::path& path) {
  removal::Identity id;
  if (!path.empty() && removal::identityAt(AT_FDCWD, path.c_str(), id))
    removal::remember(id);
}

bool madeFolder(const fs::path& path) {
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  return fd.get() >= 0 && removal::madeWhole(fd.get());
}

}  // namespace keln
