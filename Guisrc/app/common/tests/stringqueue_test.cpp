// The string queue: first in, first out, and bounded copies that never
// write past the buffer nor end inside a UTF-8 character.
#include <app/common/stringqueue.h>
#include <gtest/gtest.h>

#include <cstring>

namespace app {
namespace {

TEST(StringQueue, FirstInFirstOutAndFreeAll) {
  CStringQueue q;
  // An empty queue answers no value, which is not the same as an empty string.
  EXPECT_FALSE(q.Pop().has_value());
  q.Push("one");
  // An empty string is a real entry and pops as "".
  q.Push("");
  q.Push("three");
  EXPECT_EQ(q.Pop(), "one");
  EXPECT_EQ(q.Pop(), "");
  q.Push("four");
  EXPECT_EQ(q.Pop(), "three");
  // FreeAll drops "four", the only text still queued.
  q.FreeAll();
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_FALSE(q.Pop().has_value());
}

TEST(StringQueue, BoundedPop) {
  const struct {
    const char* name;
    const char* text;
    // The size includes room for the terminating zero.
    size_t size;
    bool result;
    const char* copied;
    bool stillQueued;
  } cases[] = {
      {"fits", "abc", 8, true, "abc", false},
      {"exactly fits with its zero", "abc", 4, true, "abc", false},
      {"cut to size - 1", "abcdef", 4, true, "abc", false},
      {"size 1 gives an empty text", "abc", 1, true, "", false},
      {"cut backs up before a two-byte character", "ab\xC3\xA9", 4, true, "ab", false},
      {"cut backs up before a four-byte character", "a\xF0\x9F\x8E\xB5z", 5, true, "a", false},
      {"a whole character fits", "a\xC3\xA9", 4, true, "a\xC3\xA9", false},
      {"size 0 is refused and keeps the text", "abc", 0, false, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CStringQueue q;
    q.Push(c.text);
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    // The buffer is filled with '#' so a byte written at or past size can be seen. The last byte
    // is zero so the buffer reads as a string.
    buffer[sizeof buffer - 1] = '\0';
    EXPECT_EQ(q.Pop(buffer, c.size), c.result);
    if (c.size > 0) {
      // Checks the copied bytes and the zero right after them. For example, "ab" plus two UTF-8
      // bytes with size 4 leaves room for three bytes, which would end inside the character, so
      // only "ab" is kept.
      EXPECT_EQ(std::string(buffer, std::strlen(c.copied) + 1), std::string(c.copied) + '\0');
    }
    EXPECT_EQ(buffer[c.size], '#') << "nothing written past the buffer";
    // Any successful pop removes the whole text, even a cut one. Only size 0 leaves it queued.
    EXPECT_EQ(q.IsEmpty(), !c.stillQueued);
  }
  CStringQueue empty;
  char buffer[4] = "xyz";
  // Popping an empty queue into a buffer still leaves an empty text there.
  EXPECT_FALSE(empty.Pop(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "");
  // A null buffer is refused.
  EXPECT_FALSE(empty.Pop(nullptr, 4));
}

}  // namespace
}  // namespace app
