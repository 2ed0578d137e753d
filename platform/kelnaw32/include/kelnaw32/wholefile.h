#pragma once
// Reading a small file the user named, whole: a batch of engine command
// lines, which the engine runs and the program looks into first. One rule
// for both, so that what one reads the other reads too. Header only (target
// kelnaw32_headers).
//
// Only a regular file is read, and that is decided by stat before anything
// opens it: a folder's stream fails part-way, the open of a FIFO waits for a
// writer for ever, and a device such as /dev/zero streams without end. The
// open made for the reading does not wait either, should a FIFO take the
// file's place after the look. A file is read up to the limit and one byte
// more, so a file that holds more than its size says (the kernel's files of
// size 0) is refused as too large too, never read without end.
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

// Reads the regular file `file` of at most `limit` bytes into `bytes`. On
// failure `bytes` is empty and `why` says in words what the file is or what
// failed, to follow its name ("job.kbf: is a folder, not a file").
[[nodiscard]] inline bool readWholeFile(const std::filesystem::path& file, std::uintmax_t limit,
                                        std::string& bytes, std::string& why) {
  bytes.clear();
  const auto failed = [&](std::string reason) {
    bytes.clear();
    why = std::move(reason);
    return false;
  };
  const auto tooLarge = [&] {
    return failed("is larger than " + (limit % (1u << 20) == 0
                                           ? std::to_string(limit >> 20) + " MiB"
                                           : std::to_string(limit) + " bytes"));
  };
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0)
    return failed(std::string("cannot be read: ") + std::strerror(errno));
  if (S_ISDIR(st.st_mode))
    return failed("is a folder, not a file");
  if (!S_ISREG(st.st_mode))
    return failed("is not a regular file");
  if (static_cast<std::uintmax_t>(st.st_size) > limit)
    return tooLarge();
  int fd;
  do {
    fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0)
    return failed(std::string("cannot be read: ") + std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    return failed("is not a regular file");
  char piece[64 * 1024];
  while (bytes.size() <= limit) {
    const std::uintmax_t room = limit + 1 - bytes.size();
    const ssize_t n = ::read(fd, piece, room < sizeof piece ? room : sizeof piece);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return failed(std::string("cannot be read: ") + std::strerror(errno));
    if (n == 0)
      return true;
    bytes.append(piece, static_cast<std::size_t>(n));
  }
  return tooLarge();
}

}  // namespace keln
