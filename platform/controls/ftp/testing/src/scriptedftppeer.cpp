/*
 * A scripted FTP peer on one thread that accepts one client at a time and serves it fully before
 * taking the next. It sends the greeting, then records each received line and answers it from the
 * script by verb. m_serving counts the client in progress so that Commands can wait until it is
 * done. PASV opens a fresh listening data socket that the next transfer accepts once and closes.
 * Every wait, pacing included, polls the stop pipe, so the destructor's single byte ends whatever
 * is running.
 */
#include <controls/ftp/testing/localftpserver.h>
#include <controls/ftp/testing/scriptedftppeer.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace keln::controls::test {

std::vector<ScriptedFtpPeer::Answer> ScriptedFtpPeer::LoggedIn() {
  return {{"USER", "331 Password, please.\r\n"},
          {"PASS", "230 Logged in.\r\n"},
          {"TYPE", "200 Binary.\r\n"}};
}

ScriptedFtpPeer::ScriptedFtpPeer(Kind kind, std::string text)
    : ScriptedFtpPeer(Script{kind == Kind::Silent ? std::string() : std::move(text),
                             kind == Kind::Repeat,
                             {},
                             std::chrono::milliseconds(0)}) {}

ScriptedFtpPeer::ScriptedFtpPeer(Script script)
    : m_script(std::move(script)), m_given(m_script.answers.size(), 0) {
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
  for (int fd : {m_listen, m_data, m_stop[0], m_stop[1]})
    if (fd >= 0)
      close(fd);
}

std::vector<std::string> ScriptedFtpPeer::Commands() const {
  std::unique_lock lock(m_lock);
  // Gives up after 30 seconds and returns what has been recorded so far.
  m_servedChanged.wait_for(lock, std::chrono::seconds(30), [this] { return m_serving == 0; });
  return m_commands;
}

ScriptedFtpPeer::Wait ScriptedFtpPeer::WaitFor(int fd, short events, int timeoutMs) const {
  for (;;) {
    pollfd fds[2] = {{m_stop[0], POLLIN, 0}, {fd, events, 0}};
    // With fd -1 only the stop pipe is polled, which makes this a plain sleep of timeoutMs.
    const int ready = poll(fds, fd >= 0 ? 2 : 1, timeoutMs);
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready < 0 || fds[0].revents)
      return Wait::Stop;
    return ready == 0 ? Wait::Later : Wait::Ready;
  }
}

bool ScriptedFtpPeer::Pace() const {
  const int ms = static_cast<int>(m_script.pace.count());
  // True when the pace passed without a stop; a pace of 0 returns at once, so repetition runs as
  // fast as sends complete.
  return ms <= 0 || WaitFor(-1, 0, ms) == Wait::Later;
}

bool ScriptedFtpPeer::SendAll(int fd, const std::string& bytes) const {
  for (size_t at = 0; at < bytes.size();) {
    if (WaitFor(fd, POLLOUT, -1) != Wait::Ready)
      return false;
    const ssize_t n = send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno != EAGAIN && errno != EINTR)
      return false;
    if (n > 0)
      at += static_cast<size_t>(n);
  }
  return true;
}

void ScriptedFtpPeer::Run() {
  for (;;) {
    if (WaitFor(m_listen, POLLIN, -1) != Wait::Ready)
      return;
    const int client = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0)
      continue;
    {
      std::lock_guard lock(m_lock);
      ++m_serving;
    }
    Serve(client);
    close(client);
    {
      std::lock_guard lock(m_lock);
      --m_serving;
    }
    m_servedChanged.notify_all();
  }
}

void ScriptedFtpPeer::Serve(int client) {
  do {
    if (!SendAll(client, m_script.greeting))
      return;
  } while (m_script.greetAgain && !m_script.greeting.empty() && Pace());
  std::string buffer;
  char chunk[4096];
  for (;;) {
    if (WaitFor(client, POLLIN, -1) != Wait::Ready)
      return;
    const ssize_t n = recv(client, chunk, sizeof chunk, 0);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
      return;
    if (n > 0)
      buffer.append(chunk, static_cast<size_t>(n));
    // Every complete line in the buffer is answered in order, and a partial line waits for more
    // bytes.
    for (size_t end; (end = buffer.find('\n')) != std::string::npos;) {
      std::string line = buffer.substr(0, end);
      buffer.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      {
        std::lock_guard lock(m_lock);
        m_commands.push_back(line);
      }
      if (!Reply(client, line))
        return;
    }
  }
}

