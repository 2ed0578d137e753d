// The byte-level rules of UDF that every reader depends on: compressed
// Unicode names, dstring fields, timestamps and the descriptor CRC.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "udfstrings.h"
#include "udftag.h"
#include "udftimestamp.h"

using namespace keln::tk::image::udf;

namespace {

// Narrows each int to a byte, so a case can mix characters with values such as 0xFC.
std::vector<uint8_t> bytes(std::initializer_list<int> list) {
  std::vector<uint8_t> out;
  for (int b : list)
    out.push_back(static_cast<uint8_t>(b));
  return out;
}

}  // namespace

// Each name is encoded, compared byte for byte and decoded back; the first byte is the compression
// id, 8 for one byte per character and 16 for big-endian two-byte units.
TEST(UdfStrings, NamesTakeTheNarrowestFormAndRoundTrip) {
  struct Case {
    const char* label;
    std::string name;
    std::vector<uint8_t> expected;
  };
  // The third case shows that a single character above U+00FF moves the whole name to two bytes
  // per unit, so 'a' becomes 0, 'a'.
  const Case cases[] = {
      {"ASCII, 8-bit", "a.TXT", bytes({8, 'a', '.', 'T', 'X', 'T'})},
      {"Latin-1 stays 8-bit", "\xC3\xBC\xC3\xBF", bytes({8, 0xFC, 0xFF})},
      {"one character past U+00FF makes all 16-bit", "a\xC4\x80", bytes({16, 0, 'a', 0x01, 0x00})},
      {"CJK, big-endian", "\xE6\x97\xA5", bytes({16, 0x65, 0xE5})},
      {"outside the BMP: a surrogate pair", "\xF0\x9F\x98\x80",
       bytes({16, 0xD8, 0x3D, 0xDE, 0x00})},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    EXPECT_EQ(encodeName(c.name, out), NameProblem::None) << c.label;
    EXPECT_EQ(out, c.expected) << c.label;
    EXPECT_EQ(decodeText(out.data(), out.size()), c.name) << c.label;
  }
}

// The limits follow from 255 bytes including the id byte: 1 + 254 one-byte characters or 1 + 127 ×
// 2 two-byte ones fit, so 255 and 128 characters overflow.
TEST(UdfStrings, NamesUdfCannotHoldAreRefused) {
  const std::string cjk = "\xE6\x97\xA5";
  std::string cjk127, cjk128;
  for (int i = 0; i < 127; ++i)
    cjk127 += cjk;
  cjk128 = cjk127 + cjk;
  struct Case {
    const char* label;
    std::string name;
    NameProblem expected;
  };
  const Case cases[] = {
      {"254 one-byte characters fill the identifier", std::string(254, 'x'), NameProblem::None},
      {"255 do not fit", std::string(255, 'x'), NameProblem::TooLong},
      {"127 two-byte characters fill it", cjk127, NameProblem::None},
      {"128 do not fit", cjk128, NameProblem::TooLong},
      {"empty", "", NameProblem::Empty},
      {"dot", ".", NameProblem::Forbidden},
      {"dot dot", "..", NameProblem::Forbidden},
      {"slash", "a/b", NameProblem::Forbidden},
      {"NUL", std::string("a\0b", 3), NameProblem::Forbidden},
      {"byte order mark", "a\xEF\xBB\xBF", NameProblem::Forbidden},
      {"overlong slash", "a\xC0\xAF", NameProblem::NotUtf8},
      {"lone continuation byte", "a\x80", NameProblem::NotUtf8},
      {"encoded surrogate", "\xED\xA0\x80", NameProblem::NotUtf8},
      {"cut-off sequence", "a\xE6\x97", NameProblem::NotUtf8},
      {"past U+10FFFF", "\xF4\x90\x80\x80", NameProblem::NotUtf8},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    EXPECT_EQ(encodeName(c.name, out), c.expected) << c.label;
  }
}

// Input that cannot be decoded becomes U+FFFD, and an id byte with nothing after it gives an empty
// string.
TEST(UdfStrings, DecodingMalformedTextStaysInsideItsBytes) {
  struct Case {
    const char* label;
    std::vector<uint8_t> data;
    std::string expected;
  };
  const Case cases[] = {
      {"unknown compression id", bytes({7, 'a'}), "\xEF\xBF\xBD"},
      {"odd 16-bit length", bytes({16, 0, 'a', 0}), "a\xEF\xBF\xBD"},
      {"high surrogate at the end", bytes({16, 0xD8, 0x3D}), "\xEF\xBF\xBD"},
      {"low surrogate alone", bytes({16, 0xDE, 0x00, 0, 'b'}),
       "\xEF\xBF\xBD"
       "b"},
      {"id only", bytes({16}), ""},
  };
  for (const Case& c : cases) {
    // A copy of exactly the stated size, so a read past it shows under ASan.
    auto* heap = new uint8_t[c.data.size()];
    std::copy(c.data.begin(), c.data.end(), heap);
    EXPECT_EQ(decodeText(heap, c.data.size()), c.expected) << c.label;
    delete[] heap;
  }
}

