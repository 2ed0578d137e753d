#pragma once
// The kind of drive a path is the root of, from the kernel's mount table and
// the block devices' attributes in sysfs. A path is a drive only when it is
// a mount point itself; any folder below one is not.

#include <filesystem>
#include <string>

namespace keln::win {

enum class DriveType {
  NotADrive,  // not a mount point (or the mount table cannot be read)
  Removable,  // a block device whose `removable` attribute is 1
  Fixed,      // any other block device
  Remote,     // nfs, nfs4, cifs, smb3, fuse.sshfs
  CdRom,      // a SCSI CD-ROM (device type 5, sr*)
  Other,      // mounted, but on no block device (tmpfs, proc, ...)
};

// Where the answers come from; tests give a fixture table and tree.
struct DriveProbe {
  std::filesystem::path mountInfo = "/proc/self/mountinfo";
  std::filesystem::path sysfs = "/sys";
};

DriveType driveType(const std::string& path, const DriveProbe& probe = {});

// Where the block device `node` ("/dev/sr0") is mounted (the latest mount
// of it); empty when it is not mounted or the table cannot be read.
std::string mountPointOf(const std::string& node, const DriveProbe& probe = {});

}  // namespace keln::win
