/*
 * Owns one open transport handle and closes it through its transport at most once: a move hands
 * the pair over and leaves the source holding a null transport and -1, and reset closes only when
 * valid() holds, then clears both.
 */
#include <storage/scsihandle.h>
#include <storage/scsitransport.h>

#include <utility>

namespace keln::storage {

ScsiHandle::ScsiHandle(ScsiHandle&& other) noexcept
    : m_transport(std::exchange(other.m_transport, nullptr)),
      m_handle(std::exchange(other.m_handle, -1)) {}

ScsiHandle& ScsiHandle::operator=(ScsiHandle&& other) noexcept {
  if (this != &other) {
    reset();
    m_transport = std::exchange(other.m_transport, nullptr);
    m_handle = std::exchange(other.m_handle, -1);
  }
  return *this;
}

void ScsiHandle::reset() {
  if (valid())
    m_transport->close(m_handle);
  m_transport = nullptr;
  m_handle = -1;
}

}  // namespace keln::storage
