#pragma once
// The one reader of the files the program reads whole: the engine's world
// file, the settings and profiles, notes, stamps and locks of its own state,
// lists, CUE sheets and batch files. Header only (target kelnaw32_headers),
// so that every layer reads by the same rule.
//
// Only a regular file is read. The open never waits (O_NONBLOCK: the open of
// a FIFO would wait for a writer for ever) and what was opened is looked at
// with fstat before a byte is read, so a FIFO, a device such as /dev/zero
// (which streams without end), a socket or a folder put at the name is
// refused in words, even one swapped in after an earlier look. A file of the
// program's own is opened without following a link at its name. A file is
// read up to the limit and one byte more, so a file that holds more than its
// size says (the kernel's files of size 0) is refused as too large too,
// never read without end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace keln {

// The largest batch file the engine runs.
inline constexpr std::uintmax_t kMaxBatchBytes = 16u << 20;
// The largest text read whole where its kind sets no tighter limit: the
// program's settings and FTP profiles, the desktop's and the system's lists
// (folders, programs, mounts), the help source and the tree's headers.
inline constexpr std::uintmax_t kMaxTextBytes = 16u << 20;

// How the last part of a file's name is taken.
enum class FileLinks {
  Follow,  // a file the user named: a link there is the user's choice
  Refuse,  // a file of the program's own: a link at its name is refused, never followed
};

// What stands at a name that is no regular file, in words to follow the
// name ("is a FIFO, not a file"); empty for a regular file.
inline std::string notAFileText(mode_t mode) {
  if (S_ISREG(mode))
    return {};
  if (S_ISDIR(mode))
    return "is a folder, not a file";
  if (S_ISFIFO(mode))
    return "is a FIFO (a named pipe), not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode))
    return "is a device, not a file";
  if (S_ISSOCK(mode))
    return "is a socket, not a file";
  if (S_ISLNK(mode))
    return "is a link, which is not followed here";
  return "is not a regular file";
}

// What a whole read came to.
struct [[nodiscard]] WholeRead {
  enum class Outcome {
    Read,        // the bytes are the file's
    Missing,     // nothing has the name
    NotAFile,    // a folder, FIFO, device, socket, or a link refused
    TooLarge,    // more than the limit
    Unreadable,  // no permission, or the system failed
  };
  Outcome outcome = Outcome::Read;
  // The errno behind Missing and Unreadable; 0 otherwise.
  int error = 0;
  // In words, to follow the file's name ("is larger than 16 MiB"); empty
  // when read.
  std::string why;

  [[nodiscard]] bool read() const { return outcome == Outcome::Read; }
  explicit operator bool() const { return read(); }
};

namespace wholefile {

[[nodiscard]] inline WholeRead failure(WholeRead::Outcome outcome, int error, std::string why) {
  return {outcome, error, std::move(why)};
}

[[nodiscard]] inline WholeRead systemFailure(int error) {
  return failure(error == ENOENT || error == ENOTDIR ? WholeRead::Outcome::Missing
                                                     : WholeRead::Outcome::Unreadable,
                 error, std::string("cannot be read: ") + std::strerror(error));
}

inline std::string limitText(std::uintmax_t limit) {
  return "is larger than " + (limit % (1u << 20) == 0 ? std::to_string(limit >> 20) + " MiB"
                                                      : std::to_string(limit) + " bytes");
}

// Reads the regular file open as `fd` from its start into `bytes`: all of
// it up to `limit` bytes when `whole` (TooLarge past that), else its first
// `limit` bytes at most.
[[nodiscard]] inline WholeRead readOpen(int fd, std::uintmax_t limit, bool whole,
                                        std::string& bytes) {
  bytes.clear();
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    return systemFailure(errno);
  if (!S_ISREG(st.st_mode))
    return failure(WholeRead::Outcome::NotAFile, 0, notAFileText(st.st_mode));
  if (whole && static_cast<std::uintmax_t>(st.st_size) > limit)
    return failure(WholeRead::Outcome::TooLarge, 0, limitText(limit));
  // One byte past the limit tells a file that holds more than its size says.
  const std::uintmax_t most = whole ? limit + 1 : limit;
  bytes.reserve(
      static_cast<std::size_t>(static_cast<std::uintmax_t>(st.st_size) < most ? st.st_size : most));
  char piece[64 * 1024];
  while (bytes.size() < most) {
    const std::uintmax_t room = most - bytes.size();
    const ssize_t n = ::pread(fd, piece, room < sizeof piece ? room : sizeof piece,
                              static_cast<off_t>(bytes.size()));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      const int e = errno;
      bytes.clear();
      return systemFailure(e);
    }
    if (n == 0)
      return {};
    bytes.append(piece, static_cast<std::size_t>(n));
  }
  if (!whole)
    return {};
  bytes.clear();
  return failure(WholeRead::Outcome::TooLarge, 0, limitText(limit));
}

