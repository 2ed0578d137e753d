/*
 * Checks parseDecimalInt32 and parseDecimalUInt32 on the same texts. Leading blanks and a sign are
 * read, reading stops at the first non-digit, and a text with no digits is 0. Values beyond the
 * signed range clamp to its limits, large unsigned values clamp to umax, and an in-range negative
 * wraps modulo 2^32.
 */
#include <gtest/gtest.h>
#include <win/decimal.h>

#include <cstdint>
#include <limits>

namespace {

using keln::win::parseDecimalInt32;
using keln::win::parseDecimalUInt32;

// One text and the value each parser must give; asUInt for "-2147483648" is 2147483648u because
// the negation wraps.
struct Case {
  const char* name;
  const char* text;
  int32_t asInt;
  uint32_t asUInt;
};

// Guards against 64-bit long leaking into values that are 32-bit on Windows,
// and against a text that is not a number reading as anything but 0.
TEST(Decimal, ReadsLikeTheWindowsRuntime) {
  constexpr int32_t imax = std::numeric_limits<int32_t>::max();
  constexpr int32_t imin = std::numeric_limits<int32_t>::min();
  constexpr uint32_t umax = std::numeric_limits<uint32_t>::max();
  const Case cases[] = {
      {"plain", "359504", 359504, 359504},
      {"not a number", "abc", 0, 0},
      {"empty", "", 0, 0},
      {"digits before garbage", "12abc", 12, 12},
      {"leading blanks", "  42", 42, 42},
      {"explicit plus", "+7", 7, 7},
      {"negative", "-5", -5, 0u - 5u},
      {"minus one unsigned wraps", "-1", -1, umax},
      {"int max", "2147483647", imax, 2147483647u},
      {"beyond int, within unsigned", "4294967295", imax, umax},
      {"beyond 32 bits", "99999999999", imax, umax},
      {"int min", "-2147483648", imin, 2147483648u},
      {"below int min", "-99999999999", imin, umax},
      {"sign without digits", "-", 0, 0},
      {"hex is not read", "0x10", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parseDecimalInt32(c.text), c.asInt);
    EXPECT_EQ(parseDecimalUInt32(c.text), c.asUInt);
  }
}

}  // namespace
