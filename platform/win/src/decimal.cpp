/*
 * Parses decimal text: leading blanks and tabs, an optional sign, then digits up to the first
 * other character, so "" or "x" gives 0 and "12ab" gives 12. scan gathers a clamped magnitude, and
 * each caller maps it into its own range.
 */
#include <win/decimal.h>

#include <limits>

namespace keln::win {
namespace {

struct Magnitude {
  bool negative = false;
  uint64_t value = 0;  // saturates just above UINT32_MAX, enough for both callers
};

Magnitude scan(std::string_view text) {
  Magnitude m;
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
    ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    m.negative = text[i++] == '-';
  // Clamping at UINT32_MAX+1 keeps value*10+9 far below 2^64 while still marking the number as out
  // of range for both callers.
  constexpr uint64_t cap = uint64_t{std::numeric_limits<uint32_t>::max()} + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    m.value = m.value * 10 + static_cast<uint64_t>(text[i] - '0');
    if (m.value > cap)
      m.value = cap;
  }
  return m;
}

}  // namespace

int32_t parseDecimalInt32(std::string_view text) {
  Magnitude m = scan(text);
  if (m.negative) {
    constexpr uint64_t most = uint64_t{1} << 31;
    // "-2147483648" and "-9999999999" both give INT32_MIN; "-5" gives -5.
    return m.value >= most ? std::numeric_limits<int32_t>::min() : -static_cast<int32_t>(m.value);
  }
  constexpr uint64_t most = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(m.value > most ? most : m.value);
}

uint32_t parseDecimalUInt32(std::string_view text) {
  Magnitude m = scan(text);
  // The range is checked before the sign, so "-9999999999" gives UINT32_MAX.
  if (m.value > std::numeric_limits<uint32_t>::max())
    return std::numeric_limits<uint32_t>::max();
  uint32_t v = static_cast<uint32_t>(m.value);
  // A minus sign wraps modulo 2^32: "-1" gives 4294967295.
  return m.negative ? 0u - v : v;
}

}  // namespace keln::win
