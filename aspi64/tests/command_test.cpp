// The SRB requests against a scripted drive: adapter inquiry, device type,
// SCSI commands with their data, sense and failures, and the device
// functions of the layer.

#include <gtest/gtest.h>
#include <storage/sgstatus.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "aspitestbed.h"

namespace keln::aspi::test {
namespace {

using storage::scsiDevice;

// Each test gets one listed device at host 2, channel 0, target 1, lun 0, with nodes sg0 and sr0;
// as the only adapter it is addressed as adapter 0, target 1, lun 0.
class AspiCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    drive = bed.add(scsiDevice("2:0:1:0").withGeneric("sg0").withBlock("sr0"));
    context = bed.context();
  }
  AspiTestbed bed;
  std::shared_ptr<storage::FakeMmcDrive> drive;
  std::unique_ptr<AspiContext> context;
};

// supportInfo puts a status in the high byte and the adapter count in the low byte: 0x0101 is
// SS_COMP with one adapter, while no adapter gives 0xE800 with a count of zero.
TEST(AspiSupportInfo, NoAdapterAndOneAdapter) {
  AspiTestbed none;
  EXPECT_EQ(none.context()->supportInfo(), 0xE800u);

  AspiTestbed one;
  one.add(scsiDevice("0:0:0:0").withGeneric("sg0"));
  EXPECT_EQ(one.context()->supportInfo(), 0x0101u);
}

TEST_F(AspiCommands, AHostAdapterInquiryDescribesTheAdapter) {
  SRB_HAInquiry srb;
  // The 0xAA fill shows which bytes the reply writes: the fields checked below change, while
  // HA_Unique bytes 8 to 15 and HA_Rsvd1 keep the fill.
  std::memset(&srb, 0xAA, sizeof srb);
  srb.SRB_Cmd = SC_HA_INQUIRY;
  srb.SRB_HaId = 0;
  ASSERT_EQ(context->sendCommand(&srb), SS_COMP);
  EXPECT_EQ(srb.SRB_Status, SS_COMP);
  EXPECT_EQ(srb.HA_Count, 1);
  EXPECT_EQ(srb.HA_SCSI_ID, 15);
  EXPECT_EQ(std::memcmp(srb.HA_ManagerId, "KelnAspi for NT\0", 16), 0);
  EXPECT_EQ(std::memcmp(srb.HA_Identifier, "ScsiPort\0\0\0\0\0\0\0\0", 16), 0);
  // HA_Unique[3] is the maximum target count, and 8 covers target 1; bytes 4 to 7 hold the maximum
  // transfer, 0x10000 when copied into a uint32 on a little-endian machine, as the scan tests read
  // it.
  const uint8_t unique[8] = {0, 0, 0, 8, 0x00, 0x00, 0x01, 0x00};
  EXPECT_EQ(std::memcmp(srb.HA_Unique, unique, 8), 0);
  for (int i = 8; i < 16; ++i)
    EXPECT_EQ(srb.HA_Unique[i], 0xAA) << "HA_Unique " << i << " is not the layer's";
  EXPECT_EQ(srb.HA_Rsvd1, 0xAAAA);
}

TEST_F(AspiCommands, AdapterNumbersOutsideTheTableAreRefused) {
  // Inside the table but past the count: an empty adapter. Past the table:
  // refused without reading outside it.
  SRB_HAInquiry srb;
  std::memset(&srb, 0, sizeof srb);
  // Adapter 15 is the last slot of the 16-entry table: with only one adapter listed it still
  // completes, reporting an empty adapter with its own identifier and no targets.
  srb.SRB_HaId = 15;
  ASSERT_EQ(context->sendCommand(&srb), SS_COMP);
  EXPECT_EQ(std::memcmp(srb.HA_Identifier, "KelnPort PnP\0\0\0\0", 16), 0);
  EXPECT_EQ(srb.HA_Unique[3], 0);

  // From 16 upward only SRB_Status is written; HA_Count keeping the 0x55 fill shows that nothing
  // else was touched.
  for (uint8_t id : {16, 200, 255}) {
    std::memset(&srb, 0x55, sizeof srb);
    srb.SRB_Cmd = SC_HA_INQUIRY;
    srb.SRB_HaId = id;
    EXPECT_EQ(context->sendCommand(&srb), SS_INVALID_HA) << int(id);
    EXPECT_EQ(srb.SRB_Status, SS_INVALID_HA);
    EXPECT_EQ(srb.HA_Count, 0x55);
  }
}

