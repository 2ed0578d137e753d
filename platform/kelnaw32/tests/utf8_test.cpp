// The UTF-8 rules every fixed-size text of the tree goes by.
#include <kelnaw32/utf8.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Each case checks that utf8CutLength and utf8Cut agree. The cut is the longest prefix of at most
// max bytes that ends on a character boundary. For example, "ab" plus a two-byte character with
// max 3 gives 2.
TEST(Utf8Cut, NeverEndsInsideACharacter) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t max;
    std::size_t expected;
  } cases[] = {
      {"fits whole", "abc", 3, 3},
      {"plain bytes", "abcdef", 4, 4},
      {"cut inside a two-byte character", "ab\xc3\xa9", 3, 2},
      {"two-byte character just fits", "ab\xc3\xa9z", 4, 4},
      {"cut inside a three-byte character", "a\xe2\x82\xac", 3, 1},
      {"cut inside a four-byte character", "\xf0\x9f\x8e\xb5x", 3, 0},
      {"nothing fits", "\xc3\xa9", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keln::utf8CutLength(c.text, c.max), c.expected);
    std::string cut = c.text;
    // utf8Cut shortens its argument in place, so it runs on a copy and c.text stays whole for the
    // expected prefix.
    keln::utf8Cut(cut, c.max);
    EXPECT_EQ(cut, c.text.substr(0, c.expected));
  }
}

TEST(Utf8Field, HoldsAtMostSizeLessOneBytesAndIsTerminated) {
  // The six bytes are set to 'X' so the test can see which ones copyField writes. At most five
  // text bytes plus the terminator fit.
  char field[6];
  std::memset(field, 'X', sizeof field);
  EXPECT_EQ(keln::copyField(field, "abcd\xc3\xa9"), 4u) << "the character would need byte 5";
  EXPECT_STREQ(field, "abcd");
  EXPECT_EQ(field[5], 'X') << "bytes after the terminator are left alone";

  // The four text bytes fit exactly, with the terminator at field[4].
  EXPECT_EQ(keln::copyField(field, "ab\xc3\xa9"), 4u);
  EXPECT_STREQ(field, "ab\xc3\xa9");

  char none = 'X';
  // With a size of 0 there is no room even for a terminator, and the result counts no bytes.
  EXPECT_EQ(keln::copyField(&none, 0, "abc"), 0u);
  EXPECT_EQ(none, 'X') << "a field of no bytes is not written";
}

// Besides cut-short and stray bytes, these cases cover overlong forms, surrogates and values past
// U+10FFFF.
TEST(Utf8Strict, ReadsCharactersAndRefusesWhatIsNotText) {
  struct Case {
    const char* name;
    std::string text;
    bool valid;
  } cases[] = {
      {"empty", "", true},
      {"ASCII", "Track 01.wav", true},
      {"every length", "\x41\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5", true},
      {"last character U+10FFFF", "\xf4\x8f\xbf\xbf", true},
      {"lone continuation byte", "a\x80", false},
      {"sequence cut short", "a\xe2\x82", false},
      {"overlong slash", "\xc0\xaf", false},
      {"overlong three bytes", "\xe0\x80\xaf", false},
      {"surrogate", "\xed\xa0\x80", false},
      {"past U+10FFFF", "\xf4\x90\x80\x80", false},
      {"not a lead byte", "\xff", false},
      {"continuation missing",
       "\xc3"
       "a",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keln::utf8Valid(c.text), c.valid);
  }

  // Each utf8Next call reads one character at pos and moves pos past it. The three calls move it 2
  // bytes, then 1 byte for the byte that yields kNotUtf8, then 4 bytes.
  const std::string text = "\xc3\xa9\xff\xf0\x9f\x8e\xb5";
  std::size_t pos = 0;
  EXPECT_EQ(keln::utf8Next(text, pos), U'\u00e9');
  EXPECT_EQ(pos, 2u);
  EXPECT_EQ(keln::utf8Next(text, pos), keln::kNotUtf8);
  EXPECT_EQ(pos, 3u) << "a bad byte is stepped over alone";
  EXPECT_EQ(keln::utf8Next(text, pos), U'\U0001F3B5');
  EXPECT_EQ(pos, text.size());
}

}  // namespace
