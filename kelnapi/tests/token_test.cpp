// The command-line tokenizer: quoting, upper-casing and bounded output.
#include <kelnapi/kelnapi.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SpyToken, QuotesGroupWordsAndAreDropped) {
  // The two leading spaces are skipped. The quoted group spans indexes 2 to 6, so the position
  // lands on 7.
  const char* line = "  \"a b\" c";
  uint16_t pos = 0;
  char out[16];
  ASSERT_TRUE(CKELNApi::mf_SpyToken(line, &pos, out, sizeof out, 0));
  EXPECT_STREQ(out, "a b");
  EXPECT_EQ(pos, 7) << "just after the closing quote";
  ASSERT_TRUE(CKELNApi::mf_SpyToken(line, &pos, out, sizeof out, 0));
  EXPECT_STREQ(out, "c");
  EXPECT_EQ(pos, 9);
  // At the end of the line no token is given, and the output becomes an empty string.
  EXPECT_FALSE(CKELNApi::mf_SpyToken(line, &pos, out, sizeof out, 0));
  EXPECT_STREQ(out, "");
}

TEST(SpyToken, UpperCasesWordsAndStopsAtSpaces) {
  const char* line = "copycd /V \"My Disc.vol\"";
  uint16_t pos = 0;
  char out[32];
  // The last argument set to 1 upper-cases the word. The position, 6, is the length of "copycd".
  ASSERT_TRUE(CKELNApi::mf_SpyToken(line, &pos, out, sizeof out, 1));
  EXPECT_STREQ(out, "COPYCD");
  EXPECT_EQ(pos, 6) << "the ending space is left in the line";
  ASSERT_TRUE(CKELNApi::mf_SpyToken(line, &pos, out, sizeof out, 0));
  EXPECT_STREQ(out, "/V");
  ASSERT_TRUE(CKELNApi::mf_SpyToken(line, &pos, out, sizeof out, 0));
  EXPECT_STREQ(out, "My Disc.vol");
}

TEST(SpyToken, RefusesATokenLongerThanTheBufferWithoutMovingOn) {
  const char* line = "SHORT averyveryverylongword";
  uint16_t pos = 0;
  char out[8];
  ASSERT_TRUE(CKELNApi::mf_SpyToken(line, &pos, out, sizeof out, 0));
  EXPECT_STREQ(out, "SHORT");
  const uint16_t before = pos;
  // The 21-letter word cannot fit in 8 bytes with its terminator. The call fails, empties the
  // output and keeps the position, so the caller can try again.
  EXPECT_FALSE(CKELNApi::mf_SpyToken(line, &pos, out, sizeof out, 0));
  EXPECT_STREQ(out, "");
  EXPECT_EQ(pos, before);

  // A position beyond the line's end, or a line a 16-bit position cannot
  // reach, gives no token.
  pos = 200;
  EXPECT_FALSE(CKELNApi::mf_SpyToken("abc", &pos, out, sizeof out, 0));
  // Here 70000 is larger than 65535, the highest value a 16-bit position can hold.
  std::string huge(70000, 'x');
  pos = 0;
  EXPECT_FALSE(CKELNApi::mf_SpyToken(huge.c_str(), &pos, out, sizeof out, 0));
}

}  // namespace
