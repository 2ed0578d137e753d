// The kernel's own error path: SG_IO on a node that is a regular file fails
// (ENOTTY), and the layer reports it as a request that did not reach the
// device.

#include <gtest/gtest.h>
#include <storage/sgtransport.h>
#include <storage/testing/sysfsfixture.h>
#include <testsupport/hermetic.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "aspicontext.h"

namespace keln::aspi::test {
namespace {

using storage::scsiDevice;

// The sysfs tree lists sg0 for device 0:0:0:0, but the sg0 under deviceRoot is a regular file, so
// opening it works and only the SCSI request itself fails.
TEST(AspiOnTheKernel, AnSgRequestOnARegularFileIsASelectionFailure) {
  storage::SysfsFixture sysfs(keln::test::freshFolder("sysfs"));
  sysfs.add(scsiDevice("0:0:0:0").withGeneric("sg0"));
  const std::filesystem::path devices = keln::test::freshFolder("dev");
  std::ofstream(devices / "sg0") << "not a device";

  AspiOptions options;
  options.sysfsRoot = sysfs.root();
  options.deviceRoot = devices;
  AspiContext context(options);  // the machine's transport

  ASSERT_EQ(context.supportInfo(), 0x0101u);
  // The transport reports 0 bytes for a regular file (see the second test), and the context then
  // answers 0x10000.
  EXPECT_EQ(context.maxTransferSize(0, 0, 0), 0x10000u) << "the file says no limit";
  uint8_t data[36] = {};
  SRB_ExecSCSICmd srb;
  std::memset(&srb, 0, sizeof srb);
  srb.SRB_Cmd = SC_EXEC_SCSI_CMD;
  srb.SRB_Flags = SRB_DIR_IN;
  srb.SRB_BufLen = sizeof data;
  srb.SRB_BufPointer = data;
  srb.SRB_CDBLen = 6;
  // This is a 6-byte INQUIRY whose allocation length in byte 4 matches the 36-byte buffer, so a
  // real device could have answered it.
  srb.CDBByte[0] = 0x12;
  srb.CDBByte[4] = sizeof data;
  srb.SRB_SenseLen = 16;
  // The failed SG_IO is reported as SS_ERR with a selection-timeout host status and no target
  // status, as if no device had answered.
  EXPECT_EQ(context.sendCommand(&srb), SS_ERR);
  EXPECT_EQ(srb.SRB_Status, SS_ERR);
  EXPECT_EQ(srb.SRB_HaStat, HASTAT_SEL_TO);
  EXPECT_EQ(srb.SRB_TargStat, 0);
}

TEST(SgTransport, ReportsTheSystemsErrors) {
  storage::SgTransport transport;
  const std::filesystem::path folder = keln::test::freshFolder("sg");
  // open returns a negative errno, here -ENOENT for a path that does not exist.
  EXPECT_EQ(transport.open(folder / "missing", storage::OpenMode::Commands), -ENOENT);

  std::ofstream(folder / "file") << "x";
  const int handle = transport.open(folder / "file", storage::OpenMode::Commands);
  ASSERT_GE(handle, 0);
  uint8_t cdb[6] = {0x00};
  sg_io_hdr_t request{};
  // SG_IO requires interface_id 'S'; with it set, ENOTTY can come only from the node not being an
  // sg device.
  request.interface_id = 'S';
  request.dxfer_direction = SG_DXFER_NONE;
  request.cmd_len = sizeof cdb;
  request.cmdp = cdb;
  // execute returns a positive errno, unlike the negative value from open.
  EXPECT_EQ(transport.execute(handle, request), ENOTTY);
  EXPECT_EQ(transport.maxTransferBytes(handle), 0u);
  transport.close(handle);
}

}  // namespace
}  // namespace keln::aspi::test
