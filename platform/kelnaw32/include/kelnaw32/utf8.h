#pragma once
// UTF-8 text: cutting it at a character boundary (the one rule for every
// text field, buffer and label of the tree that holds at most so many
// bytes), copying it into fixed-size fields, and reading it strictly.
// Header only, so the language modules use it without linking the runtime
// (target kelnaw32_headers).
#include <cstddef>
#include <cstring>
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

// Copies `text` into a field of `size` bytes: at most size - 1 bytes, cut at
// a character boundary, always terminated; the bytes after the terminator
// are left as they were. A size of 0 writes nothing. Returns the bytes of
// text copied.
inline std::size_t copyField(char* field, std::size_t size, std::string_view text) {
  if (size == 0)
    return 0;
  const std::size_t n = utf8CutLength(text, size - 1);
  if (n > 0)
    std::memmove(field, text.data(), n);
  field[n] = '\0';
  return n;
}

template <std::size_t N>
std::size_t copyField(char (&field)[N], std::string_view text) {
  return copyField(field, N, text);
}

// What utf8Next answers for bytes that are not a character.
inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

// The character whose first byte is at `pos` of `text` (pos < size), read
// strictly, and `pos` moved past it. Anything else (a byte that starts no
// character, a sequence cut short, an overlong form, a surrogate, a value
// past U+10FFFF) answers kNotUtf8 and moves `pos` one byte on.
inline char32_t utf8Next(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  const int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x06 ? 1
                    : (lead >> 4) == 0x0E ? 2
                    : (lead >> 3) == 0x1E ? 3
                                          : -1;
  if (extra < 0 || text.size() - pos <= static_cast<std::size_t>(extra)) {
    ++pos;
    return kNotUtf8;
  }
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    const unsigned char next = byte(pos + static_cast<std::size_t>(i));
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kNotUtf8;
    }
    c = (c << 6) | (next & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return kNotUtf8;
  }
  pos += static_cast<std::size_t>(extra) + 1;
  return c;
}

// True when all of `text` reads as characters by utf8Next's rules.
inline bool utf8Valid(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();)
    if (utf8Next(text, pos) == kNotUtf8)
      return false;
  return true;
}

}  // namespace keln