TEST_F(AspiCommands, DeviceTypeQueries) {
  struct Case {
    uint8_t adapter, target, lun;
    uint32_t status;
  };
  const Case cases[] = {
      {0, 1, 0, SS_COMP},       {0, 0, 0, SS_NO_DEVICE},
      {0, 1, 1, SS_NO_DEVICE},  {0, 200, 0, SS_NO_DEVICE},  // beyond the 32-bit target mask
      {1, 1, 0, SS_INVALID_HA}, {255, 1, 0, SS_INVALID_HA},
  };
  for (const Case& c : cases) {
    SRB_GDEVBlock srb;
    std::memset(&srb, 0, sizeof srb);
    srb.SRB_Cmd = SC_GET_DEV_TYPE;
    srb.SRB_HaId = c.adapter;
    srb.SRB_Target = c.target;
    srb.SRB_Lun = c.lun;
    // 0x77 is preset so the check shows that the type is written only on SS_COMP; 5 is the type
    // the fixture device gets when none is given.
    srb.SRB_DeviceType = 0x77;
    EXPECT_EQ(context->sendCommand(&srb), c.status)
        << int(c.adapter) << ":" << int(c.target) << ":" << int(c.lun);
    EXPECT_EQ(srb.SRB_Status, c.status);
    EXPECT_EQ(srb.SRB_DeviceType, c.status == SS_COMP ? 5 : 0x77);
  }
}

TEST_F(AspiCommands, AnUnknownRequestLeavesTheSrbAsItWas) {
  SRB_ExecSCSICmd srb = execSrb(0, 1, 0, {0x00, 0, 0, 0, 0, 0});
  // The layer handles no request code 3: the call returns SS_INVALID_CMD without writing even
  // SRB_Status, and no command reaches the drive.
  srb.SRB_Cmd = 3;
  srb.SRB_Status = 0x42;
  SRB_ExecSCSICmd before = srb;
  EXPECT_EQ(context->sendCommand(&srb), SS_INVALID_CMD);
  EXPECT_EQ(std::memcmp(&srb, &before, sizeof srb), 0);
  EXPECT_TRUE(drive->commands().empty());
  EXPECT_EQ(context->sendCommand(nullptr), SS_ERR);
}

TEST_F(AspiCommands, ADeviceThatIsNotListedAnswersNoDevice) {
  // Adapter 0 has no device at target 2.
  SRB_ExecSCSICmd srb = execSrb(0, 2, 0, {0x00, 0, 0, 0, 0, 0});
  EXPECT_EQ(context->sendCommand(&srb), SS_NO_DEVICE);
  EXPECT_EQ(srb.SRB_Status, SS_NO_DEVICE);
}

TEST_F(AspiCommands, CommandsReadTheDrivesData) {
  // Four blocks filled with the bytes 1 to 4, so READ CAPACITY below returns last block 3 and
  // block length 2048 (0x800), both big-endian.
  drive->loadMedium(numberedImage(4));

  uint8_t inquiry[36] = {};
  SRB_ExecSCSICmd srb = execSrb(0, 1, 0, {0x12, 0, 0, 0, 36, 0}, SRB_DIR_IN, inquiry, 36);
  ASSERT_EQ(context->sendCommand(&srb), SS_COMP);
  EXPECT_EQ(inquiry[0], 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(inquiry + 8), 8), "KELNTEST");

  srb = execSrb(0, 1, 0, {0x00, 0, 0, 0, 0, 0});
  EXPECT_EQ(context->sendCommand(&srb), SS_COMP);

  uint8_t capacity[8] = {};
  srb = execSrb(0, 1, 0, {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, SRB_DIR_IN, capacity, 8);
  ASSERT_EQ(context->sendCommand(&srb), SS_COMP);
  const uint8_t expected[8] = {0, 0, 0, 3, 0, 0, 0x08, 0x00};
  EXPECT_EQ(std::memcmp(capacity, expected, 8), 0);

  std::vector<uint8_t> blocks(2 * 2048);
  // READ(10) of two blocks from LBA 2 returns blocks 2 and 3, filled with 3 and 4; the checks take
  // the first and last byte of each.
  srb = execSrb(0, 1, 0, {0x28, 0, 0, 0, 0, 2, 0, 0, 2, 0}, SRB_DIR_IN, blocks.data(),
                static_cast<uint32_t>(blocks.size()));
  ASSERT_EQ(context->sendCommand(&srb), SS_COMP);
  EXPECT_EQ(blocks[0], 3);
  EXPECT_EQ(blocks[2047], 3);
  EXPECT_EQ(blocks[2048], 4);
  EXPECT_EQ(blocks[4095], 4);
}

