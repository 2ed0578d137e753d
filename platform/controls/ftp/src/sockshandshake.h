#pragma once
// Asking a SOCKS proxy, over a connection already made to it, to connect to
// an IPv4 address and port. Every wait goes through the caller's, which
// bounds it by the step's deadline and ends it at the interrupt.

#include <controls/ftp/ftpconnection.h>
#include <netinet/in.h>

#include <functional>

namespace keln::controls {

// Waits until `fd` is ready for `events`: Ok, or why not (TimedOut, Aborted).
using SocketWait = std::function<FtpStatus(int fd, short events)>;

// Ok once the proxy connected `fd` to `target`; nothing past its answer has
// been read. The login and password are checked by the caller.
[[nodiscard]] FtpStatus SocksHandshake(int fd, const FtpProxy& proxy, const sockaddr_in& target,
                                       const SocketWait& wait);

}  // namespace keln::controls
