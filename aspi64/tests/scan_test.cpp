// Listing the devices from sysfs: which devices are offered, through which
// node, under which adapter number, and that every scan lists a device once
// and leaves no node open that it does not use.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "aspitestbed.h"

namespace keln::aspi::test {
namespace {

using storage::scsiDevice;

// The peripheral type SC_GET_DEV_TYPE reports, or -1 when there is no device.
int typeAt(AspiContext& context, uint8_t adapter, uint8_t target, uint8_t lun = 0) {
  SRB_GDEVBlock srb;
  std::memset(&srb, 0, sizeof srb);
  srb.SRB_Cmd = SC_GET_DEV_TYPE;
  srb.SRB_HaId = adapter;
  srb.SRB_Target = target;
  srb.SRB_Lun = lun;
  return context.sendCommand(&srb) == SS_COMP ? srb.SRB_DeviceType : -1;
}

// The vendor text the device at the address answers INQUIRY with; empty
// when the command fails.
std::string vendorAt(AspiContext& context, uint8_t adapter, uint8_t target) {
  uint8_t data[36] = {};
  SRB_ExecSCSICmd srb =
      execSrb(adapter, target, 0, {0x12, 0, 0, 0, 36, 0}, SRB_DIR_IN, data, sizeof data);
  if (context.sendCommand(&srb) != SS_COMP)
    return "";
  std::string vendor(reinterpret_cast<char*>(data + 8), 8);
  // Trailing spaces are cut; for a vendor of only spaces, find_last_not_of gives npos, npos + 1 is
  // 0, and the result is empty.
  return vendor.substr(0, vendor.find_last_not_of(' ') + 1);
}

TEST(AspiScan, OffersOpticalDrivesTapesAndChangersButNeverDisks) {
  AspiTestbed bed;
  bed.add(scsiDevice("0:0:0:0").withType("0").withGeneric("sg0"));  // a disk
  bed.add(scsiDevice("1:0:0:0").withType("5").withGeneric("sg1").withBlock("sr0"));
  bed.add(scsiDevice("1:0:1:0").withType("1").withGeneric("sg2"));
  bed.add(scsiDevice("1:0:2:0").withType("8").withGeneric("sg3"));
  bed.add(scsiDevice("1:0:3:0").withType("3").withGeneric("sg4"));  // a processor
  auto context = bed.context();

  // Host 0 holds only the disk, so it is no adapter.
  EXPECT_EQ(context->supportInfo(), 0x0101u);
  // Host 1 becomes adapter 0, with targets 0, 1 and 2 of types 5, 1 and 8. Target 3, the
  // processor, is not offered.
  EXPECT_EQ(typeAt(*context, 0, 0), 5);
  EXPECT_EQ(typeAt(*context, 0, 1), 1);
  EXPECT_EQ(typeAt(*context, 0, 2), 8);
  EXPECT_EQ(typeAt(*context, 0, 3), -1);
  EXPECT_EQ(bed.transport->timesOpened(bed.node("sg0")), 0) << "the disk's node was opened";
  EXPECT_EQ(bed.transport->timesOpened(bed.node("sg4")), 0);
}

TEST(AspiScan, PrefersTheGenericNodeAndFallsBackToTheBlockNode) {
  AspiTestbed bed;
  bed.add(scsiDevice("0:0:0:0").withGeneric("sg0").withBlock("sr0"));
  bed.add(scsiDevice("0:0:1:0").withGeneric("sg1").withBlock("sr1"));
  // sg1 refuses to open, so target 1 is reached through sr1; target 2 has only a block node, and
  // target 0 opens sg0 and never sr0.
  bed.transport->refuseOpen(bed.node("sg1"), EACCES);
  bed.add(scsiDevice("0:0:2:0").withBlock("sr2"));
  auto context = bed.context();

  ASSERT_EQ(context->supportInfo(), 0x0101u);
  EXPECT_EQ(bed.transport->timesOpened(bed.node("sg0")), 1);
  EXPECT_EQ(bed.transport->timesOpened(bed.node("sr0")), 0);
  EXPECT_EQ(bed.transport->timesOpened(bed.node("sr1")), 1);
  EXPECT_EQ(bed.transport->timesOpened(bed.node("sr2")), 1);
  for (uint8_t target : {0, 1, 2})
    EXPECT_EQ(vendorAt(*context, 0, target), "KELNTEST") << "target " << int(target);
}

TEST(AspiScan, ADeviceThatCannotBeOpenedIsLeftOutAndLogged) {
  AspiTestbed bed;
  bed.add(scsiDevice("0:0:0:0").withVendor("LOCKED").withGeneric("sg0"));
  // The refused device is missing from the listing, while the next one keeps target 1; the log
  // names the node with the errno text and the device's vendor.
  bed.transport->refuseOpen(bed.node("sg0"), EACCES);
  bed.add(scsiDevice("0:0:1:0").withGeneric("sg1"));
  auto context = bed.context();

  EXPECT_EQ(context->supportInfo(), 0x0101u);
  EXPECT_EQ(typeAt(*context, 0, 0), -1);
  EXPECT_EQ(typeAt(*context, 0, 1), 5);
  EXPECT_NE(bed.log().find("/fakedev/sg0: Permission denied"), std::string::npos) << bed.log();
  EXPECT_NE(bed.log().find("LOCKED"), std::string::npos) << bed.log();
}

TEST(AspiScan, AdaptersAreHostChannelPairsInAscendingOrder) {
  AspiTestbed bed;
  // Written out of order; the numbers follow the addresses.
  bed.add(scsiDevice("7:0:0:0").withVendor("HOST7").withGeneric("sg0"));
  bed.add(scsiDevice("0:1:0:0").withVendor("HOST0CH1").withGeneric("sg1"));
  bed.add(scsiDevice("3:0:2:0").withVendor("HOST3").withGeneric("sg2"));
  bed.add(scsiDevice("0:0:5:0").withVendor("HOST0CH0").withGeneric("sg3"));
  auto context = bed.context();

  // The four host:channel pairs, sorted as (0,0), (0,1), (3,0) and (7,0), become adapters 0 to 3
  // (0x0104); each device keeps its target number within its adapter.
  EXPECT_EQ(context->supportInfo(), 0x0104u);
  EXPECT_EQ(vendorAt(*context, 0, 5), "HOST0CH0");
  EXPECT_EQ(vendorAt(*context, 1, 0), "HOST0CH1");
  EXPECT_EQ(vendorAt(*context, 2, 2), "HOST3");
  EXPECT_EQ(vendorAt(*context, 3, 0), "HOST7");
}

TEST(AspiScan, TwentyAdaptersKeepTheFirstSixteen) {
  AspiTestbed bed;
  // Hosts are added from 19 down to 0. After sorting, hosts 0 to 15 fill the 16 slots (0x0110),
  // while hosts 16 to 19 are never opened and each gets a "left out" log line.
  for (int host = 19; host >= 0; --host) {
    const std::string n = std::to_string(host);
    bed.add(scsiDevice(n + ":0:0:0").withVendor("HOST" + n).withGeneric("sg" + n));
  }
  auto context = bed.context();

  EXPECT_EQ(context->supportInfo(), 0x0110u);
  for (int adapter = 0; adapter < 16; ++adapter)
    EXPECT_EQ(vendorAt(*context, static_cast<uint8_t>(adapter), 0),
              "HOST" + std::to_string(adapter));
  for (int host = 16; host < 20; ++host) {
    EXPECT_EQ(bed.transport->timesOpened(bed.node("sg" + std::to_string(host))), 0);
    EXPECT_NE(bed.log().find("device " + std::to_string(host) + ":0:0:0 left out"),
              std::string::npos)
        << bed.log();
  }
}

TEST(AspiScan, ForcedScansListEachDeviceOnceAndKeepItsNumbers) {
  AspiTestbed bed;
  bed.add(scsiDevice("5:0:0:0").withVendor("FIRST").withGeneric("sg0"));
  bed.add(scsiDevice("5:0:1:0").withType("1").withGeneric("sg1"));
  auto context = bed.context();
  ASSERT_EQ(context->supportInfo(), 0x0101u);
  // Each forced scan returns the adapter count and opens no node again, so the one handle each for
  // sg0 and sg1 stays open.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(context->installDevices(), 1u);
  EXPECT_EQ(bed.transport->timesOpened(bed.node("sg0")), 1);
  EXPECT_EQ(bed.transport->timesOpened(bed.node("sg1")), 1);
  EXPECT_EQ(bed.transport->openHandles(), 2);

  // A device on a lower host that appears later takes the next number; the
  // listed ones keep theirs.
  bed.add(scsiDevice("0:0:3:0").withVendor("LATER").withGeneric("sg2"));
  // SAMEBUS joins host 5 channel 0, which is adapter 0, at target 4. LATER makes host 0 into
  // adapter 1, holding LATER at target 3.
  bed.add(scsiDevice("5:0:4:0").withVendor("SAMEBUS").withGeneric("sg3"));
  // The count is now 2, and the two new devices add one handle each, four in all.
  EXPECT_EQ(context->installDevices(), 2u);
  EXPECT_EQ(vendorAt(*context, 0, 0), "FIRST");
  EXPECT_EQ(vendorAt(*context, 0, 4), "SAMEBUS");
  EXPECT_EQ(vendorAt(*context, 1, 3), "LATER");
  EXPECT_EQ(bed.transport->openHandles(), 4);
}

TEST(AspiScan, TwoEntriesOfOneDeviceListItOnce) {
  AspiTestbed bed;
  bed.add(scsiDevice("0:0:0:0").withGeneric("sg0"));
  // "00" names the same target as "0", so both entries are one device and sg0 is opened once.
  bed.add(scsiDevice("0:0:00:0").withGeneric("sg0"));
  auto context = bed.context();
  ASSERT_EQ(context->supportInfo(), 0x0101u);
  EXPECT_EQ(bed.transport->timesOpened(bed.node("sg0")), 1);
}

TEST(AspiScan, AddressesAnSrbCannotCarryAreLeftOut) {
  AspiTestbed bed;
  // Target 40 is past the 32 targets an SRB addresses and lun 300 does not fit the byte SRB_Lun,
  // so neither node is opened; 31:7 is the edge that is kept.
  bed.add(scsiDevice("0:0:40:0").withGeneric("sg0"));
  bed.add(scsiDevice("0:0:1:300").withGeneric("sg1"));
  bed.add(scsiDevice("0:0:31:7").withGeneric("sg2"));
  auto context = bed.context();

  EXPECT_EQ(context->supportInfo(), 0x0101u);
  EXPECT_EQ(typeAt(*context, 0, 31, 7), 5);
  EXPECT_EQ(bed.transport->timesOpened(bed.node("sg0")), 0);
  EXPECT_EQ(bed.transport->timesOpened(bed.node("sg1")), 0);
  EXPECT_NE(bed.log().find("0:0:40:0 left out"), std::string::npos) << bed.log();
}

TEST(AspiScan, MaximumTransferComesFromTheQueueLimitsCapped) {
  struct Case {
    const char* name;
    std::string maxSectorsKb;  // the block node's queue limit
    bool blockNode;
    uint32_t nodeAnswer;  // what the open node says
    uint32_t expected;
  };
  // max_sectors_kb is in KiB: 32 gives 32 × 1024 = 0x8000, and 1024 gives 0x100000, capped to
  // 0x10000. A block node's queue limit is used over the node's own answer, and a zero answer
  // gives 0x10000.
  const Case cases[] = {
      {"queue below the cap", "32", true, 0, 0x8000},
      {"queue above the cap", "1024", true, 0, 0x10000},
      {"the queue wins over the node", "16", true, 0x20000, 0x4000},
      {"no queue: the node's answer", "", false, 0x6000, 0x6000},
      {"no queue, node above the cap", "", false, 0x40000, 0x10000},
      {"nothing said: the default", "", false, 0, 0x10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AspiTestbed bed;
    bed.add(scsiDevice("0:0:0:0")
                .withGeneric("sg0")
                .withBlock(c.blockNode ? "sr0" : "")
                .withQueueLimit(c.maxSectorsKb),
            c.nodeAnswer);
    auto context = bed.context();
    EXPECT_EQ(context->maxTransferSize(0, 0, 0), c.expected);

    SRB_HAInquiry inquiry;
    std::memset(&inquiry, 0, sizeof inquiry);
    inquiry.SRB_Cmd = SC_HA_INQUIRY;
    ASSERT_EQ(context->sendCommand(&inquiry), SS_COMP);
    uint32_t adapterMax = 0;
    // HA_Unique bytes 4 to 7 carry the adapter's maximum transfer, equal here to that of its one
    // device.
    std::memcpy(&adapterMax, &inquiry.HA_Unique[4], 4);
    EXPECT_EQ(adapterMax, c.expected);
  }
}

TEST(AspiScan, TheAdapterTakesTheSmallestTransferOfItsDevices) {
  AspiTestbed bed;
  // 64 KiB is 0x10000 and 8 KiB is 0x2000; the adapter reports the smaller, while device 0 keeps
  // its own 0x10000.
  bed.add(scsiDevice("0:0:0:0").withGeneric("sg0").withBlock("sr0").withQueueLimit("64"));
  bed.add(scsiDevice("0:0:9:0").withGeneric("sg1").withBlock("sr1").withQueueLimit("8"));
  auto context = bed.context();
  SRB_HAInquiry inquiry;
  std::memset(&inquiry, 0, sizeof inquiry);
  inquiry.SRB_Cmd = SC_HA_INQUIRY;
  ASSERT_EQ(context->sendCommand(&inquiry), SS_COMP);
  EXPECT_EQ(inquiry.HA_Unique[3], 16) << "maximum targets cover target 9";
  uint32_t adapterMax = 0;
  std::memcpy(&adapterMax, &inquiry.HA_Unique[4], 4);
  EXPECT_EQ(adapterMax, 0x2000u);
  EXPECT_EQ(context->maxTransferSize(0, 0, 0), 0x10000u);
}

TEST(AspiScan, EveryNodeIsClosedWhenTheContextGoes) {
  AspiTestbed bed;
  bed.add(scsiDevice("0:0:0:0").withGeneric("sg0").withBlock("sr0"));
  bed.add(scsiDevice("0:0:1:0").withGeneric("sg1"));
  // sg1 refuses to open, so it holds no handle. Destroying the context closes both open handles
  // and closes nothing it did not open.
  bed.transport->refuseOpen(bed.node("sg1"), EACCES);
  {
    auto context = bed.context();
    ASSERT_EQ(context->supportInfo(), 0x0101u);
    ASSERT_EQ(context->blockDevice(0, 0, 0, 1), 0u);
    EXPECT_EQ(bed.transport->openHandles(), 2);  // sg0 and the claim of sr0
  }
  EXPECT_EQ(bed.transport->openHandles(), 0);
  EXPECT_EQ(bed.transport->strayCloses(), 0);
}

TEST(AspiScan, AFailedListingIsTriedAgainOnlyAfterTheInterval) {
  AspiTestbed bed;
  const std::filesystem::path classFolder = bed.sysfs.root() / "class" / "scsi_device";
  // Without the class folder the first listing fails and writes one log line.
  std::filesystem::remove_all(bed.sysfs.root() / "class");
  AspiOptions options;
  options.retryAfter = std::chrono::seconds(10);
  auto context = bed.context(options);

  EXPECT_EQ(context->supportInfo(), 0xE800u);
  EXPECT_EQ(bed.logLines().size(), 1u) << bed.log();

  std::filesystem::create_directories(classFolder);
  bed.add(scsiDevice("0:0:0:0").withGeneric("sg0"));
  // Nine seconds into a ten-second retryAfter, the failure is answered again without listing or
  // logging, and maxTransferSize falls back to 0x10000.
  bed.advanceClock(std::chrono::seconds(9));
  EXPECT_EQ(context->supportInfo(), 0xE800u) << "listed again before the interval";
  EXPECT_EQ(context->maxTransferSize(0, 0, 0), 0x10000u);
  EXPECT_EQ(bed.logLines().size(), 1u) << bed.log();

  // At ten seconds the interval has passed, so the next call lists again and finds the device.
  bed.advanceClock(std::chrono::seconds(1));
  EXPECT_EQ(context->supportInfo(), 0x0101u);
}

TEST(AspiScan, InstallDevicesListsAtOnceAfterAFailure) {
  AspiTestbed bed;
  std::filesystem::remove_all(bed.sysfs.root() / "class");
  auto context = bed.context();
  EXPECT_EQ(context->supportInfo(), 0xE800u);
  // installDevices lists at once, with no interval, and returns the adapter count: 0 while the
  // folder is missing, 1 once the device is there.
  EXPECT_EQ(context->installDevices(), 0u);

  std::filesystem::create_directories(bed.sysfs.root() / "class" / "scsi_device");
  bed.add(scsiDevice("0:0:0:0").withGeneric("sg0"));
  EXPECT_EQ(context->installDevices(), 1u);
  EXPECT_EQ(context->supportInfo(), 0x0101u);
}

// A bus without devices once counted as a finished listing, so a recorder
// plugged in later was never found: it is listed again after the interval,
// as a failed listing is, and InstallDevices finds it at once.
TEST(AspiScan, AnEmptyBusIsListedAgainAfterTheInterval) {
  AspiTestbed bed;
  AspiOptions options;
  options.retryAfter = std::chrono::seconds(10);
  auto context = bed.context(options);
  EXPECT_EQ(context->supportInfo(), 0xE800u);
  // Unlike a failed listing, the empty one writes nothing to the log.
  EXPECT_TRUE(bed.logLines().empty()) << bed.log();

  bed.add(scsiDevice("0:0:0:0").withGeneric("sg0"));
  bed.advanceClock(std::chrono::seconds(9));
  EXPECT_EQ(context->supportInfo(), 0xE800u) << "listed again before the interval";
  bed.advanceClock(std::chrono::seconds(1));
  EXPECT_EQ(context->supportInfo(), 0x0101u);

  AspiTestbed second;
  auto installed = second.context(options);
  // With no clock movement, the device added after an empty install is found by the next
  // installDevices.
  EXPECT_EQ(installed->installDevices(), 0u);
  second.add(scsiDevice("0:0:0:0").withGeneric("sg0"));
  EXPECT_EQ(installed->installDevices(), 1u);
  EXPECT_EQ(installed->supportInfo(), 0x0101u);
}

}  // namespace
}  // namespace keln::aspi::test
