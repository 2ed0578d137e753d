/*
 * Forks a child that runs the work, writes its text into the up pipe and closes that pipe, then,
 * when it holds, blocks reading the down pipe. The parent reads the up pipe to end of file, so the
 * constructor returns only once the work is done. end() closes the down pipe's write end, which
 * ends the child's read so it exits, and then reaps it.
 */
#include <testsupport/otherwriter.h>

#include <sys/wait.h>
#include <unistd.h>

namespace keln::test {

OtherWriter::OtherWriter(const std::function<std::string()>& work, bool holds) {
  int up[2], down[2];
  if (::pipe(up) != 0)
    return;
  if (::pipe(down) != 0) {
    ::close(up[0]);
    ::close(up[1]);
    return;
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(up[0]);
    ::close(down[1]);
    const std::string said = work();
    (void)!::write(up[1], said.data(), said.size());
    ::close(up[1]);
    char go = 0;
    if (holds)
      (void)!::read(down[0], &go, 1);
    ::_exit(0);
  }
  ::close(up[1]);
  ::close(down[0]);
  go_ = down[1];
  char buf[4096];
  // When fork failed pid_ is -1 and nothing is read.
  for (ssize_t n; pid_ > 0 && (n = ::read(up[0], buf, sizeof buf)) > 0;)
    said_.append(buf, static_cast<size_t>(n));
  ::close(up[0]);
  if (!holds)
    end();
}

OtherWriter::~OtherWriter() {
  end();
}

void OtherWriter::end() {
  if (go_ >= 0)
    ::close(go_);
  go_ = -1;
  if (pid_ > 0)
    ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace keln::test
