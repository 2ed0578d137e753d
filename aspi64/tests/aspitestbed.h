#pragma once
// A context over a sysfs tree written by the test and a scripted transport:
// each device added gets a FakeMmcDrive behind its nodes under /fakedev.

#include <storage/testing/fakescsitransport.h>
#include <storage/testing/sysfsfixture.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "aspicontext.h"

namespace keln::aspi::test {

class AspiTestbed {
 public:
  AspiTestbed();

  // Adds the device to sysfs and puts one drive behind both its nodes.
  std::shared_ptr<storage::FakeMmcDrive> add(const storage::FixtureDevice& device,
                                             uint32_t maxTransfer = 0);
  // A context over the tree; `options` may change the wait and the retry.
  std::unique_ptr<AspiContext> context(AspiOptions options = {});

  std::filesystem::path node(const std::string& name) const { return kDeviceRoot / name; }
  void advanceClock(std::chrono::milliseconds by);
  std::vector<std::string> logLines() const;
  std::string log() const;  // every line, each ended by a line feed

  storage::SysfsFixture sysfs;
  std::shared_ptr<storage::FakeScsiTransport> transport =
      std::make_shared<storage::FakeScsiTransport>();

  static inline const std::filesystem::path kDeviceRoot = "/fakedev";

 private:
  mutable std::mutex m_mutex;
  std::vector<std::string> m_log;
  std::chrono::steady_clock::time_point m_now{std::chrono::hours(1)};
};

// Builds an SRB for SC_EXEC_SCSI_CMD.
SRB_ExecSCSICmd execSrb(uint8_t adapter, uint8_t target, uint8_t lun,
                        std::initializer_list<uint8_t> cdb, uint8_t flags = 0,
                        uint8_t* buffer = nullptr, uint32_t length = 0, uint8_t senseLength = 16);

// A medium of `blocks` blocks, block n filled with the byte n + 1.
std::vector<uint8_t> numberedImage(size_t blocks);

}  // namespace keln::aspi::test
