#pragma once
// Cutting UTF-8 text at a character boundary: the one rule for every text
// field, buffer and label of the tree that holds at most so many bytes.
// Header only, so the engine and the language modules use it without
// linking the runtime (target kelnaw32_headers).
#include <cstddef>
#include <string>
#include <string_view>

namespace keln {

// The largest length <= maxBytes at which `text` can be cut without ending
// inside a character: a cut that falls on a continuation byte backs up to
// the character's first byte. The whole length when it already fits.
inline std::size_t utf8CutLength(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes)
    return text.size();
  std::size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut;
  return cut;
}

// Cuts `text` in place to at most maxBytes bytes, at a character boundary.
inline void utf8Cut(std::string& text, std::size_t maxBytes) {
  text.resize(utf8CutLength(text, maxBytes));
}

}  // namespace keln
