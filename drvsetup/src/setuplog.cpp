#include <drvsetup/setuplog.h>
#include <fcntl.h>
#include <kelnaw32/ownfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace keln::drvsetup {

namespace {

void put16(std::string& out, uint32_t unit) {
  out.push_back(static_cast<char>(unit & 0xFF));
  out.push_back(static_cast<char>(unit >> 8));
}

// The code point at `text[*i]`, advancing *i; U+FFFD (one byte on) for a
// byte that starts no valid sequence.
uint32_t nextCodePoint(std::string_view text, size_t* i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(*i);
  size_t length = 0;
  uint32_t cp = 0, least = 0;
  if (lead < 0x80) {
    ++*i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, least = 0x10000;
  }
  if (length == 0 || *i + length > text.size()) {
    ++*i;
    return 0xFFFD;
  }
  for (size_t k = 1; k < length; ++k) {
    if ((byte(*i + k) & 0xC0) != 0x80) {
      ++*i;
      return 0xFFFD;
    }
    cp = cp << 6 | (byte(*i + k) & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++*i;
    return 0xFFFD;
  }
  *i += length;
  return cp;
}

}  // namespace

std::string utf16LittleEndian(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = nextCodePoint(text, &i);
    if (cp >= 0x10000) {
      put16(out, 0xD800 + ((cp - 0x10000) >> 10));
      put16(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      put16(out, cp);
    }
  }
  return out;
}

SetupLog::SetupLog(const std::filesystem::path& file) {
  // The installer runs as root and the log lies beside the program, in a
  // folder others may write to: a link put there, or a second name of
  // another file, would turn the emptying and the lines onto that file.
  // Only the log's own regular file is opened (the writer of the program's
  // own files refuses anything else), then emptied; a FIFO's open does not
  // wait.
  const int fd = keln::openOwnFile(file, keln::OwnOpen::Kept, 0644);
  if (fd < 0)
    return;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_nlink != 1 || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return;
  }
  m_fd = fd;
}

SetupLog::~SetupLog() {
  if (m_fd >= 0)
    ::close(m_fd);
}

void SetupLog::writeLine(std::string_view text) {
  if (m_fd < 0)
    return;
  const std::string bytes = utf16LittleEndian(text) + utf16LittleEndian("\r\n");
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(m_fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return;
    written += static_cast<size_t>(n);
  }
}

}  // namespace keln::drvsetup
