#pragma once
// What a SOCKS proxy is asked and what it answers, taken apart within
// bounds: SOCKS version 4 (a user id, no password) and version 5 (no login,
// or a login and password), CONNECT to an IPv4 address only. No sockets
// here, so that every answer a proxy can give is tried by the fuzz targets.
// Each answer has a length known before it is read (a version 5 CONNECT
// answer from its first five bytes), so that nothing behind it, which is the
// server's, is ever taken for the proxy's.

#include <controls/ftp/ftpconnection.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace keln::controls {

using Ipv4Address = std::array<uint8_t, 4>;

// The answers' lengths.
inline constexpr size_t kSocks4ReplyBytes = 8;
inline constexpr size_t kSocks5MethodReplyBytes = 2;
inline constexpr size_t kSocks5LoginReplyBytes = 2;
// Enough of a version 5 CONNECT answer to know its whole length.
inline constexpr size_t kSocks5ReplyHeadBytes = 5;
// The longest version 5 CONNECT answer: a bound name of 255 bytes.
inline constexpr size_t kSocks5MaxReplyBytes = 4 + 1 + 255 + 2;
// The longest login and password a version 5 proxy can be given.
inline constexpr size_t kSocksMaxCredentialBytes = 255;

// Version 4: CONNECT to `address`:`port` as `userId` (no NUL in it).
std::string Socks4Request(const Ipv4Address& address, uint16_t port, const std::string& userId);
// Version 4's answer, exactly kSocks4ReplyBytes: Ok when granted.
[[nodiscard]] FtpStatus ParseSocks4Reply(std::string_view reply);

// Version 5: the ways of logging in offered, none and, with `withLogin`, a
// login and password.
std::string Socks5Greeting(bool withLogin);
// The way the proxy chose, exactly kSocks5MethodReplyBytes: Ok with
// `login` set when it asks for the login and password. A way not offered is
// a bad answer.
[[nodiscard]] FtpStatus ParseSocks5MethodReply(std::string_view reply, bool offeredLogin,
                                               bool& login);
// The login and password (each at most kSocksMaxCredentialBytes).
std::string Socks5LoginRequest(const std::string& login, const std::string& password);
// The proxy's verdict on them, exactly kSocks5LoginReplyBytes.
[[nodiscard]] FtpStatus ParseSocks5LoginReply(std::string_view reply);
// CONNECT to `address`:`port`.
std::string Socks5ConnectRequest(const Ipv4Address& address, uint16_t port);
// The length of the CONNECT answer whose first kSocks5ReplyHeadBytes are
// `head`; 0 when they are not the head of a version 5 answer.
size_t Socks5ReplyLength(std::string_view head);
// The CONNECT answer: from its head alone when it refuses; otherwise the
// whole answer, exactly Socks5ReplyLength of its head.
[[nodiscard]] FtpStatus ParseSocks5ConnectReply(std::string_view reply);

}  // namespace keln::controls
