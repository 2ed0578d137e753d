#pragma once
// The SCSI devices that the kernel lists in sysfs: under
// <sysfs>/class/scsi_device, one entry "host:channel:target:lun" a device,
// whose `device` folder holds the inquiry's peripheral type, vendor, model
// and revision and the names of its nodes (scsi_generic/sgN, block/srN).
// Only reads; nothing is opened but sysfs files.

#include <compare>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace keln::storage {

struct ScsiAddress {
  uint32_t host = 0;
  uint32_t channel = 0;
  uint32_t target = 0;
  uint64_t lun = 0;
  auto operator<=>(const ScsiAddress&) const = default;
};

struct ScsiDeviceNode {
  ScsiAddress address;
  int type = -1;                        // peripheral device type of the inquiry data (0-31)
  std::string vendor, model, revision;  // trailing blanks removed
  std::string genericNode;              // "sg3"; empty when the device has none
  std::string blockNode;                // "sr0"; empty when the device has none
  // The block node's queue limit (queue/max_sectors_kb) in bytes; 0 when
  // there is no block node or it does not say.
  uint32_t queueMaxBytes = 0;
};

struct ScsiBusListing {
  // False when <sysfs>/class/scsi_device cannot be read (no SCSI layer).
  bool readable = false;
  // Ordered by address; each address once.
  std::vector<ScsiDeviceNode> devices;
  // One line for each entry left out and why, for the caller's log.
  std::vector<std::string> notes;
};

ScsiBusListing listScsiDevices(const std::filesystem::path& sysfsRoot);

// Whether `name` can stand as a node name below /dev: letters, digits, '_'
// and '-' only, so a name read from sysfs never leads elsewhere.
bool isPlainNodeName(const std::string& name);

}  // namespace keln::storage
