#pragma once
// The layer's state behind the exported functions: the adapter table, the
// target masks and the device list, built from the SCSI devices that sysfs
// lists (optical drives, tapes and medium changers; never disks), and the
// requests that answer from them.
//
// Adapters are the (host, channel) pairs of the listed devices, numbered in
// ascending order on the first listing, at most 16; pairs that appear later
// take the next numbers, so a device keeps its numbers. Devices stay at the
// same address until the context goes, so a command may run on a device
// while another thread lists the devices again.

#include <kelnaspi64/kelnaspi64.h>
#include <storage/scsibus.h>
#include <storage/scsitransport.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "aspidevice.h"

namespace keln::aspi {

struct AspiOptions {
  std::filesystem::path sysfsRoot = "/sys";
  std::filesystem::path deviceRoot = "/dev";
  // The kernel's SG_IO transport when null.
  std::shared_ptr<storage::ScsiTransport> transport;
  // How long a command waits for another thread's command on its device.
  std::chrono::milliseconds lockWait{300000};
  // A listing that failed is not tried again before this has passed (except
  // by installDevices()).
  std::chrono::milliseconds retryAfter{10000};
  // steady_clock::now when null.
  std::function<std::chrono::steady_clock::time_point()> clock;
  // One line for each device left out, each failed listing and each claim
  // refused; called from any thread. Dropped when null.
  std::function<void(const std::string&)> log;
};

class AspiContext {
 public:
  static constexpr uint32_t kMaxAdapters = 16;

  explicit AspiContext(AspiOptions options = {});
  AspiContext(const AspiContext&) = delete;
  AspiContext& operator=(const AspiContext&) = delete;

  // The exported functions of kelnaspi64.h, in their order there. Each lists
  // the devices first while they are not listed.
  uint32_t supportInfo();
  uint32_t sendCommand(void* srb);
  uint32_t driveLetter(int adapter, int target, int lun);
  uint32_t maxTransferSize(int adapter, int target, int lun);
  uint32_t notifyMediaChange(int adapter, int target, int lun);
  uint32_t blockDevice(int adapter, int target, int lun, int block);
  uint32_t setTimeout(int adapter, int target, int lun, uint32_t seconds);
  uint32_t installDevices();

 private:
  struct Adapter {
    uint32_t host = 0, channel = 0;
    uint32_t alignmentMask = 0;
    uint32_t maxTransfer = 0;
    uint32_t maxTargets = 0;
  };

  void ensureListed();
  // Adds the devices not listed yet; the adapter count, or nullopt when the
  // devices cannot be listed. The caller holds m_scanLock.
  std::optional<uint32_t> scanDevices();
  std::unique_ptr<AspiDevice> openDevice(int adapter, const storage::ScsiDeviceNode& node);
  void updateAdapters();
  AspiDevice* findDevice(int adapter, int target, int lun) const;
  uint8_t hostAdapterInquiry(SRB_HAInquiry* srb) const;
  uint8_t deviceType(SRB_GDEVBlock* srb) const;
  uint8_t execScsiCommand(SRB_ExecSCSICmd* srb);
  void log(const std::string& line) const;

  AspiOptions m_options;

  std::mutex m_scanLock;  // one listing at a time, and m_lastFailure
  std::optional<std::chrono::steady_clock::time_point> m_lastFailure;
  std::atomic<bool> m_listed{false};

  mutable std::shared_mutex m_listLock;  // everything below
  std::array<Adapter, kMaxAdapters> m_adapters{};
  std::array<uint32_t, kMaxAdapters> m_targetMasks{};
  uint32_t m_adapterCount = 0;
  std::vector<std::unique_ptr<AspiDevice>> m_devices;
};

}  // namespace keln::aspi
