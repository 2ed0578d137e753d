// On a machine with an optical drive: the library finds it through the
// exported functions and reads its INQUIRY data. Touches the machine's
// devices, so it runs only when KELN_REAL_DEVICE_TESTS=1 is set.

#include <gtest/gtest.h>
#include <kelnaspi64/kelnaspi64.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TEST(AspiRealDevice, ReadsTheInquiryDataOfAnOpticalDrive) {
  // Only the exact text 1 runs the test; an unset variable or any other text skips it.
  const char* wanted = std::getenv("KELN_REAL_DEVICE_TESTS");
  if (!wanted || std::string(wanted) != "1")
    GTEST_SKIP() << "the machine's devices are touched only with KELN_REAL_DEVICE_TESTS=1";

  const uint32_t info = GetASPI32SupportInfo();
  // The high byte is the status and the low byte the adapter count; any status but SS_COMP leaves
  // no adapter to walk.
  const uint32_t adapters = (info >> 8) == SS_COMP ? info & 0xFF : 0;
  for (uint32_t adapter = 0; adapter < adapters; ++adapter) {
    for (uint8_t target = 0; target < 32; ++target) {
      SRB_GDEVBlock type;
      std::memset(&type, 0, sizeof type);
      type.SRB_Cmd = SC_GET_DEV_TYPE;
      type.SRB_HaId = static_cast<uint8_t>(adapter);
      type.SRB_Target = target;
      // Only devices of peripheral type 5 get the INQUIRY; failed type queries and other types are
      // passed over.
      if (SendASPI32Command(&type) != SS_COMP || type.SRB_DeviceType != 5)
        continue;

      uint8_t data[36] = {};
      SRB_ExecSCSICmd srb;
      std::memset(&srb, 0, sizeof srb);
      srb.SRB_Cmd = SC_EXEC_SCSI_CMD;
      srb.SRB_HaId = static_cast<uint8_t>(adapter);
      srb.SRB_Target = target;
      srb.SRB_Flags = SRB_DIR_IN;
      srb.SRB_BufLen = sizeof data;
      srb.SRB_BufPointer = data;
      srb.SRB_SenseLen = 16;
      srb.SRB_CDBLen = 6;
      srb.CDBByte[0] = 0x12;
      srb.CDBByte[4] = sizeof data;
      ASSERT_EQ(SendASPI32Command(&srb), SS_COMP)
          << "host status " << int(srb.SRB_HaStat) << ", target status " << int(srb.SRB_TargStat);
      // The low five bits of INQUIRY byte 0 are the peripheral type; bytes 8 to 15 hold the
      // vendor, which must not be all zero.
      EXPECT_EQ(data[0] & 0x1F, 5);
      EXPECT_NE(std::string(reinterpret_cast<char*>(data + 8), 8), std::string(8, '\0'));
      // The first optical drive found ends the test.
      return;
    }
  }
  GTEST_SKIP() << "no optical drive that this user may open is on this machine";
}

}  // namespace
