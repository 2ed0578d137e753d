#include <controls/ftp/testing/localftpserver.h>
#include <controls/ftp/testing/scriptedftppeer.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace keln::controls::test {

ScriptedFtpPeer::ScriptedFtpPeer(Kind kind, std::string text)
    : m_kind(kind), m_text(std::move(text)) {
  if (pipe2(m_stop, O_CLOEXEC) != 0)
    return;
  m_listen = BindLoopback(m_port, true);
  if (m_listen < 0) {
    m_port = 0;
    return;
  }
  m_thread = std::thread([this] { Run(); });
}

ScriptedFtpPeer::~ScriptedFtpPeer() {
  if (m_stop[1] >= 0) {
    [[maybe_unused]] const ssize_t n = write(m_stop[1], "x", 1);
  }
  if (m_thread.joinable())
    m_thread.join();
  for (int fd : {m_listen, m_stop[0], m_stop[1]})
    if (fd >= 0)
      close(fd);
}

void ScriptedFtpPeer::Run() {
  for (;;) {
    pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 && errno != EINTR)
      return;
    if (fds[1].revents)
      return;
    if (!fds[0].revents)
      continue;
    const int client = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0)
      continue;
    Serve(client);
    close(client);
  }
}

void ScriptedFtpPeer::Serve(int client) {
  size_t offset = 0;
  bool sending = m_kind != Kind::Silent && !m_text.empty();
  char drop[4096];
  for (;;) {
    pollfd fds[2] = {{client, static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0},
                     {m_stop[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 && errno != EINTR)
      return;
    if (fds[1].revents)
      return;
    if (fds[0].revents & (POLLERR | POLLHUP))
      return;
    if (fds[0].revents & POLLIN) {
      const ssize_t n = recv(client, drop, sizeof drop, 0);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
        return;
    }
    if (sending && (fds[0].revents & POLLOUT)) {
      const ssize_t n = send(client, m_text.data() + offset, m_text.size() - offset, MSG_NOSIGNAL);
      if (n < 0 && errno != EAGAIN && errno != EINTR)
        return;
      if (n > 0)
        offset += static_cast<size_t>(n);
      if (offset == m_text.size()) {
        offset = 0;
        sending = m_kind == Kind::Repeat;
      }
    }
  }
}

}  // namespace keln::controls::test
