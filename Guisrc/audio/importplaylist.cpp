#include <audio/importplaylist.h>
#include <kelnaw32/wholefile.h>

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <audio/playlisttext.h>

namespace audio {
namespace {

bool HasExtension(const std::string& path, const char* extension) {
  std::string name = std::filesystem::path(path).filename().string();
  size_t dot = name.rfind('.');
  return dot != std::string::npos && strcasecmp(name.c_str() + dot + 1, extension) == 0;
}

// Opens `path` for reading only when stat shows a regular file: opening a
// device has effects of its own (a tape unit rewinds when it is closed), a
// FIFO may wait for a writer, and a folder never names a track. The file
// opened must be the one stat saw. -1 with errno set when it is not.
int openRegularFile(const std::string& path) {
  struct stat seen {};
  if (::stat(path.c_str(), &seen) != 0)
    return -1;
  if (!S_ISREG(seen.st_mode)) {
    errno = S_ISDIR(seen.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return -1;
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != seen.st_dev ||
      opened.st_ino != seen.st_ino) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

bool IsReadableFile(const std::string& path) {
  const int fd = openRegularFile(path);
  if (fd < 0)
    return false;
  ::close(fd);
  return true;
}

// The whole of a playlist, read by the rule of every file read whole: a
// regular file, of a text's size.
bool ReadRegularFile(const std::string& path, std::string& text, std::string* why) {
  const keln::WholeRead read =
      keln::readWholeFile(path, keln::kMaxTextBytes, text, keln::FileLinks::Follow);
  // The system's words for a file that is missing or not readable; what
  // stands there for one that is no list.
  if (!read && why)
    *why = read.error ? std::strerror(read.error) : "it " + read.why;
  return read.read();
}

bool IsIdentifierChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

bool CImportPlayList::ReadPlayList(const std::string& path, std::vector<std::string>& list,
                                   std::string* why) {
  if (HasExtension(path, "M3U"))
    return ReadM3U(path, list, why);
  if (HasExtension(path, "ASX"))
    return ReadASX(path, list);
  return false;
}

bool CImportPlayList::ReadM3U(const std::string& path, std::vector<std::string>& list,
                              std::string* why) {
  std::string text;
  if (!ReadRegularFile(path, text, why))
    return false;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code ec;
  const std::filesystem::path current = std::filesystem::current_path(ec);
  for (const std::string& name : PlaylistEntries(text)) {
    // The name as it stands first (a relative one from the current
    // folder), then from the playlist's folder. The list holds full paths,
    // so a later change of the current folder cannot move an entry.
    if (IsReadableFile(name)) {
      list.push_back(name.front() == '/' || ec ? name : (current / name).string());
      continue;
    }
    if (name.front() == '/')
      continue;
    std::string candidate = (folder / name).string();
    if (IsReadableFile(candidate))
      list.push_back(std::move(candidate));
  }
  return true;
}

bool CImportPlayList::ReadASX(const std::string&, std::vector<std::string>&) {
  return false;
}

std::string MakeIdentifier(std::string_view text, bool blanksToUnderscore, size_t maxChars) {
  std::string out;
  for (char c : text) {
    if (maxChars != 0 && out.size() >= maxChars)
      break;
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (c == ' ' && blanksToUnderscore)
      c = '_';
    if (IsIdentifierChar(c))
      out.push_back(c);
  }
  return out;
}

bool IsIdentifier(std::string_view text) {
  if (text.empty())
    return false;
  for (char c : text)
    if (!IsIdentifierChar(c))
      return false;
  return true;
}

}  // namespace audio
