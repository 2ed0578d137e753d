/*
 * Tests the bounded copy, the bounded append and the case-insensitive compare of kelnaw32 against
 * tables of cases. Each buffer is first filled with 'X', so any byte written past the allowed
 * bound stays visible. st_strcpy takes a byte bound n, while st_strcat takes a capacity that
 * counts the terminator. Both cut text only between UTF-8 characters.
 */
#include <kelnaw32/kelnaw32.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

TEST(BoundedCopy, CopiesAtMostNBytesAndTerminates) {
  struct Case {
    const char* name;
    const char* src;
    size_t n;
    const char* expected;
  } cases[] = {
      {"shorter than n", "abc", 5, "abc"},
      {"exactly n", "abcde", 5, "abcde"},
      {"longer than n", "abcdefgh", 5, "abcde"},
      {"n zero", "abc", 0, ""},
      {"cut before a two-byte character", "abcd\xc3\xa9", 5, "abcd"},
      {"two-byte character fits", "abc\xc3\xa9z", 5, "abc\xc3\xa9"},
  };
  for (const auto& c : cases) {
    char buf[16];
    std::memset(buf, 'X', sizeof buf);
    st_strcpy(buf, c.src, c.n);
    EXPECT_STREQ(buf, c.expected) << c.name;
    // A copy writes at most n bytes plus a terminator. For "abcdefgh" with n 5, this leaves
    // "abcde", then NUL at index 5, and index 6 still 'X'.
    EXPECT_EQ(buf[c.n + 1], 'X') << c.name << ": wrote past n + 1 bytes";
  }
}

TEST(BoundedCopy, LargestBoundCopiesTheWholeText) {
  // n + 1 must not wrap to 0 and make the copy empty.
  char buf[8];
  st_strcpy(buf, "abc", SIZE_MAX);
  EXPECT_STREQ(buf, "abc");
}

TEST(BoundedAppend, NeverWritesPastTheCapacity) {
  struct Case {
    const char* name;
    const char* start;
    const char* src;
    size_t capacity;
    const char* expected;
    int complete;
  } cases[] = {
      {"fits", "ab", "cd", 8, "abcd", 1},
      {"fills exactly", "ab", "cdefg", 8, "abcdefg", 1},
      {"one too many", "ab", "cdefgh", 8, "abcdefg", 0},
      {"already full", "abcdefg", "x", 8, "abcdefg", 0},
      {"empty source on full", "abcdefg", "", 8, "abcdefg", 1},
      {"cut at character boundary", "abcde", "\xc3\xa9\xc3\xa9", 8, "abcde\xc3\xa9", 0},
  };
  for (const auto& c : cases) {
    char buf[16];
    std::memset(buf, 'X', sizeof buf);
    std::strcpy(buf, c.start);
    EXPECT_EQ(st_strcat(buf, c.src, c.capacity), c.complete) << c.name;
    EXPECT_STREQ(buf, c.expected) << c.name;
    // A capacity of 8 holds seven characters and the terminator. "one too many" therefore stops at
    // "abcdefg" and returns 0.
    EXPECT_EQ(buf[c.capacity], 'X') << c.name << ": wrote past the capacity";
  }
}

TEST(BoundedAppend, UnterminatedBufferIsNotReadPastItsEnd) {
  char buf[4] = {'a', 'b', 'c', 'd'};
  // With no terminator within the four bytes, the append reports 0 and the buffer ends as "abc".
  EXPECT_EQ(st_strcat(buf, "x", sizeof buf), 0);
  EXPECT_EQ(std::string(buf), "abc");
}

TEST(CaseInsensitiveCompare, IgnoresAsciiCaseOnly) {
  EXPECT_EQ(st_stricmp("NAME.VOL", "name.vol"), 0);
  EXPECT_LT(st_stricmp("abc", "abd"), 0);
  EXPECT_GT(st_stricmp("abc", "AB"), 0);
  // É and é differ outside ASCII, so they are not folded together.
  EXPECT_NE(st_stricmp("\xc3\x89", "\xc3\xa9"), 0);
}

}  // namespace
