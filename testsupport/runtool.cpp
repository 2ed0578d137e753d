/*
 * Spawns a program with posix_spawnp, its standard input read from /dev/null and its output and
 * error going into two close-on-exec pipes. Both read ends are then polled until each reaches end
 * of file, and only after that is the child reaped. Reading both at once keeps a child that fills
 * one pipe from blocking while the other is being read. Pipe closes whatever ends are still open
 * when it goes out of scope.
 */
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <testsupport/runtool.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

extern char** environ;

namespace keln::test {

namespace {

struct Pipe {
  int fd[2] = {-1, -1};
  // O_CLOEXEC keeps the pipe ends out of the spawned program; only the dup2 copies on 1 and 2 pass
  // into it.
  bool open() { return ::pipe2(fd, O_CLOEXEC) == 0; }
  void close(int end) {
    if (fd[end] >= 0)
      ::close(fd[end]);
    fd[end] = -1;
  }
  ~Pipe() {
    close(0);
    close(1);
  }
};

}  // namespace

bool toolAvailable(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // Empty PATH entries are skipped; a folder counts only if the joined path is executable.
    if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0)
      return true;
  }
  return false;
}

ToolResult runTool(const std::vector<std::string>& argv,
                   const std::function<void(const char*, size_t)>& consume) {
  ToolResult result;
  Pipe out, err;
  if (argv.empty() || !out.open() || !err.open())
    return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err.fd[1], 2);
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write ends, or the read ends would never see end of file.
  out.close(1);
  err.close(1);
  if (rc != 0)
    return result;

  std::vector<char> buffer(1 << 16);
  while (out.fd[0] >= 0 || err.fd[0] >= 0) {
    pollfd fds[2] = {{out.fd[0], POLLIN, 0}, {err.fd[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR)
        continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // A closed end has fd -1, which poll ignores; POLLHUP or POLLERR still lead to a read that
      // returns 0 or fails and closes that end.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
        continue;
      const ssize_t got = ::read(fds[i].fd, buffer.data(), buffer.size());
      if (got < 0 && errno == EINTR)
        continue;
      if (got <= 0) {
        (i == 0 ? out : err).close(0);
      } else if (i == 0 && consume) {
        consume(buffer.data(), static_cast<size_t>(got));
      } else {
        (i == 0 ? result.out : result.err).append(buffer.data(), static_cast<size_t>(got));
      }
    }
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal also gives -1, like one that could not be started.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace keln::test
