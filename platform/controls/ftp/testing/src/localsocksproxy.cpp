/*
 * A test SOCKS 4/5 proxy. One thread accepts clients on a loopback port and starts a thread per
 * client, which reads the handshake, records the request, applies the grant limit, connects
 * upstream and then relays until both sides close. Every blocking wait polls a stop pipe alongside
 * the socket; the destructor writes one byte that is never read, so every waiting thread wakes and
 * returns. m_requests and m_granted are shared by the client threads under m_lock, while m_clients
 * is touched only by the accepting thread until it is joined.
 */
#include <arpa/inet.h>
#include <controls/ftp/testing/localftpserver.h>
#include <controls/ftp/testing/localsocksproxy.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace keln::controls::test {

namespace {

// The address is in network order as it came off the wire, and the port is in host order.
std::string targetText(uint32_t address, uint16_t port) {
  char text[INET_ADDRSTRLEN] = {};
  in_addr a{};
  a.s_addr = address;
  inet_ntop(AF_INET, &a, text, sizeof text);
  return std::string(text) + ":" + std::to_string(port);
}

uint8_t byteAt(const std::string& bytes, size_t at) {
  return static_cast<uint8_t>(bytes[at]);
}

std::string bytesOf(std::initializer_list<int> values) {
  std::string out;
  for (int v : values)
    out.push_back(static_cast<char>(v));
  return out;
}

}  // namespace

LocalSocksProxy::LocalSocksProxy(Options options) : m_options(std::move(options)) {
  if (pipe2(m_stop, O_CLOEXEC) != 0)
    return;
  m_listen = BindLoopback(m_port, true);
  if (m_listen < 0) {
    m_port = 0;
    return;
  }
  m_thread = std::thread([this] { Run(); });
}

LocalSocksProxy::~LocalSocksProxy() {
  if (m_stop[1] >= 0) {
    [[maybe_unused]] const ssize_t n = write(m_stop[1], "x", 1);
  }
  if (m_thread.joinable())
    m_thread.join();
  // Client threads are joined only after the accepting thread, since that thread is the one that
  // adds to m_clients.
  for (std::thread& client : m_clients)
    client.join();
  for (int fd : {m_listen, m_stop[0], m_stop[1]})
    if (fd >= 0)
      close(fd);
}

std::vector<LocalSocksProxy::Request> LocalSocksProxy::Requests() const {
  std::lock_guard lock(m_lock);
  return m_requests;
}

void LocalSocksProxy::Record(const Request& request) {
  std::lock_guard lock(m_lock);
  m_requests.push_back(request);
}

bool LocalSocksProxy::WaitFor(int fd, short events) const {
  for (;;) {
    pollfd fds[2] = {{m_stop[0], POLLIN, 0}, {fd, events, 0}};
    const int ready = poll(fds, 2, -1);
    if (ready < 0 && errno == EINTR)
      continue;
    // Also true when fd reports an error or hang-up, so the caller's own send or recv finds out
    // what happened.
    return ready > 0 && !fds[0].revents;
  }
}

bool LocalSocksProxy::SendAll(int fd, const std::string& bytes) const {
  for (size_t at = 0; at < bytes.size();) {
    if (!WaitFor(fd, POLLOUT))
      return false;
    const ssize_t n = send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno != EAGAIN && errno != EINTR)
      return false;
    if (n > 0)
      at += static_cast<size_t>(n);
  }
  return true;
}

