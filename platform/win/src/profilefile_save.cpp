// Saving a profile: temporary file beside it, flush, rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <win/profilefile.h>

#include <cerrno>
#include <cstring>

namespace keln::win {
namespace {

bool writeAll(int fd, const std::string& data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable; a failure here does not undo the save.
void syncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string ProfileFile::serialise() const {
  std::string out;
  if (m_hadBom) out = "\xEF\xBB\xBF";
  for (const auto& s : m_sections) {
    if (s.hasHeader) out += s.header + "\n";
    for (const auto& line : s.lines) out += line.raw + "\n";
  }
  return out;
}

bool ProfileFile::save() {
  if (!m_readable)
    return fail(ProfileError::WriteFailed,
                "Not saving " + m_path.string() + ": the file could not be read when loaded");

  std::filesystem::path folder = m_path.parent_path();
  if (folder.empty()) folder = ".";
  std::string tmp = (folder / ("." + m_path.filename().string() + ".XXXXXX")).string();
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0)
    return fail(ProfileError::WriteFailed, "Cannot create a temporary file beside " +
                                               m_path.string() + ": " + std::strerror(errno));

  auto abandon = [&](const std::string& what) {
    int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    return fail(ProfileError::WriteFailed,
                what + " " + m_path.string() + (err ? std::string(": ") + std::strerror(err) : ""));
  };

  struct stat st;
  mode_t mode = (::stat(m_path.c_str(), &st) == 0) ? (st.st_mode & 07777) : 0600;
  errno = 0;
  if (::fchmod(fd, mode) != 0 || !writeAll(fd, serialise()) || ::fsync(fd) != 0)
    return abandon("Cannot write the new contents of");
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return abandon("Cannot write the new contents of");

  errno = 0;
  if (m_beforeRename && !m_beforeRename()) return abandon("Save interrupted before replacing");
  if (::rename(tmp.c_str(), m_path.c_str()) != 0) return abandon("Cannot replace");
  syncFolder(folder);
  return true;
}

}  // namespace keln::win
