#pragma once
// The escaped texts and numbers of the volume file: a text is written with
// every byte below 0x21, 0x25 ('%') and 0x7F as %XX, so it never holds a
// blank or a line break and fields can be separated by blanks.

#include <cstdint>
#include <string>
#include <string_view>

namespace keln::tk::volume {

void appendEscaped(std::string& out, std::string_view text);
// False for a malformed escape.
[[nodiscard]] bool unescape(std::string_view text, std::string& out);

// A decimal number without sign, at most `maximum`.
[[nodiscard]] bool parseUnsigned(std::string_view text, uint64_t maximum, uint64_t& out);
// A decimal number with an optional "-".
[[nodiscard]] bool parseSigned(std::string_view text, int64_t minimum, int64_t maximum,
                               int64_t& out);
// Octal digits, at most `maximum`.
[[nodiscard]] bool parseOctal(std::string_view text, uint64_t maximum, uint64_t& out);

}  // namespace keln::tk::volume