TEST_F(AspiCommands, TransportOutcomesBecomeSrbResults) {
  drive->loadMedium(numberedImage(1));
  struct Case {
    const char* name;
    std::function<void(storage::FakeMmcDrive&)> script;
    uint8_t status, hostStatus, targetStatus;
    uint8_t senseKey;  // SenseArea[2]
  };
  // Each script fails only the next command. Errno failures become a selection time-out. A check
  // condition gives target status 2 and puts the sense key 0x03 at SenseArea[2].
  const Case cases[] = {
      {"good", [](auto&) {}, SS_COMP, HASTAT_OK, 0, 0},
      {"refused request", [](auto& d) { d.failNextWithErrno(EIO); }, SS_ERR, HASTAT_SEL_TO, 0, 0},
      {"device gone", [](auto& d) { d.failNextWithErrno(ENODEV); }, SS_ERR, HASTAT_SEL_TO, 0, 0},
      {"check condition", [](auto& d) { d.failNextWithSense(0x03, 0x11, 0x00); }, SS_ERR, HASTAT_OK,
       2, 0x03},
      {"host time-out, status 0",
       [](auto& d) { d.failNextWithHostStatus(storage::sg::kHostTimeOut); }, SS_ERR,
       HASTAT_COMMAND_TIMEOUT, 0, 0},
      {"driver time-out, status 0",
       [](auto& d) { d.failNextWithDriverStatus(storage::sg::kDriverTimeOut); }, SS_ERR,
       HASTAT_COMMAND_TIMEOUT, 0, 0},
      {"bus reset", [](auto& d) { d.failNextWithHostStatus(storage::sg::kHostReset); }, SS_ERR,
       HASTAT_BUS_RESET, 0, 0},
      {"no connection", [](auto& d) { d.failNextWithHostStatus(storage::sg::kHostNoConnect); },
       SS_ERR, HASTAT_SEL_TO, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.script(*drive);
    uint8_t data[2048];
    SRB_ExecSCSICmd srb =
        execSrb(0, 1, 0, {0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0}, SRB_DIR_IN, data, sizeof data, 16);
    // The 0x99 preset proves that every outcome writes both status fields.
    srb.SRB_HaStat = srb.SRB_TargStat = 0x99;
    EXPECT_EQ(context->sendCommand(&srb), c.status);
    EXPECT_EQ(srb.SRB_Status, c.status);
    EXPECT_EQ(srb.SRB_HaStat, c.hostStatus);
    EXPECT_EQ(srb.SRB_TargStat, c.targetStatus);
    EXPECT_EQ(srb.SenseArea[2], c.senseKey);
  }
}

TEST_F(AspiCommands, TheRequestCarriesWhatTheSrbAsks) {
  uint8_t buffer[64] = {};
  struct Case {
    const char* name;
    uint8_t flags;
    uint32_t length;
    int direction;  // what the drive sees
    uint32_t lengthSent;
  };
  // A zero length gives SG_DXFER_NONE and length 0 whatever the direction flags say.
  const Case cases[] = {
      {"in", SRB_DIR_IN, 36, SG_DXFER_FROM_DEV, 36},
      {"out", SRB_DIR_OUT, 8, SG_DXFER_TO_DEV, 8},
      {"no data", 0, 0, SG_DXFER_NONE, 0},
      {"in without data", SRB_DIR_IN, 0, SG_DXFER_NONE, 0},
      {"both without data", SRB_DIR_IN | SRB_DIR_OUT, 0, SG_DXFER_NONE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = drive->commands().size();
    SRB_ExecSCSICmd srb = execSrb(0, 1, 0, {0x12, 0, 0, 0, 36, 0}, c.flags, buffer, c.length);
    context->sendCommand(&srb);
    const auto commands = drive->commands();
    ASSERT_EQ(commands.size(), before + 1);
    EXPECT_EQ(commands.back().direction, c.direction);
    EXPECT_EQ(commands.back().length, c.lengthSent);
  }
}

TEST_F(AspiCommands, CommandBlocksOfEveryLengthArriveWhole) {
  for (uint8_t length : {6, 10, 12, 16}) {
    // An empty list gives a CDB length of 0; the length and bytes are set by hand, so the 16 case
    // fills every CDBByte slot.
    SRB_ExecSCSICmd srb = execSrb(0, 1, 0, {});
    srb.SRB_CDBLen = length;
    for (uint8_t i = 0; i < length; ++i)
      srb.CDBByte[i] = static_cast<uint8_t>(0xA0 + i);
    context->sendCommand(&srb);
    const std::vector<uint8_t> sent = drive->commands().back().cdb;
    ASSERT_EQ(sent.size(), length);
    for (uint8_t i = 0; i < length; ++i)
      EXPECT_EQ(sent[i], 0xA0 + i) << "length " << int(length) << " byte " << int(i);
  }
}

TEST_F(AspiCommands, SrbsThatCannotBeSentSafelyAreRefusedBeforeTheDevice) {
  uint8_t buffer[16] = {};
  struct Case {
    const char* name;
    uint8_t cdbLength;
    uint8_t flags;
    uint8_t* buffer;
    uint32_t length;
  };
  // Each case is refused with SS_INVALID_SRB: a CDB length of 0 or past the field (17, 255), data
  // with no direction or with both, or a length with a null buffer.
  const Case cases[] = {
      {"no command block", 0, 0, nullptr, 0},
      {"command block past its field", 17, 0, nullptr, 0},
      {"command block of 255", 255, SRB_DIR_IN, buffer, 16},
      {"data without a direction", 6, 0, buffer, 16},
      {"data in both directions", 6, SRB_DIR_IN | SRB_DIR_OUT, buffer, 16},
      {"a length without a buffer", 6, SRB_DIR_IN, nullptr, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SRB_ExecSCSICmd srb = execSrb(0, 1, 0, {0x12, 0, 0, 0, 16, 0}, c.flags, c.buffer, c.length);
    srb.SRB_CDBLen = c.cdbLength;
    srb.SRB_HaStat = srb.SRB_TargStat = 0x99;
    EXPECT_EQ(context->sendCommand(&srb), SS_INVALID_SRB);
    EXPECT_EQ(srb.SRB_Status, SS_INVALID_SRB);
    // SRB_HaStat keeping 0x99 shows that a refusal writes only SRB_Status.
    EXPECT_EQ(srb.SRB_HaStat, 0x99);
  }
  // None of the refused SRBs reached the drive.
  EXPECT_TRUE(drive->commands().empty());
}

TEST_F(AspiCommands, SenseDataStaysInsideTheSrb) {
  // The SRB sits in a larger block: nothing past its sense area changes.
  struct Padded {
    SRB_ExecSCSICmd srb;
    uint8_t after[64];
  };
  struct Case {
    uint8_t senseLength;
    uint8_t requested;  // what the request asked the driver for
    size_t copied;
  };
  // Each case is {SRB_SenseLen, sense length asked of the driver, bytes copied back}: 18 asks for
  // 18 but copies only the 16 bytes checked here, and 200 asks for only 112.
  const Case cases[] = {{0, 0, 0}, {8, 8, 8}, {16, 16, 16}, {18, 18, 16}, {200, 112, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.senseLength));
    drive->failNextWithSense(0x05, 0x24, 0x00);
    Padded block;
    // The 0xEE fill covers the padded block and the sense area, so copied bytes differ from the
    // fill and any write past the SRB shows in after.
    std::memset(&block, 0xEE, sizeof block);
    block.srb = execSrb(0, 1, 0, {0x00, 0, 0, 0, 0, 0}, 0, nullptr, 0, c.senseLength);
    std::memset(block.srb.SenseArea, 0xEE, sizeof block.srb.SenseArea);
    EXPECT_EQ(context->sendCommand(&block.srb), SS_ERR);
    EXPECT_EQ(drive->commands().back().senseMax, c.requested);
    for (size_t i = 0; i < 16; ++i)
      EXPECT_EQ(block.srb.SenseArea[i] == 0xEE, i >= c.copied) << "sense byte " << i;
    for (uint8_t b : block.after)
      ASSERT_EQ(b, 0xEE);
  }
}

TEST_F(AspiCommands, TheTimeOutReachesTheRequest) {
  auto timeoutSent = [&] {
    SRB_ExecSCSICmd srb = execSrb(0, 1, 0, {0x00, 0, 0, 0, 0, 0});
    context->sendCommand(&srb);
    return drive->commands().back().timeoutMs;
  };
  // With no setTimeout call, the request carries the 600-second default in milliseconds.
  EXPECT_EQ(timeoutSent(), 600000u);
  struct Case {
    uint32_t seconds, effective, milliseconds;
  };
  // setTimeout returns the seconds it keeps. 4294967 is the largest count whose milliseconds fit
  // 32 bits (4294967000 ≤ 4294967295), so larger counts are clamped to it.
  const Case cases[] = {
      {30, 30, 30000},
      {0, 600, 600000},  // the default again, never "no time-out"
      {4294967, 4294967, 4294967000u},
      {4294968, 4294967, 4294967000u},  // would overflow the milliseconds
      {UINT32_MAX, 4294967, 4294967000u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(context->setTimeout(0, 1, 0, c.seconds), c.effective) << c.seconds;
    EXPECT_EQ(timeoutSent(), c.milliseconds) << c.seconds;
  }
}

TEST_F(AspiCommands, DeviceFunctionsForKnownAndUnknownDevices) {
  // For the listed device, driveLetter gives 0, media change and release (block 0) succeed with 0,
  // and the transfer size is the 0x10000 default.
  EXPECT_EQ(context->driveLetter(0, 1, 0), 0u);
  EXPECT_EQ(context->notifyMediaChange(0, 1, 0), 0u);
  EXPECT_EQ(context->blockDevice(0, 1, 0, 0), 0u);
  EXPECT_EQ(context->maxTransferSize(0, 1, 0), 0x10000u);

  struct Address {
    int adapter, target, lun;
  };
  // Unlisted addresses, including negative ones and adapter 16, make notifyMediaChange and
  // blockDevice return 1 and setTimeout 0xFFFFFFFF; driveLetter and maxTransferSize still give 0
  // and 0x10000.
  for (const Address& a : {Address{0, 2, 0}, Address{0, 1, 1}, Address{1, 1, 0}, Address{-1, 1, 0},
                           Address{0, -1, 0}, Address{16, 1, 0}}) {
    SCOPED_TRACE(std::to_string(a.adapter) + ":" + std::to_string(a.target) + ":" +
                 std::to_string(a.lun));
    EXPECT_EQ(context->driveLetter(a.adapter, a.target, a.lun), 0u);
    EXPECT_EQ(context->maxTransferSize(a.adapter, a.target, a.lun), 0x10000u);
    EXPECT_EQ(context->notifyMediaChange(a.adapter, a.target, a.lun), 1u);
    EXPECT_EQ(context->blockDevice(a.adapter, a.target, a.lun, 1), 1u);
    EXPECT_EQ(context->setTimeout(a.adapter, a.target, a.lun, 30), 0xFFFFFFFFu);
  }
}

TEST_F(AspiCommands, BlockingClaimsTheBlockNodeUntilReleased) {
  // Blocking opens sr0 exclusively and keeps it open, so the fake transport refuses any other
  // exclusive open with -EBUSY.
  ASSERT_EQ(context->blockDevice(0, 1, 0, 1), 0u);
  EXPECT_EQ(bed.transport->open(bed.node("sr0"), storage::OpenMode::Exclusive), -EBUSY);
  EXPECT_EQ(context->blockDevice(0, 1, 0, 1), 0u) << "a second block keeps the one claim";
  EXPECT_EQ(bed.transport->timesOpened(bed.node("sr0")), 1);

  // Commands still reach the device while it is claimed.
  SRB_ExecSCSICmd srb = execSrb(0, 1, 0, {0x12, 0, 0, 0, 0, 0});
  EXPECT_EQ(context->sendCommand(&srb), SS_COMP);

  // Releasing closes the claim, so an exclusive open by someone else now succeeds.
  EXPECT_EQ(context->blockDevice(0, 1, 0, 0), 0u);
  const int other = bed.transport->open(bed.node("sr0"), storage::OpenMode::Exclusive);
  EXPECT_GE(other, 0) << "the claim was not given back";
  // Held by someone else now (a mount): the block is logged, not an error.
  EXPECT_EQ(context->blockDevice(0, 1, 0, 1), 0u);
  EXPECT_NE(bed.log().find("cannot be claimed exclusively: Device or resource busy"),
            std::string::npos)
      << bed.log();
  bed.transport->close(other);
}

// Counts its calls in SRB_Rsvd2[0] and copies SRB_Status into SRB_Rsvd2[1], so the test sees one
// call and the final status.
void countCompletion(void* srb) {
  auto* s = static_cast<SRB_ExecSCSICmd*>(srb);
  // The SRB is complete when the routine runs.
  s->SRB_Rsvd2[0] = static_cast<uint8_t>(s->SRB_Rsvd2[0] + 1);
  s->SRB_Rsvd2[1] = s->SRB_Status;
}

TEST_F(AspiCommands, APostRoutineRunsOnceBeforeTheCallReturns) {
  SRB_ExecSCSICmd srb = execSrb(0, 1, 0, {0x12, 0, 0, 0, 0, 0}, SRB_POSTING);
  // SRB_PostProc carries the routine as a void pointer; with SRB_POSTING set, sendCommand calls it
  // before it returns.
  srb.SRB_PostProc = reinterpret_cast<void*>(&countCompletion);
  EXPECT_EQ(context->sendCommand(&srb), SS_COMP);
  EXPECT_EQ(srb.SRB_Rsvd2[0], 1);
  EXPECT_EQ(srb.SRB_Rsvd2[1], SS_COMP);

  srb = execSrb(0, 1, 0, {0x12, 0, 0, 0, 0, 0}, SRB_POSTING);
  EXPECT_EQ(context->sendCommand(&srb), SS_COMP) << "posting without a routine";
}

struct Chain {
  AspiContext* context;
  uint32_t second = 0;
};

TEST_F(AspiCommands, APostRoutineMaySendTheNextCommandToItsDevice) {
  // The routine must be a plain function pointer, and a lambda converted with unary plus cannot
  // capture; so the context and the result travel through this static.
  static Chain chain;
  chain = {context.get()};
  SRB_ExecSCSICmd srb = execSrb(0, 1, 0, {0x12, 0, 0, 0, 0, 0}, SRB_POSTING);
  // Inside the first call's post routine, it sends a second INQUIRY to the same device; the nested
  // send must complete for both checks to pass.
  srb.SRB_PostProc = reinterpret_cast<void*>(+[](void*) {
    SRB_ExecSCSICmd next = execSrb(0, 1, 0, {0x12, 0, 0, 0, 0, 0});
    chain.second = chain.context->sendCommand(&next);
  });
  EXPECT_EQ(context->sendCommand(&srb), SS_COMP);
  EXPECT_EQ(chain.second, SS_COMP);
}

TEST_F(AspiCommands, AnEventIsSignalledBeforeTheCallReturns) {
  // EFD_NONBLOCK makes a read of an unsignalled eventfd fail with EAGAIN instead of blocking; each
  // successful read returns the count and resets it to 0.
  const int event = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  ASSERT_GE(event, 0);
  uint8_t data[36];
  SRB_ExecSCSICmd srb =
      execSrb(0, 1, 0, {0x12, 0, 0, 0, 36, 0}, SRB_DIR_IN | SRB_EVENT_NOTIFY, data, 36);
  // With SRB_EVENT_NOTIFY, SRB_PostProc carries the eventfd descriptor as an integer, not a
  // routine.
  srb.SRB_PostProc = reinterpret_cast<void*>(static_cast<intptr_t>(event));
  EXPECT_EQ(context->sendCommand(&srb), SS_COMP);
  uint64_t count = 0;
  EXPECT_EQ(::read(event, &count, sizeof count), static_cast<ssize_t>(sizeof count));
  EXPECT_EQ(count, 1u);

  // A failed command completes too; a device that is not there does not.
  drive->failNextWithErrno(EIO);
  EXPECT_EQ(context->sendCommand(&srb), SS_ERR);
  EXPECT_EQ(::read(event, &count, sizeof count), static_cast<ssize_t>(sizeof count));
  // Target 9 is not listed, so the call ends with SS_NO_DEVICE and leaves the event unsignalled.
  srb.SRB_Target = 9;
  EXPECT_EQ(context->sendCommand(&srb), SS_NO_DEVICE);
  EXPECT_EQ(::read(event, &count, sizeof count), -1);
  EXPECT_EQ(errno, EAGAIN);
  ::close(event);
}

}  // namespace
}  // namespace keln::aspi::test
