/*
 * Tests the bit helpers that copy flags between words and bools, and the formatter that turns a
 * file mode into ls-style text. Each helper is checked through a table of cases. tc_flag_to_flag
 * sets every bit of the target mask when any source bit under the source mask is set, and
 * otherwise clears just those bits.
 */
#include <kelnaw32/kelnaw32.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

TEST(FlagHelpers, FlagToFlagSetsAndClearsOnlyTheTargetBits) {
  struct Case {
    const char* name;
    uint32_t dst, dstMask, src, srcMask, expected;
  } cases[] = {
      {"source bit set", 0x100, 0x1, 0x20, 0x20, 0x101},
      {"source bit clear", 0x101, 0x1, 0x20, 0x10, 0x100},
      {"multi-bit target", 0x0, 0x30, 0x1, 0x3, 0x30},
      {"other bits kept on clear", 0xFF, 0x0F, 0, 0xFFFFFFFF, 0xF0},
  };
  for (const auto& c : cases) {
    uint32_t dst = c.dst;
    // In "multi-bit target", src 0x1 under mask 0x3 is nonzero, so both bits of 0x30 are set and
    // 0x0 becomes 0x30.
    tc_flag_to_flag(&dst, c.dstMask, c.src, c.srcMask);
    EXPECT_EQ(dst, c.expected) << c.name;
  }
}

TEST(FlagHelpers, FlagToBoolAndBack) {
  int b = 7;
  tc_flag_to_bool(&b, 0x10, 0x10);
  EXPECT_EQ(b, 1);
  tc_flag_to_bool(&b, 0x10, 0x01);
  EXPECT_EQ(b, 0);

  uint32_t flags = 0x80000000u;
  // Any nonzero value, here 5, sets every bit of mask 0x11, and the existing top bit stays.
  tc_bool_to_flag(&flags, 0x11, 5);
  EXPECT_EQ(flags, 0x80000011u);
  tc_bool_to_flag(&flags, 0x01, 0);
  EXPECT_EQ(flags, 0x80000010u);
}

TEST(ModeText, ShowsEveryPermissionAndSpecialBit) {
  struct Case {
    uint32_t mode;
    const char* text;
  } cases[] = {
      {0755, "-rwxr-xr-x"},  {04755, "-rwsr-xr-x"}, {04655, "-rwSr-xr-x"},
      {02745, "-rwxr-lr-x"}, {02775, "-rwxrwsr-x"}, {01777, "-rwxrwxrwt"},
      {01776, "-rwxrwxrwT"}, {0, "----------"},     {S_IFDIR | 0700, "drwx------"},
  };
  for (const auto& c : cases) {
    char out[11];
    // out holds ten characters plus the terminator; S, T and l mark a special bit set without the
    // execute bit beneath it.
    tc_mode_to_string(c.mode, out);
    EXPECT_STREQ(out, c.text) << std::oct << c.mode;
  }
}

}  // namespace
