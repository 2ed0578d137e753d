// A real drive's mount point as the mount table gives it.
#include "devices/mountfolder.h"

#include <gtest/gtest.h>

namespace keln::tk {
namespace {

TEST(MountFolder, ARealDriveIsFoundByItsDeviceNodeInTheMountTable) {
  const std::string table =
      "22 1 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
      "98 29 11:0 / /media/ann/RESCUE\\040DISK ro,nosuid shared:51 - iso9660 /dev/sr0 ro\n"
      "99 29 8:17 / /media/ann/STICK rw master:3 shared:52 - vfat /dev/sdb1 rw\n"
      "broken line\n";
  struct Case {
    const char* node;
    const char* mountPoint;
  };
  const Case cases[] = {
      {"/dev/sr0", "/media/ann/RESCUE DISK"},  // the escaped blank read
      {"/dev/sdb1", "/media/ann/STICK"},       // optional fields before the dash
      {"/dev/sr1", ""},                        // not mounted
  };
  for (const Case& c : cases)
    EXPECT_EQ(mountPointOf(table, c.node), c.mountPoint) << c.node;
}

}  // namespace
}  // namespace keln::tk
