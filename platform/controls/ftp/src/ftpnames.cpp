/*
 * Validation of names and text before they go to the server, grouping of the proxy statuses, and a
 * SIZE reply read from its text: IsSafeFtpName builds on IsSafeFtpText.
 */
#include <controls/ftp/ftpconnection.h>

#include <cerrno>
#include <cstdlib>

namespace keln::controls {

bool IsSafeFtpText(const std::string& text) {
  // The length 3 puts the NUL into the set; the literal alone would end before it.
  return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

bool IsSafeFtpName(const std::string& name) {
  if (name.empty() || !IsSafeFtpText(name))
    return false;
  // Some servers take a backslash for a separator too.
  size_t start = 0;
  for (;;) {
    const size_t end = name.find_first_of("/\\", start);
    // Each segment between separators is compared whole with "..": "a/..b" passes, "a/../b" and
    // "..\b" fail, and an empty segment as in "a//b" passes.
    if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0)
      return false;
    if (end == std::string::npos)
      return true;
    start = end + 1;
  }
}

bool IsFtpProxyStatus(FtpStatus status) {
  switch (status) {
    case FtpStatus::ProxyUnreachable:
    case FtpStatus::ProxyLoginRefused:
    case FtpStatus::ProxyNotAllowed:
    case FtpStatus::ProxyTargetUnreachable:
    case FtpStatus::ProxyTargetRefused:
    case FtpStatus::ProxyFailed:
    case FtpStatus::ProxyBadReply:
      return true;
    default:
      return false;
  }
}

std::string FtpProxy::Address() const {
  return host + ":" + std::to_string(port);
}

bool ParseFtpSizeReply(const std::string& reply, uint64_t& size) {
  if (reply.size() < 5 || reply.compare(0, 4, "213 ") != 0)
    return false;
  const char* digits = reply.c_str() + 4;
  // A digit first, since strtoull also takes leading blanks or a sign; after the number only
  // spaces, CR and LF may follow, so "213 5000000000\r\n" gives 5000000000.
  if (*digits < '0' || *digits > '9')
    return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(digits, &end, 10);
  if (errno == ERANGE)
    return false;
  while (*end == ' ' || *end == '\r' || *end == '\n')
    ++end;
  if (*end != '\0')
    return false;
  size = value;
  return true;
}

}  // namespace keln::controls
