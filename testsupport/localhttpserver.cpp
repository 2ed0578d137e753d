/*
 * Serves one connection at a time on a loopback port the kernel picks. The thread polls the
 * listening socket together with the read end of a stop pipe, and the byte the destructor writes
 * to that pipe ends both the accept loop and any connection being served. For each connection the
 * request head is read, then its target is recorded and the front scripted answer is taken under
 * the mutex, so the test's thread can call Script and Targets meanwhile. A connection with nothing
 * scripted gets the default answer, Close.
 */
#include <testsupport/localhttpserver.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace keln::test {

HttpAnswer HttpAnswer::Status(int status, const std::string& body) {
  HttpAnswer a;
  a.kind = Kind::Send;
  // The reason phrase is "Status" whatever the code; Content-Length counts the body's bytes.
  a.bytes = "HTTP/1.0 " + std::to_string(status) + " Status\r\nContent-Type: text/plain\r\n" +
            "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
            body;
  return a;
}

HttpAnswer HttpAnswer::Raw(std::string bytes) {
  HttpAnswer a;
  a.kind = Kind::Send;
  a.bytes = std::move(bytes);
  return a;
}

HttpAnswer HttpAnswer::Stall() {
  HttpAnswer a;
  a.kind = Kind::Stall;
  return a;
}

HttpAnswer HttpAnswer::CloseAtOnce() {
  // A default answer is Kind::Close with no bytes.
  return HttpAnswer{};
}

LocalHttpServer::LocalHttpServer() {
  listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Throws before any thread is started.
  if (listen_ < 0 || ::pipe2(stopPipe_, O_CLOEXEC) != 0)
    throw std::runtime_error("LocalHttpServer: no socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, which getsockname then reads back.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_, 8) != 0 ||
      ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("LocalHttpServer: cannot listen on 127.0.0.1");
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { Run(); });
}

LocalHttpServer::~LocalHttpServer() {
  const char stop = 1;
  (void)!::write(stopPipe_[1], &stop, 1);
  thread_.join();
  ::close(listen_);
  ::close(stopPipe_[0]);
  ::close(stopPipe_[1]);
}

std::string LocalHttpServer::HostPort() const {
  return "127.0.0.1:" + std::to_string(port_);
}

void LocalHttpServer::Script(HttpAnswer answer) {
  std::lock_guard lock(mutex_);
  answers_.push_back(std::move(answer));
}

std::vector<std::string> LocalHttpServer::Targets() const {
  std::lock_guard lock(mutex_);
  return targets_;
}

void LocalHttpServer::Run() {
  for (;;) {
    pollfd fds[2] = {{listen_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    // A failed poll, such as an interrupted one, is simply retried.
    if (::poll(fds, 2, -1) < 0)
      continue;
    // The stop pipe is checked before accept, so a connection still waiting is not served once
    // stop is asked.
    if (fds[1].revents)
      return;
    const int client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
      continue;
    Serve(client);
    ::close(client);
  }
}

void LocalHttpServer::Serve(int client) {
  // The request head, up to its blank line.
  std::string head;
  char buf[4096];
  // Reads until the blank line that ends the head appears or at least 64 KiB has arrived; any
  // bytes past the head that came in the same reads are kept but not used.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
    pollfd fds[2] = {{client, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0 || fds[1].revents)
      return;
    const ssize_t n = ::recv(client, buf, sizeof buf, 0);
    if (n <= 0)
      return;
    head.append(buf, static_cast<size_t>(n));
  }
  HttpAnswer answer;
  {
    std::lock_guard lock(mutex_);
    const size_t sp1 = head.find(' ');
    const size_t sp2 = head.find(' ', sp1 + 1);
    // From "GET /a?b HTTP/1.0" the target is "/a?b"; a head without two spaces is recorded up to
    // its first line end.
    targets_.push_back(sp1 == std::string::npos || sp2 == std::string::npos
                           ? head.substr(0, head.find("\r\n"))
                           : head.substr(sp1 + 1, sp2 - sp1 - 1));
    if (!answers_.empty()) {
      answer = std::move(answers_.front());
      answers_.pop_front();
    }
  }
  switch (answer.kind) {
    case HttpAnswer::Kind::Close:
      return;
    case HttpAnswer::Kind::Send: {
      size_t sent = 0;
      while (sent < answer.bytes.size()) {
        const ssize_t n =
            ::send(client, answer.bytes.data() + sent, answer.bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
          return;  // the client gave up (a body past its cap)
        sent += static_cast<size_t>(n);
      }
      return;
    }
    case HttpAnswer::Kind::Stall:
      for (;;) {
        pollfd fds[2] = {{client, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 || fds[1].revents)
          return;
        // Drains whatever the client sends until it hangs up or stop is asked.
        if (::recv(client, buf, sizeof buf, 0) <= 0)
          return;
      }
  }
}

}  // namespace keln::test
