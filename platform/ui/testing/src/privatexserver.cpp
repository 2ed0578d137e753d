#include "kelnui/testing/privatexserver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kelnui::testing {

namespace {

// How long a server asked to end may take before it is killed.
constexpr int kStopMs = 5000;

// In the forked child, before the server starts: it dies with the program
// that made it, however that ends, and keeps none of the program's output.
void bindToParent(pid_t parent) {
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The program may have died before the line above: then no signal comes.
  if (getppid() != parent)
    _exit(127);
  // The server keeps the mask of the thread that started it: one that
  // blocked SIGTERM would leave Stop waiting for the kill.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  const int quiet = open("/dev/null", O_RDWR);
  if (quiet >= 0) {
    dup2(quiet, 0);
    dup2(quiet, 1);
    // The server's own chatter (keymap warnings) is not the program's output.
    dup2(quiet, 2);
  }
}

}  // namespace

bool ProcessEndsWithin(pid_t pid, int ms) {
  const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0)
    return errno == ESRCH;
  pollfd ended{fd, POLLIN, 0};
  int ready = 0;
  do {
    ready = poll(&ended, 1, ms);
  } while (ready < 0 && errno == EINTR);
  close(fd);
  return ready > 0;
}

bool PrivateXServer::Start(std::string* error) {
  int fds[2];
  if (pipe(fds) != 0) {
    *error = "pipe failed";
    return false;
  }
  const std::string fd = std::to_string(fds[1]);
  const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                        "1280x1024x24", "-nolisten",  "tcp",      "-noreset", nullptr};
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    bindToParent(parent);
    close(fds[0]);
    execvp("Xvfb", const_cast<char**>(argv));
    _exit(127);
  }
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    pid_ = 0;
    *error = "Xvfb could not be started";
    return false;
  }
  // Its own group from the start, whichever of the two gets there first.
  setpgid(pid_, pid_);
  // Xvfb writes its display number once it accepts connections.
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(fds[0]);
  if (number.empty()) {
    Stop();
    *error = "Xvfb did not start (is the xvfb package installed?)";
    return false;
  }
  display_ = ":" + number;
  setenv("DISPLAY", display_.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  return true;
}

void PrivateXServer::Stop() {
  if (pid_ <= 0)
    return;
  // The whole group: the server and a keymap compiler it may be running.
  auto signal = [this](int number) {
    if (kill(-pid_, number) != 0)
      kill(pid_, number);
  };
  signal(SIGTERM);
  if (!ProcessEndsWithin(pid_, kStopMs))
    signal(SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = 0;
  display_.clear();
}

}  // namespace kelnui::testing
