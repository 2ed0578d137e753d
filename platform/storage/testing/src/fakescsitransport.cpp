/*
 * Maps node paths to fake drives behind integer handles for tests. attach and refuseOpen set up
 * nodes; open checks refusal, drive presence and the exclusive claim before issuing a handle, and
 * close releases the claim. Handles count up from 3 and are never reused. One mutex guards all
 * maps and counters; execute copies the drive pointer under it and runs the command after
 * releasing it, so commands on different handles can overlap.
 */
#include <storage/testing/fakescsitransport.h>

#include <cerrno>

namespace keln::storage {

void FakeScsiTransport::attach(const std::filesystem::path& node,
                               std::shared_ptr<FakeMmcDrive> drive, uint32_t maxTransfer) {
  std::lock_guard lock(m_mutex);
  // Creates the node when new and keeps an earlier refusal and open count.
  Node& n = m_nodes[node];
  n.drive = std::move(drive);
  n.maxTransfer = maxTransfer;
}

void FakeScsiTransport::refuseOpen(const std::filesystem::path& node, int error) {
  std::lock_guard lock(m_mutex);
  m_nodes[node].refusal = error;
}

int FakeScsiTransport::open(const std::filesystem::path& node, OpenMode mode) {
  std::lock_guard lock(m_mutex);
  auto it = m_nodes.find(node);
  if (it == m_nodes.end())
    return -ENOENT;
  // A refusal wins even over an attached drive; refuseOpen on an unknown node makes one without a
  // drive.
  if (it->second.refusal)
    return -it->second.refusal;
  if (!it->second.drive)
    return -ENOENT;
  // Only exclusive opens take the claim; a Commands open of a claimed node still succeeds.
  if (mode == OpenMode::Exclusive && !m_claimed.insert(node).second)
    return -EBUSY;
  ++it->second.opened;
  const int handle = m_nextHandle++;
  m_handles.emplace(handle, Handle{node, mode});
  return handle;
}

void FakeScsiTransport::close(int handle) {
  std::lock_guard lock(m_mutex);
  auto it = m_handles.find(handle);
  // An unknown handle, including a second close of the same one, is counted instead of failing.
  if (it == m_handles.end()) {
    ++m_strayCloses;
    return;
  }
  if (it->second.mode == OpenMode::Exclusive)
    m_claimed.erase(it->second.node);
  m_handles.erase(it);
}

int FakeScsiTransport::execute(int handle, sg_io_hdr_t& request) {
  std::shared_ptr<FakeMmcDrive> drive;
  {
    std::lock_guard lock(m_mutex);
    auto it = m_handles.find(handle);
    if (it == m_handles.end())
      return EBADF;
    // Any mode other than Commands gets EINVAL, returned as an errno value like the drive's own
    // failures.
    if (it->second.mode != OpenMode::Commands)
      return EINVAL;
    drive = m_nodes[it->second.node].drive;
  }
  // Runs outside the lock; the shared_ptr keeps the drive alive even if attach replaces it
  // meanwhile.
  return drive->execute(request);
}

uint32_t FakeScsiTransport::maxTransferBytes(int handle) {
  std::lock_guard lock(m_mutex);
  auto it = m_handles.find(handle);
  // 0 for an unknown handle, and also for a node attached without a limit.
  return it == m_handles.end() ? 0 : m_nodes[it->second.node].maxTransfer;
}

int FakeScsiTransport::openHandles() const {
  std::lock_guard lock(m_mutex);
  return static_cast<int>(m_handles.size());
}

int FakeScsiTransport::timesOpened(const std::filesystem::path& node) const {
  std::lock_guard lock(m_mutex);
  auto it = m_nodes.find(node);
  return it == m_nodes.end() ? 0 : it->second.opened;
}

int FakeScsiTransport::strayCloses() const {
  std::lock_guard lock(m_mutex);
  return m_strayCloses;
}

}  // namespace keln::storage
