/*
 * Starts the pyftpdlib test server as a child process and learns its port from the first line the
 * child prints on standard output. It also provides the loopback socket helper that the other test
 * servers share. The constructor leaves m_port at 0 on any failure, which is what Running reports,
 * and the destructor terminates and reaps the child whenever one was spawned.
 */
#include <controls/ftp/testing/localftpserver.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace keln::controls::test {

// Binding to port 0 lets the system pick a free port, which getsockname then reports.
int BindLoopback(uint16_t& port, bool listening) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      (listening && listen(s, 4) != 0) ||
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    if (s >= 0)
      close(s);
    return -1;
  }
  port = ntohs(a.sin_port);
  return s;
}

LocalFtpServer::LocalFtpServer(std::filesystem::path home) : m_home(std::move(home)) {
  int out[2];
  if (pipe(out) != 0) {
    m_error = "no pipe";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // The child keeps only its stdout copy of the pipe, so the read below sees end of file once the
  // child exits.
  posix_spawn_file_actions_addclose(&actions, out[1]);
  // Debian's own interpreter, which sees Debian's python modules.
  std::vector<std::string> args{
      "/usr/bin/python3", KELN_FTP_SERVER_SCRIPT, m_home.string(), kUser, kPassword, "600"};
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed too, or the read would never see end of file.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    m_pid = -1;
    m_error = "python3 did not start";
    return;
  }
  // The port line; the read ends when the server prints it or dies.
  std::string line;
  char c = 0;
  for (;;) {
    const ssize_t n = read(out[0], &c, 1);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0 || c == '\n')
      break;
    line.push_back(c);
  }
  close(out[0]);
  const long port = std::strtol(line.c_str(), nullptr, 10);
  // Empty or non-numeric output parses as 0 and is refused; m_pid stays set, so the destructor
  // still stops the child.
  if (port <= 0 || port > 65535) {
    m_error = "the server printed no port: " + line;
    return;
  }
  m_port = static_cast<uint16_t>(port);
}

LocalFtpServer::~LocalFtpServer() {
  if (m_pid <= 0)
    return;
  kill(m_pid, SIGTERM);
  int status = 0;
  // Reaps the child so no zombie is left, retrying if a signal interrupts the wait.
  while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace keln::controls::test
