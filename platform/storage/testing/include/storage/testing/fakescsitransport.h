#pragma once
// The SCSI transport of tests: device nodes are names with a FakeMmcDrive
// behind them. Opening a node that has no drive fails with ENOENT; a node
// can be made to refuse opening with a chosen errno (a node the user may not
// open); an exclusive claim of a node that is claimed already fails with
// EBUSY, as O_EXCL does. Counts what is open, so tests see leaked handles.

#include <storage/scsitransport.h>
#include <storage/testing/fakemmcdrive.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace keln::storage {

class FakeScsiTransport : public ScsiTransport {
 public:
  void attach(const std::filesystem::path& node, std::shared_ptr<FakeMmcDrive> drive,
              uint32_t maxTransfer = 0);
  void refuseOpen(const std::filesystem::path& node, int error);

  int open(const std::filesystem::path& node, OpenMode mode) override;
  void close(int handle) override;
  int execute(int handle, sg_io_hdr_t& request) override;
  uint32_t maxTransferBytes(int handle) override;

  int openHandles() const;
  // How often `node` was opened successfully, in any mode.
  int timesOpened(const std::filesystem::path& node) const;
  // Closes of handles that were not open.
  int strayCloses() const;

 private:
  struct Node {
    std::shared_ptr<FakeMmcDrive> drive;
    uint32_t maxTransfer = 0;
    int refusal = 0;
    int opened = 0;
  };
  struct Handle {
    std::filesystem::path node;
    OpenMode mode;
  };
  mutable std::mutex m_mutex;
  std::map<std::filesystem::path, Node> m_nodes;
  std::map<int, Handle> m_handles;
  std::set<std::filesystem::path> m_claimed;
  int m_nextHandle = 3;
  int m_strayCloses = 0;
};

}  // namespace keln::storage
