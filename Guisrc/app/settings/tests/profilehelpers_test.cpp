// The typed helpers: one format per type, defaults only for missing keys.
#include <app/settings/profilehelpers.h>
#include <gtest/gtest.h>

#include <cstring>

#include <app/settings/tests/settings_fixture.h>

namespace app {

using keln::win::ProfileFile;
using namespace settings_test;

namespace {

TEST(ProfileHelpers, ReadEachTypeAsWindowsDid) {
  // The section holds TRUE in two letter cases, two other truthy-looking texts, an empty value,
  // signed and oversized numbers, and a text with surrounding spaces.
  ProfileFile p = profileWith(
      "[S]\nT1=TRUE\nT2=True\nF1=yes\nF2=1\nEmpty=\nU=-1\nI=-7\nL=3000000000\nS=  text  \n");
  EXPECT_TRUE(ProfileGetBool(p, "S", "T1", false));
  EXPECT_TRUE(ProfileGetBool(p, "S", "T2", false));
  // Only the text TRUE in any letter case reads as true; yes and 1 both read as false, not as the
  // default.
  EXPECT_FALSE(ProfileGetBool(p, "S", "F1", true));
  EXPECT_FALSE(ProfileGetBool(p, "S", "F2", true));
  EXPECT_FALSE(ProfileGetBool(p, "S", "Empty", true)) << "present but empty is not missing";
  EXPECT_TRUE(ProfileGetBool(p, "S", "Missing", true));
  // -1 read as unsigned wraps to 4294967295, while a missing key gives the default.
  EXPECT_EQ(ProfileGetUInt(p, "S", "U", 5), 4294967295u);
  EXPECT_EQ(ProfileGetUInt(p, "S", "Missing", 5), 5u);
  EXPECT_EQ(ProfileGetInt(p, "S", "I", 5), -7);
  // 3000000000 is over the 32-bit signed range and saturates to 2147483647.
  EXPECT_EQ(ProfileGetLong(p, "S", "L", 5), 2147483647) << "long is 32-bit, as on Windows";

  char field[8];
  // The array form takes the buffer's size from the array; surrounding spaces are trimmed, leaving
  // "text", which fits in eight bytes.
  ASSERT_TRUE(ProfileGetString(p, "S", "S", "dflt", field));
  EXPECT_STREQ(field, "text");
  // A missing key with a null default gives an empty text.
  ASSERT_TRUE(ProfileGetString(p, "S", "Missing", nullptr, field));
  EXPECT_STREQ(field, "");
  // The pointer form takes an explicit size; a null buffer makes it return false.
  EXPECT_FALSE(ProfileGetString(p, "S", "S", "dflt", nullptr, 8));
  std::strcpy(field, "keep");
  // The Keep form leaves the buffer unchanged when the key is missing.
  ASSERT_TRUE(ProfileGetStringKeep(p, "S", "Missing", field));
  EXPECT_STREQ(field, "keep");
}

TEST(ProfileHelpers, WriteEachTypeInItsFormat) {
  ProfileFile p = profileWith("");
  EXPECT_TRUE(ProfilePutBool(p, "S", "B", true));
  EXPECT_TRUE(ProfilePutBool(p, "S", "C", false));
  EXPECT_TRUE(ProfilePutUInt(p, "S", "U", 4294967295u));
  EXPECT_TRUE(ProfilePutInt(p, "S", "I", -7));
  // A null text is accepted, but the expected file below holds no Null key.
  EXPECT_TRUE(ProfilePutString(p, "S", "Null", nullptr));
  const char unterminated[4] = {'a', 'b', 'c', 'd'};
  // The four-byte array has no terminator, and all four bytes are written, so the length comes
  // from the array size and not from a terminator.
  EXPECT_TRUE(ProfilePutField(p, "S", "F", unterminated));
  // A line break is refused, and no Bad key reaches the file.
  EXPECT_FALSE(ProfilePutString(p, "S", "Bad", "a\nb"));
  ASSERT_TRUE(ProfileCommit(p, true));
  // The accepted keys appear in write order with TRUE and FALSE for booleans and plain decimal
  // numbers.
  EXPECT_EQ(readFile(p.path()), "[S]\nB=TRUE\nC=FALSE\nU=4294967295\nI=-7\nF=abcd\n");
  EXPECT_FALSE(ProfileCommit(p, false)) << "a refused value makes the commit fail";
}

}  // namespace

}  // namespace app
