#pragma once
// One SCSI device of the layer: its address (adapter number, target, lun),
// its peripheral type, the open node its commands go through, and its own
// SG_IO request. The request is the device's, so the device's commands run
// one at a time.

#include <kelnaspi64/kelnaspi64.h>
#include <storage/scsibus.h>
#include <storage/scsihandle.h>
#include <storage/scsitransport.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

namespace keln::aspi {

constexpr uint32_t kDefaultTimeoutSeconds = 600;
// The most seconds whose milliseconds fit the request's 32-bit field.
constexpr uint32_t kMaxTimeoutSeconds = UINT32_MAX / 1000;
constexpr uint32_t kDefaultMaxTransfer = 0x10000;
// Sense bytes the device's request takes; an SRB returns at most 16.
constexpr uint8_t kRequestSenseSize = 112;

class AspiDevice {
 public:
  // `commands` is the open node commands go through; `blockNode` the path of
  // the block node that claim() opens exclusively, empty when the device has
  // none. The transport must outlive the device.
  AspiDevice(int adapter, const storage::ScsiDeviceNode& node, storage::ScsiTransport* transport,
             storage::ScsiHandle commands, std::filesystem::path blockNode, uint32_t maxTransfer);
  AspiDevice(const AspiDevice&) = delete;
  AspiDevice& operator=(const AspiDevice&) = delete;

  int adapter() const { return m_adapter; }
  int target() const { return static_cast<int>(m_address.target); }
  int lun() const { return static_cast<int>(m_address.lun); }
  uint8_t type() const { return m_type; }
  const storage::ScsiAddress& address() const { return m_address; }
  uint32_t maxTransfer() const { return m_maxTransfer; }

  // Sets the time-out of later commands and returns the one in effect (0
  // means the default; larger values than kMaxTimeoutSeconds are cut).
  uint32_t setTimeout(uint32_t seconds);

  // Runs the command of `srb` and writes its results (status, host and
  // target status, sense data). Waits at most `wait` for a command of
  // another thread on this device: SS_ASPI_IS_BUSY then, with the SRB
  // untouched. Returns the final SRB status. Notifying the caller is not
  // done here.
  uint8_t execute(SRB_ExecSCSICmd* srb, std::chrono::milliseconds wait);

  // Claims the block node exclusively until release(); true when it is
  // claimed (also when it was already), else false with the reason. A device
  // without a block node has nothing to claim: true.
  [[nodiscard]] bool claim(std::string* reason);
  void release();

 private:
  const int m_adapter;
  const storage::ScsiAddress m_address;
  const uint8_t m_type;
  storage::ScsiTransport* const m_transport;
  const storage::ScsiHandle m_commands;
  const std::filesystem::path m_blockNode;
  const uint32_t m_maxTransfer;
  std::atomic<uint32_t> m_timeoutSeconds{kDefaultTimeoutSeconds};

  // Whose turn it is at the request: a command waits for its turn at most
  // the caller's wait. (A timed mutex would do, but its timed lock is one the
  // thread checker cannot follow.)
  [[nodiscard]] bool takeTurn(std::chrono::milliseconds wait);
  void endTurn();
  uint8_t runRequest(SRB_ExecSCSICmd* srb, int direction);

  std::mutex m_turnLock;
  std::condition_variable m_turnFree;
  bool m_requestBusy = false;  // guarded by m_turnLock

  // The request, used only by the command whose turn it is.
  sg_io_hdr_t m_request{};
  uint8_t m_cdb[16] = {};
  uint8_t m_sense[kRequestSenseSize] = {};

  std::mutex m_claimLock;
  storage::ScsiHandle m_claim;
};

}  // namespace keln::aspi
