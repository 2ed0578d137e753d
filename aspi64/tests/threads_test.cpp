// Several threads on the layer: one device's commands never overlap, a
// device busy past the wait answers SS_ASPI_IS_BUSY, and listing the devices
// again while commands run leaves them working.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "aspitestbed.h"

namespace keln::aspi::test {
namespace {

using storage::scsiDevice;

// Eight threads each read 40 single blocks from a 64-block image, and each read's first and last
// bytes must equal lba + 1.
TEST(AspiThreads, EightThreadsOnOneDeviceTakeTurns) {
  AspiTestbed bed;
  auto drive = bed.add(scsiDevice("0:0:0:0").withGeneric("sg0"));
  constexpr int kBlocks = 64;
  drive->loadMedium(numberedImage(kBlocks));
  auto context = bed.context();

  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      std::vector<uint8_t> block(2048);
      for (int i = 0; i < 40; ++i) {
        // For example, t = 3 and i = 10 give lba 34, so bytes 0 and 2047 must both be 35.
        const uint8_t lba = static_cast<uint8_t>((t * 8 + i) % kBlocks);
        // READ(10): the block address is in byte 5 and the transfer length of 1 block is in byte
        // 8.
        SRB_ExecSCSICmd srb =
            execSrb(0, 0, 0, {0x28, 0, 0, 0, 0, lba, 0, 0, 1, 0}, SRB_DIR_IN, block.data(), 2048);
        if (context->sendCommand(&srb) != SS_COMP || block[0] != lba + 1 || block[2047] != lba + 1)
          ++failures;
      }
    });
  }
  for (auto& t : threads)
    t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(drive->commands().size(), 8u * 40u);
  // A peak of 1 shows the layer ran the 320 commands strictly one after another on the device.
  EXPECT_EQ(drive->mostAtOnce(), 1) << "two commands ran on the device at once";
}

// The hook holds the first command inside the device, and a lockWait of 0 makes any second caller
// give up at once.
TEST(AspiThreads, ADeviceBusyPastTheWaitAnswersBusy) {
  AspiTestbed bed;
  auto drive = bed.add(scsiDevice("0:0:0:0").withGeneric("sg0"));
  std::promise<void> entered, release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> first{true};
  drive->setCommandHook([&](const storage::RecordedCommand&) {
    // exchange lets only the first command block, so the commands sent after the release run
    // straight through.
    if (first.exchange(false)) {
      entered.set_value();
      released.wait();
    }
  });
  AspiOptions options;
  options.lockWait = std::chrono::milliseconds(0);
  auto context = bed.context(options);
  ASSERT_EQ(context->supportInfo(), 0x0101u);

  uint32_t firstResult = 0;
  std::thread holder([&] {
    SRB_ExecSCSICmd srb = execSrb(0, 0, 0, {0x12, 0, 0, 0, 0, 0});
    firstResult = context->sendCommand(&srb);
  });
  // Waiting here makes sure the device lock is held before the second command is sent.
  entered.get_future().wait();

  SRB_ExecSCSICmd srb = execSrb(0, 0, 0, {0x12, 0, 0, 0, 0, 0});
  // 0x42 is a marker: if the busy path wrote the status, it would change.
  srb.SRB_Status = 0x42;
  EXPECT_EQ(context->sendCommand(&srb), SS_ASPI_IS_BUSY);
  EXPECT_EQ(srb.SRB_Status, 0x42) << "a busy answer leaves the SRB's status alone";

  release.set_value();
  holder.join();
  EXPECT_EQ(firstResult, SS_COMP);
  // The same SRB now completes, so the busy answer left the device usable.
  EXPECT_EQ(context->sendCommand(&srb), SS_COMP);
}

// Four workers keep using device 0:0:0:0 while the main thread lists the devices 40 times, adding
// devices 1 to 12 on the 21st pass.
TEST(AspiThreads, ListingAgainWhileCommandsRun) {
  AspiTestbed bed;
  auto drive = bed.add(scsiDevice("0:0:0:0").withGeneric("sg0"));
  auto context = bed.context();
  ASSERT_EQ(context->supportInfo(), 0x0101u);

  std::atomic<bool> stop{false};
  std::atomic<int> failures{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([&] {
      while (!stop.load()) {
        SRB_ExecSCSICmd srb = execSrb(0, 0, 0, {0x12, 0, 0, 0, 0, 0});
        SRB_GDEVBlock type{};
        type.SRB_Cmd = SC_GET_DEV_TYPE;
        if (context->sendCommand(&srb) != SS_COMP || context->sendCommand(&type) != SS_COMP ||
            context->maxTransferSize(0, 0, 0) != 0x10000u)
          ++failures;
      }
    });
  }
  for (int i = 0; i < 40; ++i) {
    if (i == 20) {
      for (int n = 1; n <= 12; ++n)
        bed.add(scsiDevice(std::to_string(n) + ":0:0:0").withGeneric("sg" + std::to_string(n)));
    }
    context->installDevices();
  }
  stop = true;
  for (auto& w : workers)
    w.join();
  EXPECT_EQ(failures.load(), 0);
  // 13 is device 0:0:0:0 plus the 12 added ones, and a count of 13 open handles after 41 listings
  // shows devices already listed were not opened a second time.
  EXPECT_EQ(context->installDevices(), 13u);
  EXPECT_EQ(bed.transport->openHandles(), 13);
}

}  // namespace
}  // namespace keln::aspi::test
