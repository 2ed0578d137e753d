// C callers see the records as C++ does (the offsets themselves are checked
// where the header declares them).

#include <gtest/gtest.h>
#include <kelnaspi64/kelnaspi64.h>

extern "C" size_t kelnaspi64_c_record_sizes(size_t* inquiry, size_t* deviceType, size_t* command);

TEST(AspiRecords, CAndCppAgreeOnTheLayout) {
  size_t inquiry = 0, deviceType = 0, command = 0;
  EXPECT_EQ(kelnaspi64_c_record_sizes(&inquiry, &deviceType, &command),
            offsetof(SRB_ExecSCSICmd, SenseArea));
  EXPECT_EQ(inquiry, 60u);
  EXPECT_EQ(deviceType, 12u);
  EXPECT_EQ(command, 92u);
}