bool LocalSocksProxy::ReadExactly(int fd, size_t count, std::string& out) const {
  // Replaces whatever out held; end of file before count bytes is a failure.
  out.clear();
  char buffer[512];
  while (out.size() < count) {
    if (!WaitFor(fd, POLLIN))
      return false;
    const ssize_t n = recv(fd, buffer, std::min(sizeof buffer, count - out.size()), MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
      return false;
    if (n > 0)
      out.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

void LocalSocksProxy::Run() {
  for (;;) {
    if (!WaitFor(m_listen, POLLIN))
      return;
    const int client = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client >= 0)
      m_clients.emplace_back([this, client] { Serve(client); });
  }
}

void LocalSocksProxy::Serve(int client) {
  Request request;
  if (m_options.version == 4)
    Socks4(client, request);
  else
    Socks5(client, request);
  close(client);
}

int LocalSocksProxy::Open(int client, const Request& request, uint32_t address, uint16_t port) {
  // Recorded before the grant check, so refused CONNECTs appear in Requests too.
  Record(request);
  bool granted = true;
  {
    std::lock_guard lock(m_lock);
    // A grant is counted when it is given, even if the connect below then fails. With grants = 1,
    // the first CONNECT takes m_granted to 1 and every later one is refused.
    if (m_options.grants >= 0 && m_granted >= m_options.grants)
      granted = false;
    else
      ++m_granted;
  }
  int upstream = -1;
  if (granted) {
    upstream = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = address;
    a.sin_port = htons(port);
    int error = 0;
    socklen_t length = sizeof error;
    // A non-blocking connect usually reports EINPROGRESS, so its result is read from SO_ERROR once
    // the socket becomes writable.
    if (upstream < 0 ||
        (connect(upstream, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 &&
         (errno != EINPROGRESS || !WaitFor(upstream, POLLOUT) ||
          getsockopt(upstream, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0))) {
      if (upstream >= 0)
        close(upstream);
      upstream = -1;
    }
  }
  // Version 4: 90 granted, 91 refused; version 5: 0 granted, 2 not allowed,
  // 5 connection refused; the bound address is left as zeros.
  std::string reply;
  if (m_options.version == 4)
    reply = bytesOf({0, upstream >= 0 ? 90 : 91, 0, 0, 0, 0, 0, 0});
  else
    reply = bytesOf({5, upstream >= 0 ? 0 : (granted ? 5 : 2), 0, 1, 0, 0, 0, 0, 0, 0});
  // If the client cannot be told, the upstream connection is dropped and no relay follows.
  if (!SendAll(client, reply) && upstream >= 0) {
    close(upstream);
    upstream = -1;
  }
  return upstream;
}

bool LocalSocksProxy::Socks4(int client, Request& request) {
  std::string head;
  if (!ReadExactly(client, 8, head) || byteAt(head, 0) != 4 || byteAt(head, 1) != 1)
    return false;
  // Bytes 2 and 3 are the port, high byte first; bytes 4 to 7, the address, are copied unchanged
  // so they stay in network order.
  const uint16_t port = static_cast<uint16_t>(byteAt(head, 2) << 8 | byteAt(head, 3));
  uint32_t address = 0;
  head.copy(reinterpret_cast<char*>(&address), 4, 4);
  std::string byte;
  // The user id ends at its NUL, and reading also stops once more than 256 bytes have been
  // gathered.
  while (request.login.size() <= 256) {
    if (!ReadExactly(client, 1, byte))
      return false;
    if (byte[0] == '\0')
      break;
    request.login += byte;
  }
  request.target = targetText(address, port);
  // An empty expected login lets any user id in; a wrong one is recorded and answered with 93.
  if (!m_options.login.empty() && request.login != m_options.login) {
    Record(request);
    SendAll(client, bytesOf({0, 93, 0, 0, 0, 0, 0, 0}));
    return false;
  }
  const int upstream = Open(client, request, address, port);
  if (upstream < 0)
    return false;
  Relay(client, upstream);
  return true;
}

bool LocalSocksProxy::Socks5(int client, Request& request) {
  std::string bytes;
  if (!ReadExactly(client, 2, bytes) || byteAt(bytes, 0) != 5)
    return false;
  std::string methods;
  if (!ReadExactly(client, byteAt(bytes, 1), methods))
    return false;
  // Method 0 is no authentication and 2 is login and password; only the one the options call for
  // is accepted, and otherwise 0xFF is sent.
  const int wanted = m_options.login.empty() ? 0 : 2;
  if (methods.find(static_cast<char>(wanted)) == std::string::npos) {
    SendAll(client, bytesOf({5, 0xFF}));
    return false;
  }
  if (!SendAll(client, bytesOf({5, wanted})))
    return false;
  if (wanted == 2) {
    std::string length;
    // The login message is version 1, a length byte and the login, then a length byte and the
    // password.
    if (!ReadExactly(client, 2, bytes) || byteAt(bytes, 0) != 1 ||
        !ReadExactly(client, byteAt(bytes, 1), request.login) || !ReadExactly(client, 1, length) ||
        !ReadExactly(client, byteAt(length, 0), request.password))
      return false;
    if (request.login != m_options.login || request.password != m_options.password) {
      Record(request);
      SendAll(client, bytesOf({1, 1}));
      return false;
    }
    if (!SendAll(client, bytesOf({1, 0})))
      return false;
  }
  if (!ReadExactly(client, 4, bytes) || byteAt(bytes, 0) != 5 || byteAt(bytes, 1) != 1)
    return false;
  // Only address type 1, IPv4, is served; any other type gets reply code 8 and the connection
  // closes.
  if (byteAt(bytes, 3) != 1) {
    SendAll(client, bytesOf({5, 8, 0, 1, 0, 0, 0, 0, 0, 0}));
    return false;
  }
  if (!ReadExactly(client, 6, bytes))
    return false;
  uint32_t address = 0;
  bytes.copy(reinterpret_cast<char*>(&address), 4, 0);
  const uint16_t port = static_cast<uint16_t>(byteAt(bytes, 4) << 8 | byteAt(bytes, 5));
  request.target = targetText(address, port);
  const int upstream = Open(client, request, address, port);
  if (upstream < 0)
    return false;
  Relay(client, upstream);
  return true;
}

void LocalSocksProxy::Relay(int client, int upstream) const {
  // [0] client to upstream, [1] upstream to client.
  const int from[2] = {client, upstream};
  const int to[2] = {upstream, client};
  bool open[2] = {true, true};
  bool reset = false;
  char buffer[65536];
  // Ends when both directions have seen end of file, when a reset was passed on, or at stop.
  while ((open[0] || open[1]) && !reset) {
    pollfd fds[3] = {{m_stop[0], POLLIN, 0},
                     {open[0] ? from[0] : -1, POLLIN, 0},
                     {open[1] ? from[1] : -1, POLLIN, 0}};
    const int ready = poll(fds, 3, -1);
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready < 0 || fds[0].revents)
      break;
    for (int way = 0; way < 2 && !reset; ++way) {
      if (!open[way] || !fds[way + 1].revents)
        continue;
      const ssize_t n = recv(from[way], buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0) {
        reset = !SendAll(to[way], std::string(buffer, static_cast<size_t>(n)));
      } else if (n == 0) {
        // Half-closes so the other side sees end of file while the opposite direction keeps
        // flowing.
        shutdown(to[way], SHUT_WR);
        open[way] = false;
      } else if (errno != EAGAIN && errno != EINTR) {
        // A broken connection is passed on broken.
        linger hard{1, 0};
        // Zero linger makes the later close of to[way] send a reset rather than a normal close.
        setsockopt(to[way], SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        reset = true;
      }
    }
  }
  // Only upstream is closed here, because Serve closes the client.
  close(upstream);
}

}  // namespace keln::controls::test
