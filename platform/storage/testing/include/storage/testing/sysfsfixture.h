#pragma once
// A sysfs tree written by a test: the entries of class/scsi_device that
// listScsiDevices() reads, one folder a device, with its attributes and the
// names of its nodes.

#include <filesystem>
#include <string>
#include <utility>

namespace keln::storage {

// An optical drive at `address` unless the setters say otherwise:
// scsiDevice("0:0:1:0").withGeneric("sg1").withBlock("sr0").
struct FixtureDevice {
  std::string address;     // the entry's name, "host:channel:target:lun"
  std::string type = "5";  // the text of the `type` attribute
  std::string vendor = "KELNTEST";
  std::string model = "FAKE MMC DRIVE";
  std::string revision = "1.00";
  std::string genericNode;   // "sg0"; none when empty
  std::string blockNode;     // "sr0"; none when empty
  std::string maxSectorsKb;  // the block node's queue limit; none when empty

  FixtureDevice& withType(std::string v) { return set(type, std::move(v)); }
  FixtureDevice& withVendor(std::string v) { return set(vendor, std::move(v)); }
  FixtureDevice& withModel(std::string v) { return set(model, std::move(v)); }
  FixtureDevice& withRevision(std::string v) { return set(revision, std::move(v)); }
  FixtureDevice& withGeneric(std::string v) { return set(genericNode, std::move(v)); }
  FixtureDevice& withBlock(std::string v) { return set(blockNode, std::move(v)); }
  FixtureDevice& withQueueLimit(std::string v) { return set(maxSectorsKb, std::move(v)); }

 private:
  FixtureDevice& set(std::string& field, std::string v) {
    field = std::move(v);
    return *this;
  }
};

inline FixtureDevice scsiDevice(std::string address) {
  FixtureDevice device;
  device.address = std::move(address);
  return device;
}

class SysfsFixture {
 public:
  // Makes <root>/class/scsi_device.
  explicit SysfsFixture(std::filesystem::path root);
  void add(const FixtureDevice& device);
  const std::filesystem::path& root() const { return m_root; }

 private:
  std::filesystem::path m_root;
};

}  // namespace keln::storage
