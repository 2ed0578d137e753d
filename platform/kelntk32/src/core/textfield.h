#pragma once
// Copying texts into the fixed-size text fields of the toolkit records: the
// runtime's UTF-8 field copy (keln::copyField, at most size - 1 bytes, cut at
// a character boundary, always terminated), and tidying a field read back.

#include <kelnaw32/utf8.h>

#include <cstddef>

namespace keln::tk {

using keln::copyField;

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
