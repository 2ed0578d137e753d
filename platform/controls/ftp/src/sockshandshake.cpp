/*
 * Runs the client side of a SOCKS 4 or SOCKS 5 CONNECT on a socket already connected to the proxy,
 * building each message and judging each answer with the socksreplies functions. Every send and
 * receive is non-blocking, and when the socket is not ready the caller's SocketWait decides how
 * long to wait. Each step runs only while the status is still Ok, so the first failure is the one
 * returned. Replies are read to their exact length, so no byte after the proxy's answer is
 * consumed.
 */
#include "sockshandshake.h"

#include <controls/ftp/socksreplies.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace keln::controls {

namespace {

// A wait that did not end in readiness; anything but the deadline and the
// interrupt means the proxy went away.
FtpStatus waitFailure(FtpStatus status) {
  return status == FtpStatus::TimedOut || status == FtpStatus::Aborted ? status
                                                                       : FtpStatus::ProxyBadReply;
}

// Sends every byte, resuming after partial sends; MSG_NOSIGNAL keeps a peer that has closed from
// raising SIGPIPE and turns it into an error return instead.
FtpStatus sendAll(int fd, const std::string& bytes, const SocketWait& wait) {
  for (size_t at = 0; at < bytes.size();) {
    const ssize_t n = send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      at += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Waits only when the kernel buffer is full, and the caller's wait bounds how long that may
      // take.
      const FtpStatus ready = wait(fd, POLLOUT);
      if (ready != FtpStatus::Ok)
        return waitFailure(ready);
      continue;
    }
    // Any other error, or a send of zero bytes, is taken as the proxy failing.
    return FtpStatus::ProxyBadReply;
  }
  return FtpStatus::Ok;
}

// Exactly `count` more bytes onto `bytes`: never one of what follows the
// proxy's answer. A proxy that closes before it is whole answered nothing.
FtpStatus readExactly(int fd, size_t count, std::string& bytes, const SocketWait& wait) {
  const size_t end = bytes.size() + count;
  char buffer[kSocks5MaxReplyBytes];
  while (bytes.size() < end) {
    // Never asks for more than is still missing, so bytes the proxy sends after its reply stay in
    // the socket for the caller.
    const ssize_t n = recv(fd, buffer, std::min(end - bytes.size(), sizeof buffer), MSG_DONTWAIT);
    if (n > 0) {
      bytes.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const FtpStatus ready = wait(fd, POLLIN);
      if (ready != FtpStatus::Ok)
        return waitFailure(ready);
      continue;
    }
    return FtpStatus::ProxyBadReply;
  }
  return FtpStatus::Ok;
}

Ipv4Address addressOf(const sockaddr_in& target) {
  Ipv4Address address{};
  // s_addr is already in network order, so its bytes are copied in the order they go on the wire.
  std::memcpy(address.data(), &target.sin_addr.s_addr, address.size());
  return address;
}

FtpStatus socks4(int fd, const FtpProxy& proxy, const sockaddr_in& target, const SocketWait& wait) {
  FtpStatus status =
      sendAll(fd, Socks4Request(addressOf(target), ntohs(target.sin_port), proxy.login), wait);
  std::string reply;
  if (status == FtpStatus::Ok)
    status = readExactly(fd, kSocks4ReplyBytes, reply, wait);
  return status == FtpStatus::Ok ? ParseSocks4Reply(reply) : status;
}

FtpStatus socks5(int fd, const FtpProxy& proxy, const sockaddr_in& target, const SocketWait& wait) {
  // Without a login the password is never offered, even when one is set.
  const bool withLogin = !proxy.login.empty();
  FtpStatus status = sendAll(fd, Socks5Greeting(withLogin), wait);
  std::string reply;
  if (status == FtpStatus::Ok)
    status = readExactly(fd, kSocks5MethodReplyBytes, reply, wait);
  bool login = false;
  if (status == FtpStatus::Ok)
    status = ParseSocks5MethodReply(reply, withLogin, login);
  if (status == FtpStatus::Ok && login) {
    status = sendAll(fd, Socks5LoginRequest(proxy.login, proxy.password), wait);
    reply.clear();
    if (status == FtpStatus::Ok)
      status = readExactly(fd, kSocks5LoginReplyBytes, reply, wait);
    if (status == FtpStatus::Ok)
      status = ParseSocks5LoginReply(reply);
  }
  if (status == FtpStatus::Ok)
    status = sendAll(fd, Socks5ConnectRequest(addressOf(target), ntohs(target.sin_port)), wait);
  reply.clear();
  if (status == FtpStatus::Ok)
    status = readExactly(fd, kSocks5ReplyHeadBytes, reply, wait);
  if (status != FtpStatus::Ok)
    return status;
  // A refusal is known from the head; a grant is read to its end, and no
  // further.
  const bool granted = reply[0] == 5 && reply[1] == 0;
  // For an IPv4 bound address the full reply is 4 + 4 + 2 = 10 bytes; 0 means the head names no
  // length that can be read.
  const size_t length = Socks5ReplyLength(reply);
  if (!granted || length == 0)
    return ParseSocks5ConnectReply(reply);
  // Reads only the remainder, so in the IPv4 example that is 10 minus what the head already holds.
  status = readExactly(fd, length - reply.size(), reply, wait);
  return status == FtpStatus::Ok ? ParseSocks5ConnectReply(reply) : status;
}

}  // namespace

FtpStatus SocksHandshake(int fd, const FtpProxy& proxy, const sockaddr_in& target,
                         const SocketWait& wait) {
  switch (proxy.kind) {
    case FtpProxyKind::Socks4:
      return socks4(fd, proxy, target, wait);
    case FtpProxyKind::Socks5:
      return socks5(fd, proxy, target, wait);
    // With no proxy, nothing is sent and the socket is left as it is.
    case FtpProxyKind::None:
      break;
  }
  return FtpStatus::Ok;
}

}  // namespace keln::controls
