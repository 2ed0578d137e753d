// The four drive questions answer from the drive type: exactly one is
// true for a drive of that kind, none for a path that is not a mount point.
#include <app/shellutil/disktool.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <fstream>

namespace app {
namespace {

namespace fs = std::filesystem;

TEST(DiskTool, OneAnswerPerKind) {
  const fs::path root = keln::test::freshFolder("disktool");
  const fs::path sr = root / "sys/devices/sr0";
  fs::create_directories(sr / "device");
  std::ofstream(sr / "device/type") << "5\n";
  std::ofstream(sr / "removable") << "1\n";
  fs::create_directories(root / "sys/dev/block");
  fs::create_symlink(sr, root / "sys/dev/block/11:0");
  std::ofstream(root / "mountinfo") << "31 22 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro\n"
                                       "32 22 0:50 / /net/home rw - nfs srv:/home rw\n";
  const CDiskTool tool({root / "mountinfo", root / "sys"});
  EXPECT_TRUE(tool.IsCDROMDrive("/media/cdrom"));
  EXPECT_FALSE(tool.IsRemovableDrive("/media/cdrom")) << "a CD-ROM is not also removable";
  EXPECT_TRUE(tool.IsRemoteDrive("/net/home"));
  EXPECT_FALSE(tool.IsFixedDrive("/net/home"));
  for (const char* notDrive : {"/media", "/media/cdrom/dir"}) {
    SCOPED_TRACE(notDrive);
    EXPECT_FALSE(tool.IsCDROMDrive(notDrive));
    EXPECT_FALSE(tool.IsRemovableDrive(notDrive));
    EXPECT_FALSE(tool.IsRemoteDrive(notDrive));
    EXPECT_FALSE(tool.IsFixedDrive(notDrive));
  }
}

}  // namespace
}  // namespace app
