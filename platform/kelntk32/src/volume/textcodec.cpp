/*
 * Escapes texts for the volume file and parses its numbers strictly. appendEscaped and unescape
 * are inverses: a byte at or below 0x20, a '%' or 0x7F becomes '%' and two upper-case hex digits,
 * and any other byte is copied. unescape accepts hex digits of either case. Each parser takes the
 * whole text or nothing: an empty text, a sign where none belongs, trailing characters or a value
 * out of bounds returns false and leaves out unchanged.
 */
#include "volume/textcodec.h"

#include <charconv>

namespace keln::tk::volume {

namespace {

// Returns the value of one hex digit of either case, or -1 for any other character, which unescape
// treats as a malformed escape.
int hexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

}  // namespace

void appendEscaped(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    // '%' itself is escaped so that unescape can read every '%' as the start of an escape. Bytes
    // above 0x7F, such as those of é, pass as they are.
    if (u <= 0x20 || u == '%' || u == 0x7F) {
      out += '%';
      // High nibble first, then low: a tab (0x09) becomes %09 and '%' (0x25) becomes %25.
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    } else {
      out += c;
    }
  }
}

bool unescape(std::string_view text, std::string& out) {
  // out is cleared first, so a false return can leave a partly decoded text in it.
  out.clear();
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '%') {
      out += c;
      continue;
    }
    // A '%' needs two more characters. At i = size - 3 the digits are the last two; at size - 2 or
    // later the escape is cut short and refused.
    if (i + 2 >= text.size())
      return false;
    int hi = hexValue(text[i + 1]);
    int lo = hexValue(text[i + 2]);
    if (hi < 0 || lo < 0)
      return false;
    // hi * 16 + lo, so %41 gives 0x41, and %00 puts a zero byte into the output.
    out += static_cast<char>(hi * 16 + lo);
    // Skips the two digits; the loop's ++i then moves past the last one.
    i += 2;
  }
  return true;
}

bool parseUnsigned(std::string_view text, uint64_t maximum, uint64_t& out) {
  // At most 20 characters, the length of 2^64 - 1 in decimal. The first character must be a digit,
  // so a '-' or '+' is refused outright.
  if (text.empty() || text.size() > 20 || text[0] < '0' || text[0] > '9')
    return false;
  uint64_t n = 0;
  // from_chars reports a value past 64 bits in ec. end must reach the end of the text, so trailing
  // characters are refused.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n, 10);
  if (ec != std::errc() || end != text.data() + text.size() || n > maximum)
    return false;
  out = n;
  return true;
}

bool parseSigned(std::string_view text, int64_t minimum, int64_t maximum, int64_t& out) {
  // 20 characters fit a '-' and the 19 digits of the lowest int64_t. A leading '+' is refused
  // here, since from_chars takes only '-'.
  if (text.empty() || text.size() > 20 || text[0] == '+')
    return false;
  int64_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n, 10);
  // Both bounds are inclusive; a minimum of 0 refuses -1.
  if (ec != std::errc() || end != text.data() + text.size() || n < minimum || n > maximum)
    return false;
  out = n;
  return true;
}

bool parseOctal(std::string_view text, uint64_t maximum, uint64_t& out) {
  // 22 octal digits cover 64 bits, and the first character must be an octal digit. 0755 and 755
  // both parse as 493.
  if (text.empty() || text.size() > 22 || text[0] < '0' || text[0] > '7')
    return false;
  uint64_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n, 8);
  if (ec != std::errc() || end != text.data() + text.size() || n > maximum)
    return false;
  out = n;
  return true;
}

}  // namespace keln::tk::volume
