#pragma once
// Decimal number texts as the Windows C runtime reads them on a 32-bit long:
// leading blanks skipped, an optional sign, then the digits before the first
// non-digit. A text without digits reads as 0.

#include <cstdint>
#include <string_view>

namespace keln::win {

// Signed 32-bit; a value beyond the range saturates at INT32_MIN / INT32_MAX.
int32_t parseDecimalInt32(std::string_view text);

// Unsigned 32-bit; a minus sign negates modulo 2^32 ("-1" reads 4294967295),
// a magnitude beyond the range saturates at UINT32_MAX.
uint32_t parseDecimalUInt32(std::string_view text);

}  // namespace keln::win
