/*
 * Builds the test world for an AspiContext. add writes a device into the sysfs fixture and puts
 * one FakeMmcDrive behind its nodes on the shared fake transport. context points a new AspiContext
 * at that tree, that transport, a clock the test moves by hand and a log kept in memory. Free
 * helpers build SRBs and numbered media.
 */
#include "aspitestbed.h"

#include <testsupport/hermetic.h>

#include <algorithm>
#include <cstring>

namespace keln::aspi::test {

AspiTestbed::AspiTestbed() : sysfs(keln::test::freshFolder("sysfs")) {}

std::shared_ptr<storage::FakeMmcDrive> AspiTestbed::add(const storage::FixtureDevice& device,
                                                        uint32_t maxTransfer) {
  sysfs.add(device);
  storage::FakeDriveIdentity identity;
  // The sysfs type text becomes the drive's peripheral type; atoi gives 0 for text that is no
  // number.
  identity.type = static_cast<uint8_t>(std::atoi(device.type.c_str()));
  identity.vendor = device.vendor;
  identity.product = device.model;
  auto drive = std::make_shared<storage::FakeMmcDrive>(identity);
  // Both nodes share one drive object, so commands through either node reach one medium and one
  // command list; an empty node name is not attached.
  for (const std::string& name : {device.genericNode, device.blockNode}) {
    if (!name.empty())
      transport->attach(node(name), drive, maxTransfer);
  }
  return drive;
}

std::unique_ptr<AspiContext> AspiTestbed::context(AspiOptions options) {
  options.sysfsRoot = sysfs.root();
  options.deviceRoot = kDeviceRoot;
  options.transport = transport;
  // Both lambdas capture this, so the testbed must outlive every context it makes.
  options.clock = [this] {
    std::lock_guard lock(m_mutex);
    return m_now;
  };
  options.log = [this](const std::string& line) {
    std::lock_guard lock(m_mutex);
    m_log.push_back(line);
  };
  return std::make_unique<AspiContext>(std::move(options));
}

void AspiTestbed::advanceClock(std::chrono::milliseconds by) {
  std::lock_guard lock(m_mutex);
  m_now += by;
}

std::vector<std::string> AspiTestbed::logLines() const {
  std::lock_guard lock(m_mutex);
  return m_log;
}

std::string AspiTestbed::log() const {
  std::string all;
  for (const std::string& line : logLines())
    all += line + "\n";
  return all;
}

SRB_ExecSCSICmd execSrb(uint8_t adapter, uint8_t target, uint8_t lun,
                        std::initializer_list<uint8_t> cdb, uint8_t flags, uint8_t* buffer,
                        uint32_t length, uint8_t senseLength) {
  SRB_ExecSCSICmd srb;
  std::memset(&srb, 0, sizeof srb);
  srb.SRB_Cmd = SC_EXEC_SCSI_CMD;
  srb.SRB_HaId = adapter;
  srb.SRB_Target = target;
  srb.SRB_Lun = lun;
  srb.SRB_Flags = flags;
  srb.SRB_BufPointer = buffer;
  srb.SRB_BufLen = length;
  srb.SRB_SenseLen = senseLength;
  srb.SRB_CDBLen = static_cast<uint8_t>(cdb.size());
  std::copy_n(cdb.begin(), std::min(cdb.size(), sizeof srb.CDBByte), srb.CDBByte);
  return srb;
}

std::vector<uint8_t> numberedImage(size_t blocks) {
  std::vector<uint8_t> image(blocks * storage::FakeMmcDrive::kBlockSize);
  // Block b holds the byte b + 1, so block 0 is all 1 and block 2 is all 3; memset keeps only the
  // low byte, so block 255 is all 0.
  for (size_t b = 0; b < blocks; ++b)
    std::memset(image.data() + b * storage::FakeMmcDrive::kBlockSize, static_cast<int>(b + 1),
                storage::FakeMmcDrive::kBlockSize);
  return image;
}

}  // namespace keln::aspi::test
