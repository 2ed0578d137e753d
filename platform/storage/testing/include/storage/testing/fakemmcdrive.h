#pragma once
// A scripted MMC drive for tests of everything above the SCSI transport. It
// answers TEST UNIT READY, INQUIRY, READ CAPACITY(10) and READ(10) from a
// small image of 2048-byte blocks, every other command with CHECK CONDITION
// (ILLEGAL REQUEST, invalid command operation code), and can be told to
// answer the next commands with a chosen failure. It records every command
// and the most commands it ever ran at once.

#include <storage/scsitransport.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace keln::storage {

struct FakeDriveIdentity {
  uint8_t type = 5;  // peripheral device type
  std::string vendor = "KELNTEST";
  std::string product = "FAKE MMC DRIVE";
  std::string revision = "1.00";
};

struct RecordedCommand {
  std::vector<uint8_t> cdb;  // the command block, cmd_len bytes
  int direction = 0;         // SG_DXFER_*
  uint32_t length = 0;       // dxfer_len
  uint32_t timeoutMs = 0;
  uint8_t senseMax = 0;  // mx_sb_len
};

class FakeMmcDrive {
 public:
  static constexpr uint32_t kBlockSize = 2048;

  explicit FakeMmcDrive(FakeDriveIdentity identity = {});

  // A medium whose blocks are `image` (a multiple of kBlockSize bytes).
  void loadMedium(std::vector<uint8_t> image);
  void removeMedium();

  // The next command fails in the way named; several queue up in order.
  void failNextWithErrno(int error);                               // the request is refused
  void failNextWithHostStatus(uint16_t hostStatus);                // SCSI status 0
  void failNextWithDriverStatus(uint16_t driverStatus);            // SCSI status 0
  void failNextWithSense(uint8_t key, uint8_t asc, uint8_t ascq);  // CHECK CONDITION

  // Called inside every command, after it is recorded and before it is
  // answered; set before any command runs.
  void setCommandHook(std::function<void(const RecordedCommand&)> hook) {
    m_hook = std::move(hook);
  }

  // Runs one request as ScsiTransport::execute does: 0 or an errno.
  int execute(sg_io_hdr_t& request);

  std::vector<RecordedCommand> commands() const;
  int mostAtOnce() const { return m_mostAtOnce.load(); }

 private:
  struct Fault {
    enum Kind { Errno, Host, Driver, Sense } kind;
    int value = 0;
    uint8_t key = 0, asc = 0, ascq = 0;
  };
  std::optional<Fault> takeFault();
  void answer(sg_io_hdr_t& request, const std::vector<uint8_t>& cdb);

  FakeDriveIdentity m_identity;
  mutable std::mutex m_mutex;  // the medium, the faults and the record
  std::optional<std::vector<uint8_t>> m_medium;
  std::deque<Fault> m_faults;
  std::vector<RecordedCommand> m_commands;
  std::function<void(const RecordedCommand&)> m_hook;
  std::atomic<int> m_running{0};
  std::atomic<int> m_mostAtOnce{0};
};

}  // namespace keln::storage
