#include <audio/importplaylist.h>

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <audio/playlisttext.h>

namespace audio {
namespace {

bool HasExtension(const std::string& path, const char* extension) {
  std::string name = std::filesystem::path(path).filename().string();
  size_t dot = name.rfind('.');
  return dot != std::string::npos && strcasecmp(name.c_str() + dot + 1, extension) == 0;
}

// A regular file that opens for reading; a folder never names a track.
bool IsReadableFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return false;
  struct stat st {};
  bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return regular;
}

bool IsIdentifierChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

bool CImportPlayList::ReadPlayList(const std::string& path, std::vector<std::string>& list) {
  if (HasExtension(path, "M3U"))
    return ReadM3U(path, list);
  if (HasExtension(path, "ASX"))
    return ReadASX(path, list);
  return false;
}

bool CImportPlayList::ReadM3U(const std::string& path, std::vector<std::string>& list) {
  if (!IsReadableFile(path))
    return false;
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