const ScriptedFtpPeer::Answer* ScriptedFtpPeer::Pick(const std::string& verb) {
  size_t last = m_script.answers.size();
  for (size_t i = 0; i < m_script.answers.size(); ++i) {
    if (m_script.answers[i].verb != verb)
      continue;
    // The post-increment both tests and marks the answer; an answer already given is undone and
    // remembered as the latest match. With two USER answers A and B, USER gets A, then B, then B
    // for every later one.
    if (m_given[i]++ == 0)
      return &m_script.answers[i];
    --m_given[i];
    last = i;
  }
  return last < m_script.answers.size() ? &m_script.answers[last] : nullptr;
}

bool ScriptedFtpPeer::Reply(int client, const std::string& line) {
  // The verb is the text before the first space, uppercased, so pasv and PASV match alike.
  std::string verb = line.substr(0, line.find(' '));
  std::transform(verb.begin(), verb.end(), verb.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (verb == "QUIT") {
    SendAll(client, "221 Goodbye.\r\n");
    return false;
  }
  if (verb == "PASV") {
    // A data socket from an earlier, unused PASV is dropped.
    if (m_data >= 0)
      close(m_data);
    uint16_t port = 0;
    m_data = BindLoopback(port, true);
    // The port is split as p1 * 256 + p2, so port 50000 gives 195,80.
    return SendAll(client, "227 Entering Passive Mode (127,0,0,1," + std::to_string(port / 256) +
                               "," + std::to_string(port % 256) + ").\r\n");
  }
  const ScriptedFtpPeer::Answer* answer = Pick(verb);
  if (!answer)
    return true;
  if (answer->late && !Pace())
    return false;
  if (answer->again) {
    while (SendAll(client, answer->reply))
      if (!Pace())
        return false;
    // A repeating answer ends the session once a send fails or the peer stops.
    return false;
  }
  if (!SendAll(client, answer->reply))
    return false;
  if (answer->data != Data::None && !Transfer(*answer))
    return false;
  // An empty after sends nothing and succeeds.
  return SendAll(client, answer->after);
}

bool ScriptedFtpPeer::Transfer(const ScriptedFtpPeer::Answer& answer) {
  if (m_data < 0 || WaitFor(m_data, POLLIN, -1) != Wait::Ready)
    return false;
  const int data = accept4(m_data, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  // The listening socket serves one connection, so the next transfer needs a new PASV.
  close(m_data);
  m_data = -1;
  if (data < 0)
    return false;
  bool going = true;
  switch (answer.data) {
    case Data::None:
      break;
    case Data::Take:
      for (char chunk[65536];;) {
        if (WaitFor(data, POLLIN, -1) != Wait::Ready) {
          going = false;
          break;
        }
        const ssize_t n = recv(data, chunk, sizeof chunk, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
          break;
      }
      break;
    case Data::Give:
      SendAll(data, answer.bytes);
      break;
    case Data::GiveThenReset: {
      SendAll(data, answer.bytes);
      linger hard{1, 0};
      // Zero linger makes the close below send a reset after the bytes.
      setsockopt(data, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
      break;
    }
    case Data::Trickle:
      for (size_t at = 0; !answer.bytes.empty(); ++at) {
        // Cycles through the bytes one at a time; only a failed send or the stop ends it.
        if (!SendAll(data, answer.bytes.substr(at % answer.bytes.size(), 1)))
          break;
        if (!Pace()) {
          going = false;
          break;
        }
      }
      break;
  }
  close(data);
  // False only at stop or without a data connection; a failed send in Give still lets after be
  // sent.
  return going;
}

}  // namespace keln::controls::test