// Reads `name` in `folder` (AT_FDCWD for a path). What stands there is
// looked at before anything opens it (opening a device may act on it, a
// tape's rewinds), then again on what was opened.
[[nodiscard]] inline WholeRead readAt(int folder, const char* name, FileLinks links,
                                      std::uintmax_t limit, bool whole, std::string& bytes) {
  bytes.clear();
  const int look = links == FileLinks::Refuse ? AT_SYMLINK_NOFOLLOW : 0;
  struct stat st {};
  if (::fstatat(folder, name, &st, look) != 0)
    return systemFailure(errno);
  if (!S_ISREG(st.st_mode))
    return failure(WholeRead::Outcome::NotAFile, 0, notAFileText(st.st_mode));
  int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  if (links == FileLinks::Refuse)
    flags |= O_NOFOLLOW;
  int fd;
  do {
    fd = ::openat(folder, name, flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // A link put at the name after the look.
    if (errno == ELOOP && links == FileLinks::Refuse)
      return failure(WholeRead::Outcome::NotAFile, 0, notAFileText(S_IFLNK));
    return systemFailure(errno);
  }
  WholeRead read = readOpen(fd, limit, whole, bytes);
  ::close(fd);
  return read;
}

}  // namespace wholefile

// Reads the file open as `fd` whole into `bytes`, from its start whatever
// the descriptor's offset: a regular file of at most `limit` bytes. The
// descriptor stays the caller's.
[[nodiscard]] inline WholeRead readWholeDescriptor(int fd, std::uintmax_t limit,
                                                   std::string& bytes) {
  return wholefile::readOpen(fd, limit, true, bytes);
}

// Reads `name` (one part of a path) in the folder open as `folder` whole:
// a file of the program's own, so a link at the name is refused.
[[nodiscard]] inline WholeRead readWholeFileAt(int folder, const std::string& name,
                                               std::uintmax_t limit, std::string& bytes) {
  return wholefile::readAt(folder, name.c_str(), FileLinks::Refuse, limit, true, bytes);
}

// Reads the file `file` whole; `links` says how a link at its name is taken.
[[nodiscard]] inline WholeRead readWholeFile(const std::filesystem::path& file,
                                             std::uintmax_t limit, std::string& bytes,
                                             FileLinks links) {
  return wholefile::readAt(AT_FDCWD, file.c_str(), links, limit, true, bytes);
}

// Reads the first `most` bytes of the file `file` (all of a shorter one), by
// the same rule: for a file whose head alone says what it is.
[[nodiscard]] inline WholeRead readFileStart(const std::filesystem::path& file, std::uintmax_t most,
                                             std::string& bytes, FileLinks links) {
  return wholefile::readAt(AT_FDCWD, file.c_str(), links, most, false, bytes);
}

// The same for a file the user named, with the failure in `why` alone: on
// failure `bytes` is empty and `why` says in words what the file is or what
// failed, to follow its name ("job.kbf: is a folder, not a file").
[[nodiscard]] inline bool readWholeFile(const std::filesystem::path& file, std::uintmax_t limit,
                                        std::string& bytes, std::string& why) {
  WholeRead read = readWholeFile(file, limit, bytes, FileLinks::Follow);
  why = std::move(read.why);
  return read.read();
}

}  // namespace keln
