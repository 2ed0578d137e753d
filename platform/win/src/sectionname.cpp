/*
 * Drops ']' and ASCII control bytes (below 0x20, and 0x7F) from a name, keeping every other byte
 * in order.
 */
#include <win/sectionname.h>

namespace keln::win {

std::string cleanSectionName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    auto b = static_cast<unsigned char>(c);
    if (c == ']' || b < 0x20 || b == 0x7F)
      continue;
    out += c;
  }
  return out;
}

}  // namespace keln::win
