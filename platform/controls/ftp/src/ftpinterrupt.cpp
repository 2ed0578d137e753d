#include <controls/ftp/ftpconnection.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace keln::controls {

FtpInterrupt::FtpInterrupt() : m_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

FtpInterrupt::~FtpInterrupt() {
  if (m_fd >= 0)
    close(m_fd);
}

void FtpInterrupt::Trigger() {
  // The flag first: a wait that starts after the trigger sees it without
  // polling; one already in poll wakes on the descriptor.
  m_triggered.store(true, std::memory_order_release);
  if (m_fd >= 0) {
    const uint64_t one = 1;
    // A counter that cannot take more is readable already.
    [[maybe_unused]] const ssize_t written = write(m_fd, &one, sizeof one);
  }
}

bool FtpInterrupt::Triggered() const {
  return m_triggered.load(std::memory_order_acquire);
}

}  // namespace keln::controls