TEST(UdfStrings, DstringsAreCutAtCharacterBoundaries) {
  uint8_t field[32];
  // 20 CJK characters need 41 bytes; a 32-byte field holds the id and 15.
  std::string text;
  for (int i = 0; i < 20; ++i)
    text += "\xE6\x97\xA5";
  putDstring(field, sizeof field, text);
  // The last byte records the bytes used: the id plus 15 two-byte characters is 31.
  EXPECT_EQ(field[31], 31);
  EXPECT_EQ(getDstring(field, sizeof field), text.substr(0, 15 * 3));

  // A surrogate pair that would end past the room is left out whole.
  putDstring(field, sizeof field, std::string(14, 'x') + "\xF0\x9F\x98\x80");
  // The four-byte character forces the 16-bit form, so each x takes two bytes.
  EXPECT_EQ(field[0], 16);
  EXPECT_EQ(field[31], 1 + 14 * 2 + 0);  // no room for the pair after 14 two-byte units
  EXPECT_EQ(getDstring(field, sizeof field), std::string(14, 'x'));

  // Empty text leaves both the id byte and the length byte at 0.
  putDstring(field, sizeof field, "");
  EXPECT_EQ(field[0], 0);
  EXPECT_EQ(field[31], 0);

  // Text that is not UTF-8 is recorded with '_' in place of the bad bytes.
  putDstring(field, sizeof field,
             "ab\xFF"
             "c");
  EXPECT_EQ(getDstring(field, sizeof field), "ab_c");
}

// Each time is written, checked field by field and read back to the same seconds; the leap-day
// case is 951782400 plus 3723 seconds, which is 01:02:03.
TEST(UdfStrings, TimestampsRoundTripInUtc) {
  struct Case {
    const char* label;
    int64_t seconds;
    int year, month, day, hour, minute, second;
  };
  const Case cases[] = {
      {"the epoch", 0, 1970, 1, 1, 0, 0, 0},
      {"a leap day", 951782400 + 3723, 2000, 2, 29, 1, 2, 3},
      {"past 2038", 4102444799, 2099, 12, 31, 23, 59, 59},
      {"before the epoch", -86400, 1969, 12, 31, 0, 0, 0},
  };
  for (const Case& c : cases) {
    uint8_t field[12];
    putTimestamp(field, c.seconds);
    EXPECT_EQ(get16(field), 0x1000) << c.label;  // local time, offset 0
    EXPECT_EQ(get16(field + 2), c.year) << c.label;
    EXPECT_EQ(field[4], c.month) << c.label;
    EXPECT_EQ(field[5], c.day) << c.label;
    EXPECT_EQ(field[6], c.hour) << c.label;
    EXPECT_EQ(field[7], c.minute) << c.label;
    EXPECT_EQ(field[8], c.second) << c.label;
    int64_t back = 0;
    EXPECT_TRUE(getTimestamp(field, back)) << c.label;
    EXPECT_EQ(back, c.seconds) << c.label;
  }
  // An offset recorded by another writer is taken into account: 01:00 at
  // UTC+60 minutes is midnight UTC.
  uint8_t field[12];
  putTimestamp(field, 3600);
  // Only the zone word is replaced, so the written 01:00 is read with an offset of 60 minutes and
  // must lose an hour.
  put16(field, 0x1000 | 60);
  int64_t back = 0;
  ASSERT_TRUE(getTimestamp(field, back));
  EXPECT_EQ(back, 0);
}

TEST(UdfTag, CrcAndChecksumFollowTheStandardPolynomial) {
  // The check value of CRC-16 with polynomial 0x1021 and initial value 0.
  const std::string check = "123456789";
  EXPECT_EQ(crc16(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0x31C3);

  uint8_t descriptor[512] = {};
  // A nonzero byte inside the CRC range makes the CRC depend on the contents.
  descriptor[100] = 0x5A;
  // For a 512-byte descriptor the CRC covers the 496 bytes after the 16-byte tag.
  finishTag(descriptor, kTagTerminating, 3, 0x01020304, sizeof descriptor);
  EXPECT_EQ(get16(descriptor), kTagTerminating);
  EXPECT_EQ(get16(descriptor + 2), 3);
  EXPECT_EQ(get16(descriptor + 10), 496);
  EXPECT_EQ(get16(descriptor + 8), crc16(descriptor + 16, 496));
  EXPECT_EQ(get32(descriptor + 12), 0x01020304u);
  // Recomputes the checksum separately: the sum of bytes 0 to 15 without byte 4, kept modulo 256.
  unsigned sum = 0;
  for (int i = 0; i < 16; ++i)
    sum += i == 4 ? 0 : descriptor[i];
  EXPECT_EQ(descriptor[4], sum & 0xFF);
}
