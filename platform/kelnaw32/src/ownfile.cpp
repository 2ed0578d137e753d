// The writer of the program's own files, over openat(2).
#include <kelnaw32/ownfile.h>

#include "ownopen.h"

#include <kelnaw32/remover.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace keln {

namespace fs = std::filesystem;

namespace own {

int openAt(int folder, const char* name, OwnOpen how, mode_t mode) {
  // O_NONBLOCK keeps the open of a FIFO from waiting; O_NOFOLLOW refuses a
  // link at the name, O_NOCTTY a terminal's taking the process.
  int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (how == OwnOpen::Kept)
    flags |= O_CREAT;
  else if (how == OwnOpen::New)
    flags |= O_CREAT | O_EXCL;
  int fd;
  do {
    fd = ::openat(folder, name, flags, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0)
    return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = e;
    return -1;
  }
  // Reads and writes of a regular file never wait on the flag; it goes all
  // the same, so the file behaves as any other.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int makeUnique(const fs::path& folder, std::string_view prefix, std::string_view suffix,
               fs::path& made, mode_t mode, const std::function<void(const fs::path&)>& before,
               const std::function<void()>& after) {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::string name(prefix);
    for (int i = 0; i < 6; ++i)
      name += kLetters[random() % kLetters.size()];
    name += suffix;
    const fs::path path = folder / name;
    before(path);
    const int fd = openAt(AT_FDCWD, path.c_str(), OwnOpen::New, mode);
    if (fd >= 0) {
      made = path;
      return fd;
    }
    const int e = errno;
    after();
    if (e != EEXIST) {
      errno = e;
      return -1;
    }
  }
  errno = EEXIST;
  return -1;
}

}  // namespace own

int openOwnFile(const TreeFolder& folder, const std::string& name, OwnOpen how, mode_t mode) {
  if (!folder.isOpen()) {
    errno = EBADF;
    return -1;
  }
  if (!TreeFolder::isOnePart(name)) {
    errno = EINVAL;
    return -1;
  }
  return own::openAt(folder.fd(), name.c_str(), how, mode);
}

int openOwnFile(const fs::path& file, OwnOpen how, mode_t mode) {
  if (!file.has_filename()) {
    errno = EINVAL;
    return -1;
  }
  return own::openAt(AT_FDCWD, file.c_str(), how, mode);
}

int makeOwnFile(const fs::path& folder, std::string_view prefix, std::string_view suffix,
                fs::path& made, mode_t mode) {
  return own::makeUnique(
      folder, prefix, suffix, made, mode, [](const fs::path&) {}, [] {});
}

int makeOwnNamelessFile(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0)
    return fd;
  fs::path made;
  fd = makeOwnFile(folder, "keln-nameless-", "", made, 0600);
  // A name that cannot be taken away leaves an empty file of ours in the
  // folder; the file works the same.
  if (fd >= 0)
    (void)keln::removeFile(made);
  return fd;
}

bool openOwnFolder(const fs::path& root, const fs::path& beneath, bool make, TreeFolder& out) {
  TreeFolder at;
  if (!at.open(root))
    return false;
  if (beneath.is_absolute()) {
    errno = EINVAL;
    return false;
  }
  for (const fs::path& part : beneath) {
    const std::string name = part.string();
    if (name.empty() || name == ".")
      continue;
    TreeFolder inner;
    if (!at.enter(name, make, inner))
      return false;
    at = std::move(inner);
  }
  out = std::move(at);
  return true;
}

std::string ownFileFailure(int error) {
  switch (error) {
    case ELOOP:
      return "it is a link, which the program never writes through";
    case EISDIR:
      return "it is a folder, not a file";
    case EINVAL:
      return "it is not a plain file (a FIFO, a device or a socket)";
    default:
      return std::strerror(error);
  }
}

}  // namespace keln
