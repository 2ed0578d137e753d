#include "core/textfield.h"

#include <cstring>

namespace keln::tk {

std::size_t utf8Prefix(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes)
    return text.size();
  std::size_t cut = maxBytes;
  // Step back over continuation bytes to the lead byte of the cut character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut;
  return cut;
}

void copyField(char* field, std::size_t size, std::string_view text) {
  if (size == 0)
    return;
  std::size_t n = utf8Prefix(text, size - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

}  // namespace keln::tk
