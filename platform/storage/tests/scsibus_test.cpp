// Reading the SCSI devices of a sysfs tree: addresses, attributes, node
// names and queue limits, and what is left out.

#include <gtest/gtest.h>
#include <storage/scsibus.h>
#include <storage/testing/sysfsfixture.h>
#include <testsupport/hermetic.h>

#include <fstream>

namespace keln::storage {
namespace {

// Devices are added out of order; the listing comes back sorted by address, host first, so 2:0:0:0
// ends up last.
TEST(ScsiBus, ReadsEachDeviceInAddressOrder) {
  SysfsFixture sysfs(keln::test::freshFolder("sysfs"));
  sysfs.add(scsiDevice("2:0:0:0").withType("1").withVendor("TAPES").withGeneric("sg4"));
  sysfs.add(scsiDevice("0:0:1:0")
                .withType("5")
                .withVendor("DRIVES")
                .withModel("WRITER 9")
                .withRevision("1.0a")
                .withGeneric("sg1")
                .withBlock("sr0")
                .withQueueLimit("120"));
  sysfs.add(scsiDevice("0:0:0:0").withType("0").withGeneric("sg0"));
  const ScsiBusListing listing = listScsiDevices(sysfs.root());

  ASSERT_TRUE(listing.readable);
  ASSERT_EQ(listing.devices.size(), 3u);
  EXPECT_EQ(listing.devices[0].address, (ScsiAddress{0, 0, 0, 0}));
  EXPECT_EQ(listing.devices[0].type, 0);
  const ScsiDeviceNode& drive = listing.devices[1];
  EXPECT_EQ(drive.address, (ScsiAddress{0, 0, 1, 0}));
  EXPECT_EQ(drive.type, 5);
  // The fixture wrote this value with trailing blanks and a line feed, so the reader must return
  // it trimmed.
  EXPECT_EQ(drive.vendor, "DRIVES");
  EXPECT_EQ(drive.model, "WRITER 9");
  EXPECT_EQ(drive.revision, "1.0a");
  EXPECT_EQ(drive.genericNode, "sg1");
  EXPECT_EQ(drive.blockNode, "sr0");
  // max_sectors_kb counts KiB: 120 becomes 120 * 1024 = 122880 bytes.
  EXPECT_EQ(drive.queueMaxBytes, 120u * 1024u);
  EXPECT_EQ(listing.devices[2].address, (ScsiAddress{2, 0, 0, 0}));
  // Without a block node there is no queue to read, so the limit stays 0, meaning unknown.
  EXPECT_EQ(listing.devices[2].blockNode, "");
  EXPECT_EQ(listing.devices[2].queueMaxBytes, 0u);
  EXPECT_TRUE(listing.notes.empty());
}

TEST(ScsiBus, EntriesThatCannotBeReadAreLeftOutWithANote) {
  SysfsFixture sysfs(keln::test::freshFolder("sysfs"));
  sysfs.add(scsiDevice("0:0:0:0").withGeneric("sg0"));
  // Six entries are refused, each with a note: an address that is not numbers, one with only three
  // parts, one with a letter in its last part, and the types five, 32 and -1.
  sysfs.add(scsiDevice("not-an-address").withGeneric("sg1"));
  sysfs.add(scsiDevice("1:2:3").withGeneric("sg2"));
  sysfs.add(scsiDevice("0:0:1:0").withType("five").withGeneric("sg3"));
  sysfs.add(scsiDevice("0:0:2:0").withType("32").withGeneric("sg4"));
  sysfs.add(scsiDevice("0:0:3:0").withType("-1").withGeneric("sg5"));
  sysfs.add(scsiDevice("0:0:4:x").withGeneric("sg6"));
  const ScsiBusListing listing = listScsiDevices(sysfs.root());

  ASSERT_EQ(listing.devices.size(), 1u);
  EXPECT_EQ(listing.devices[0].genericNode, "sg0");
  EXPECT_EQ(listing.notes.size(), 6u);
}

TEST(ScsiBus, QueueLimitsOutsideTheirRangeAreUnknown) {
  // The empty string makes the fixture write no max_sectors_kb file at all; the other values are
  // zero, negative, too large or not a number, and each leaves the limit at 0.
  for (const char* limit : {"0", "-4", "4194304", "lots", ""}) {
    SysfsFixture sysfs(keln::test::freshFolder("sysfs"));
    sysfs.add(scsiDevice("0:0:0:0").withBlock("sr0").withQueueLimit(limit));
    const ScsiBusListing listing = listScsiDevices(sysfs.root());
    ASSERT_EQ(listing.devices.size(), 1u);
    EXPECT_EQ(listing.devices[0].queueMaxBytes, 0u) << limit;
  }
}

TEST(ScsiBus, NodeNamesThatCouldLeadElsewhereAreNotTaken) {
  SysfsFixture sysfs(keln::test::freshFolder("sysfs"));
  sysfs.add(scsiDevice("0:0:0:0"));
  const auto device = sysfs.root() / "class" / "scsi_device" / "0:0:0:0" / "device";
  // Only sg7 is a plain name; a dot, a blank or a trailing .. rules the others out, so no block
  // node is found either.
  std::filesystem::create_directories(device / "scsi_generic" / "sg.x");
  std::filesystem::create_directories(device / "scsi_generic" / "sg 1");
  std::filesystem::create_directories(device / "block" / "sr0..");
  std::filesystem::create_directories(device / "scsi_generic" / "sg7");
  const ScsiBusListing listing = listScsiDevices(sysfs.root());
  ASSERT_EQ(listing.devices.size(), 1u);
  EXPECT_EQ(listing.devices[0].genericNode, "sg7");
  EXPECT_EQ(listing.devices[0].blockNode, "");

  EXPECT_TRUE(isPlainNodeName("sr0"));
  for (const char* name : {"", ".", "..", "sg/0", "sg 0", "sr0\n"})
    EXPECT_FALSE(isPlainNodeName(name)) << name;
}

TEST(ScsiBus, AMissingScsiLayerIsNotReadable) {
  // A fresh folder lacks class/scsi_device, which the fixture would otherwise create, so the whole
  // tree counts as unreadable.
  const ScsiBusListing listing = listScsiDevices(keln::test::freshFolder("nosysfs"));
  EXPECT_FALSE(listing.readable);
  EXPECT_TRUE(listing.devices.empty());
}

}  // namespace
}  // namespace keln::storage
