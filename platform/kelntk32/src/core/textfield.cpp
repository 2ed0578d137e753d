/*
 * Copies the longest UTF-8 prefix of a text that fits a field, keeping one byte for the
 * terminator; a field of size zero is left untouched.
 */
#include "core/textfield.h"

#include <kelnaw32/utf8.h>

#include <cstring>

namespace keln::tk {

std::size_t utf8Prefix(std::string_view text, std::size_t maxBytes) {
  return keln::utf8CutLength(text, maxBytes);
}

void copyField(char* field, std::size_t size, std::string_view text) {
  if (size == 0)
    return;
  std::size_t n = utf8Prefix(text, size - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

}  // namespace keln::tk
