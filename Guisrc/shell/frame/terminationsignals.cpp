/*
 * Turns SIGTERM, SIGINT and SIGHUP into calls of onSignal on the GUI thread: the handler only
 * writes the signal number as one byte into a non-blocking pipe, and a socket notifier on the read
 * end calls Read, which drains it. The handlers held before are saved at install and put back on
 * destruction. The globals serve one installed object at a time.
 */
#include <shell/frame/terminationsignals.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace shell {

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

// The write end, for the handler; -1 while no object is installed.
volatile sig_atomic_t g_writeEnd = -1;
// Indexed like kSignals: the handler each signal had before install.
struct sigaction g_before[kSignals.size()];
// The installed object, for DeliverPending (GUI thread only).
TerminationSignals* g_installed = nullptr;

void noteSignal(int signo) {
  // write may change errno under the code the signal interrupted.
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signo);
  if (g_writeEnd >= 0)
    (void)!::write(g_writeEnd, &byte, 1);
  errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal)
    : onSignal_(std::move(onSignal)) {
  // When the pipe fails, no handler is installed and both ends stay -1; the destructor reads
  // pipe_[1] to know whether to restore.
  if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    pipe_[0] = pipe_[1] = -1;
    return;
  }
  // Published before the handlers go in, so a signal right after install already reaches the pipe.
  g_writeEnd = pipe_[1];
  struct sigaction action {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i)
    ::sigaction(kSignals[i], &action, &g_before[i]);
  notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Read(); });
  g_installed = this;
}

TerminationSignals::~TerminationSignals() {
  if (g_installed == this)
    g_installed = nullptr;
  notifier_.reset();
  if (pipe_[1] >= 0)
    for (std::size_t i = 0; i < kSignals.size(); ++i)
      ::sigaction(kSignals[i], &g_before[i], nullptr);
  // Cleared after the old handlers are back and before the close, so the handler never writes to a
  // closed descriptor.
  g_writeEnd = -1;
  for (int fd : pipe_)
    if (fd >= 0)
      ::close(fd);
}

// Lets a caller handle signals already written without waiting for the event loop to notice the
// pipe.
void TerminationSignals::DeliverPending() {
  if (g_installed)
    g_installed->Read();
}

void TerminationSignals::Read() {
  unsigned char byte = 0;
  // The non-blocking read ends the loop once the pipe is empty; each byte is one signal.
  while (::read(pipe_[0], &byte, 1) == 1)
    if (onSignal_)
      onSignal_(byte);
}

}  // namespace shell
