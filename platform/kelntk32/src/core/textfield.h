#pragma once
// Copying texts into the fixed-size text fields of the toolkit records.

#include <cstddef>
#include <string_view>

namespace keln::tk {

// The longest prefix of `text` of at most `maxBytes` bytes that does not end
// inside a UTF-8 sequence.
std::size_t utf8Prefix(std::string_view text, std::size_t maxBytes);

// Copies `text` into a field of `size` bytes: at most size - 1 bytes, cut at
// a character boundary, always terminated. A size of 0 writes nothing.
void copyField(char* field, std::size_t size, std::string_view text);

template <std::size_t N>
void copyField(char (&field)[N], std::string_view text) {
  copyField(field, N, text);
}

// Keeps a field's text up to its terminator (at most N - 1 bytes) and zeroes
// every byte after it.
template <std::size_t N>
void tidyField(char (&field)[N]) {
  std::size_t n = 0;
  while (n + 1 < N && field[n] != '\0')
    ++n;
  for (std::size_t i = n; i < N; ++i)
    field[i] = '\0';
}

}  // namespace keln::tk
