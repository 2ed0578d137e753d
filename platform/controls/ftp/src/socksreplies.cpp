#include <controls/ftp/socksreplies.h>

namespace keln::controls {

namespace {

constexpr uint8_t kSocks5 = 5;
constexpr uint8_t kConnect = 1;
constexpr uint8_t kNoLogin = 0x00;
constexpr uint8_t kLogin = 0x02;
constexpr uint8_t kNoWay = 0xFF;
constexpr uint8_t kLoginVersion = 1;
constexpr uint8_t kIpv4 = 1;
constexpr uint8_t kName = 3;
constexpr uint8_t kIpv6 = 4;

uint8_t byteAt(std::string_view bytes, size_t at) {
  return static_cast<uint8_t>(bytes[at]);
}

void appendPort(std::string& out, uint16_t port) {
  out.push_back(static_cast<char>(port >> 8));
  out.push_back(static_cast<char>(port & 0xFF));
}

void appendAddress(std::string& out, const Ipv4Address& address) {
  for (uint8_t b : address)
    out.push_back(static_cast<char>(b));
}

}  // namespace

std::string Socks4Request(const Ipv4Address& address, uint16_t port, const std::string& userId) {
  std::string out{4, kConnect};
  appendPort(out, port);
  appendAddress(out, address);
  out += userId;
  out.push_back('\0');
  return out;
}

FtpStatus ParseSocks4Reply(std::string_view reply) {
  if (reply.size() != kSocks4ReplyBytes || byteAt(reply, 0) != 0)
    return FtpStatus::ProxyBadReply;
  switch (byteAt(reply, 1)) {
    case 90:
      return FtpStatus::Ok;
    case 91:  // rejected or failed: version 4 tells no more
      return FtpStatus::ProxyFailed;
    case 92:  // the proxy could not ask this computer who the user is
    case 93:  // the user id is not the one the proxy knows
      return FtpStatus::ProxyLoginRefused;
    default:
      return FtpStatus::ProxyBadReply;
  }
}

std::string Socks5Greeting(bool withLogin) {
  std::string out{static_cast<char>(kSocks5), static_cast<char>(withLogin ? 2 : 1),
                  static_cast<char>(kNoLogin)};
  if (withLogin)
    out.push_back(static_cast<char>(kLogin));
  return out;
}

FtpStatus ParseSocks5MethodReply(std::string_view reply, bool offeredLogin, bool& login) {
  login = false;
  if (reply.size() != kSocks5MethodReplyBytes || byteAt(reply, 0) != kSocks5)
    return FtpStatus::ProxyBadReply;
  const uint8_t method = byteAt(reply, 1);
  if (method == kNoLogin)
    return FtpStatus::Ok;
  if (method == kLogin && offeredLogin) {
    login = true;
    return FtpStatus::Ok;
  }
  // None of the ways offered: it wants a login it was not given, or one of
  // a kind the program does not speak.
  if (method == kNoWay)
    return FtpStatus::ProxyLoginRefused;
  return FtpStatus::ProxyBadReply;
}

std::string Socks5LoginRequest(const std::string& login, const std::string& password) {
  std::string out{static_cast<char>(kLoginVersion)};
  out.push_back(static_cast<char>(login.size()));
  out += login;
  out.push_back(static_cast<char>(password.size()));
  out += password;
  return out;
}

FtpStatus ParseSocks5LoginReply(std::string_view reply) {
  if (reply.size() != kSocks5LoginReplyBytes || byteAt(reply, 0) != kLoginVersion)
    return FtpStatus::ProxyBadReply;
  return byteAt(reply, 1) == 0 ? FtpStatus::Ok : FtpStatus::ProxyLoginRefused;
}

std::string Socks5ConnectRequest(const Ipv4Address& address, uint16_t port) {
  std::string out{static_cast<char>(kSocks5), static_cast<char>(kConnect), 0,
                  static_cast<char>(kIpv4)};
  appendAddress(out, address);
  appendPort(out, port);
  return out;
}

size_t Socks5ReplyLength(std::string_view head) {
  if (head.size() < kSocks5ReplyHeadBytes || byteAt(head, 0) != kSocks5)
    return 0;
  switch (byteAt(head, 3)) {
    case kIpv4:
      return 4 + 4 + 2;
    case kIpv6:
      return 4 + 16 + 2;
    case kName:
      // A bound name is at least one byte.
      return byteAt(head, 4) == 0 ? 0 : 4 + 1 + byteAt(head, 4) + 2;
    default:
      return 0;
  }
}

FtpStatus ParseSocks5ConnectReply(std::string_view reply) {
  if (reply.size() < kSocks5ReplyHeadBytes || byteAt(reply, 0) != kSocks5)
    return FtpStatus::ProxyBadReply;
  // A refusal is told by its code, whatever address it comes with.
  switch (byteAt(reply, 1)) {
    case 0:
      break;
    case 2:  // not allowed by the proxy's rules
      return FtpStatus::ProxyNotAllowed;
    case 3:  // network unreachable
    case 4:  // host unreachable
    case 6:  // time to live expired
      return FtpStatus::ProxyTargetUnreachable;
    case 5:
      return FtpStatus::ProxyTargetRefused;
    default:  // general failure, a command or address it does not take, or a code unknown
      return FtpStatus::ProxyFailed;
  }
  const size_t length = Socks5ReplyLength(reply);
  return length != 0 && reply.size() == length ? FtpStatus::Ok : FtpStatus::ProxyBadReply;
}

}  // namespace keln::controls
