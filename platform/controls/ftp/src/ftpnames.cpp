#include <controls/ftp/ftpconnection.h>

#include <cerrno>
#include <cstdlib>

namespace keln::controls {

bool IsSafeFtpName(const std::string& name) {
  return !name.empty() && name.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

bool ParseFtpSizeReply(const std::string& reply, uint64_t& size) {
  if (reply.size() < 5 || reply.compare(0, 4, "213 ") != 0)
    return false;
  const char* digits = reply.c_str() + 4;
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
