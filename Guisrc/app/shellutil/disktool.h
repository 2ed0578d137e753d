#pragma once
// CDiskTool: four questions about a drive, answered from the kernel's
// mount table and the block devices' attributes (win/drivetype.h). A path
// is a drive only when it is a mount point; every answer is false for
// anything else.
#include <win/drivetype.h>

#include <string>

namespace app {

class CDiskTool {
 public:
  explicit CDiskTool(keln::win::DriveProbe probe = {}) : probe_(std::move(probe)) {}

  bool IsRemovableDrive(const std::string& root) const {
    return Is(root, keln::win::DriveType::Removable);
  }
  bool IsFixedDrive(const std::string& root) const { return Is(root, keln::win::DriveType::Fixed); }
  bool IsRemoteDrive(const std::string& root) const {
    return Is(root, keln::win::DriveType::Remote);
  }
  bool IsCDROMDrive(const std::string& root) const { return Is(root, keln::win::DriveType::CdRom); }

 private:
  bool Is(const std::string& root, keln::win::DriveType type) const {
    return keln::win::driveType(root, probe_) == type;
  }
  keln::win::DriveProbe probe_;
};

}  // namespace app
