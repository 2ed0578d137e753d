// Drive kinds from a fixture mount table and sysfs tree: only a mount point
// is a drive, and its kind follows the file system and the block device's
// attributes.
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>
#include <win/drivetype.h>

#include <fstream>

namespace fs = std::filesystem;
using keln::win::DriveProbe;
using keln::win::DriveType;

namespace {

// Makes any missing parent folders first, so fixture files can be written at any depth.
void writeFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

// A block device in the fixture tree: /sys/devices/<name> with its
// attributes and the /sys/dev/block/<maj:min> link the kernel makes.
void addBlock(const fs::path& sysfs, const std::string& devNo, const std::string& path,
              const std::string& removable, const std::string& scsiType) {
  // An empty removable or scsiType leaves that attribute out, as for the partitions below.
  const fs::path dir = sysfs / "devices" / path;
  fs::create_directories(dir);
  if (!removable.empty())
    writeFile(dir / "removable", removable + "\n");
  if (!scsiType.empty())
    writeFile(dir / "device" / "type", scsiType + "\n");
  fs::create_directories(sysfs / "dev" / "block");
  // The link lets a device number from the mount table, such as 8:17, lead to the device's folder.
  fs::create_symlink(dir, sysfs / "dev" / "block" / devNo);
}

}  // namespace

TEST(DriveType, KindsFollowTheMountTableAndTheBlockDevice) {
  const fs::path root = keln::test::freshFolder("drives");
  const fs::path sysfs = root / "sys";
  // The fixture has a fixed disk sda with partition sda1, a removable stick sdb with sdb1, and an
  // optical drive sr0 whose SCSI type is 5. The partitions carry only a partition file, so their
  // kind has to come from the parent disk.
  addBlock(sysfs, "8:0", "sda", "0", "0");
  addBlock(sysfs, "8:1", "sda/sda1", "", "");
  writeFile(sysfs / "devices" / "sda" / "sda1" / "partition", "1\n");
  addBlock(sysfs, "8:16", "sdb", "1", "0");
  addBlock(sysfs, "8:17", "sdb/sdb1", "", "");
  writeFile(sysfs / "devices" / "sdb" / "sdb1" / "partition", "1\n");
  addBlock(sysfs, "11:0", "sr0", "1", "5");
  DriveProbe probe{root / "mountinfo", sysfs};
  // Each line has the device number as its third field, the mount point as its fifth with blanks
  // written as \040, and the file system type after the lone dash. The network mounts have device
  // numbers with no sysfs entry, and /mnt/later is mounted twice.
  writeFile(probe.mountInfo,
            "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
            "30 22 8:17 / /media/usb\\040stick rw shared:2 - vfat /dev/sdb1 rw\n"
            "31 22 11:0 / /media/cdrom ro shared:3 - iso9660 /dev/sr0 ro\n"
            "32 22 0:50 / /net/home rw shared:4 - nfs4 server:/home rw\n"
            "33 22 0:51 / /net/share rw - cifs //srv/share rw\n"
            "34 22 0:52 / /net/ssh rw - fuse.sshfs user@host: rw\n"
            "35 22 0:23 / /run rw shared:5 - tmpfs tmpfs rw\n"
            "36 22 8:17 / /mnt/later rw - vfat /dev/sdb1 rw\n"
            "37 22 0:23 / /mnt/later rw - tmpfs tmpfs rw\n");
  // A trailing slash names the same mount point. A folder inside a mount, a parent of mounts and
  // the empty path are all no drive.
  const struct {
    const char* path;
    DriveType expected;
  } cases[] = {
      {"/", DriveType::Fixed},
      {"/media/usb stick", DriveType::Removable},
      {"/media/usb stick/", DriveType::Removable},
      {"/media/cdrom", DriveType::CdRom},
      {"/net/home", DriveType::Remote},
      {"/net/share", DriveType::Remote},
      {"/net/ssh", DriveType::Remote},
      {"/run", DriveType::Other},
      {"/mnt/later", DriveType::Other},  // the later mount hides the earlier one
      {"/media/cdrom/folder", DriveType::NotADrive},
      {"/media", DriveType::NotADrive},
      {"", DriveType::NotADrive},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(keln::win::driveType(c.path, probe), c.expected);
  }
}

TEST(DriveType, UnreadableMountTableIsNoDrive) {
  const fs::path root = keln::test::freshFolder("nodrives");
  // A mount table that cannot be read gives NotADrive even for the root.
  EXPECT_EQ(keln::win::driveType("/", DriveProbe{root / "missing", root}), DriveType::NotADrive);
}

TEST(DriveType, TheSystemsOwnTableAnswersForTheRoot) {
  // Reads the running system's table, so the test checks only that the root is some drive and that
  // a fresh folder is none.
  EXPECT_NE(keln::win::driveType("/"), DriveType::NotADrive);
  EXPECT_EQ(keln::win::driveType(keln::test::freshFolder("plain").string()), DriveType::NotADrive);
}

TEST(DriveType, ADeviceIsFoundAtTheMountPointTheTableGivesIt) {
  const fs::path root = keln::test::freshFolder("mountpoints");
  // The proc line, optional fields such as master:3 before the dash, and a line too short to parse
  // sit among the mounts being looked up.
  writeFile(root / "mountinfo",
            "22 1 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
            "98 29 11:0 / /media/ann/RESCUE\\040DISK ro,nosuid shared:51 - iso9660 /dev/sr0 ro\n"
            "99 29 8:17 / /media/ann/STICK rw master:3 shared:52 - vfat /dev/sdb1 rw\n"
            "broken line\n");
  const DriveProbe probe{root / "mountinfo", root};
  struct Case {
    const char* node;
    const char* mountPoint;
  };
  const Case cases[] = {
      {"/dev/sr0", "/media/ann/RESCUE DISK"},  // the escaped blank read
      {"/dev/sdb1", "/media/ann/STICK"},       // optional fields before the dash
      {"/dev/sr1", ""},                        // not mounted
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keln::win::mountPointOf(c.node, probe), c.mountPoint) << c.node;
  // With no readable table, no node has a mount point.
  EXPECT_EQ(keln::win::mountPointOf("/dev/sr0", DriveProbe{root / "missing", root}), "");
}
