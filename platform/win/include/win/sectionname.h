#pragma once
// Section names built from outside data (a device's inquiry name, for
// instance) must not end the header early or break the line.

#include <string>
#include <string_view>

namespace keln::win {

// The name without "]" and without control characters (bytes below 0x20
// and DEL); everything else, UTF-8 included, is kept as it stands.
std::string cleanSectionName(std::string_view name);

}  // namespace keln::win
