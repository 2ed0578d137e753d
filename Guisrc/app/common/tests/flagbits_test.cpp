// The flag-word helpers the windows share.
#include <app/common/flagbits.h>
#include <gtest/gtest.h>

namespace {

TEST(FlagBits, SetterAddsOrClearsOnlyTheGivenBits) {
  uint32_t word = 0x10;
  // A value of 1 ORs the mask in, 0x10 | 0x3 = 0x13, and the call answers 1.
  EXPECT_EQ(app::SetFlagBits(&word, 0x3, 1), 1);
  EXPECT_EQ(word, 0x13u);
  // A value of 0 clears the mask: 0x13 & ~0x11 = 0x02.
  app::SetFlagBits(&word, 0x11, 0);
  EXPECT_EQ(word, 0x02u);
}

TEST(FlagBits, TesterStoresWhetherAnyBitIsSharedAndAnswersTheCommonBits) {
  int isSet = -1;
  // The common bits are 0x6 & 0x3 = 0x2, so isSet becomes 1. Next, 0x4 & 0x3 = 0, so isSet becomes
  // 0.
  EXPECT_EQ(app::TestFlagBits(&isSet, 0x6, 0x3), 0x2u);
  EXPECT_EQ(isSet, 1);
  EXPECT_EQ(app::TestFlagBits(&isSet, 0x4, 0x3), 0u);
  EXPECT_EQ(isSet, 0);
}

}  // namespace
