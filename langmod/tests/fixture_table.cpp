// Fixture table for the module tests: duplicates, multi-byte characters and
// texts just past the two cut lengths (998 and 1022 bytes), with a two-byte
// character straddling each limit.
#include "textentry.h"

#include <array>
#include <cstddef>

namespace {

// `count` letters 'a' followed by tail (whose terminator ends the text).
template <std::size_t count, std::size_t tailSize>
constexpr std::array<char, count + tailSize> lettersThen(const char (&tail)[tailSize]) {
  std::array<char, count + tailSize> text{};
  for (std::size_t i = 0; i < count; ++i)
    text[i] = 'a';
  for (std::size_t i = 0; i < tailSize; ++i)
    text[count + i] = tail[i];
  return text;
}

// "é" occupies bytes 997 and 998: a cut at 998 bytes must stop at 997.
constexpr auto kStraddlesUiCut = lettersThen<997>("\xC3\xA9 end");
// "é" occupies bytes 1021 and 1022: a cut at 1022 bytes must stop at 1021.
constexpr auto kStraddlesHelpCut = lettersThen<1021>("\xC3\xA9 end");

}  // namespace

namespace keln::langmod {

const TextEntry kTextTable[] = {
    {1, "first"},
    {2, "a\xC3\xA9z"},  // "aéz": four bytes, a two-byte character at 1
    {1, "second"},
    {3, kStraddlesUiCut.data()},
    {4, kStraddlesHelpCut.data()},
    {5, "ends in a line break\n"},
    {6, ""},
};

const int kTextCount = sizeof kTextTable / sizeof kTextTable[0];

}  // namespace keln::langmod
