// The preferences' rules: the base shown for a data folder, the CDDB
// server as stored, the split points' units and fixed-size text fields.
#include <gtest/gtest.h>

#include <cstring>

#include <project/preferences/preferencerules.h>

namespace project {
namespace {

// The name is cut only when it is the whole last component. A trailing separator is allowed, a
// folder right under the root leaves "/", and the match is case-sensitive.
TEST(PreferenceRules, BaseFolderIsCutOnlyWhenTheLastComponentIsTheName) {
  const struct {
    const char* folder;
    const char* name;
    const char* base;
  } cases[] = {
      {"/data/KELN Projects", kProjectsFolderName, "/data"},
      {"/data/KELN Projects/", kProjectsFolderName, "/data"},
      {"/KELN Projects", kProjectsFolderName, "/"},
      // The historical default is shorter than the name: never cut.
      {"/home/u/KELNIMG", kProjectsFolderName, "/home/u/KELNIMG"},
      {"KELNIMG", kProjectsFolderName, "KELNIMG"},
      {"", kProjectsFolderName, ""},
      // Ends with the name's letters, but not as a whole component.
      {"/data/MyKELN Projects", kProjectsFolderName, "/data/MyKELN Projects"},
      {"/data/KELN Projects/sub", kProjectsFolderName, "/data/KELN Projects/sub"},
      {"/data/KELN Projects/KELN Temp", kTempFolderName, "/data/KELN Projects"},
      {"/music/KELN Audio", kAudioFolderName, "/music"},
      {"/music/keln audio", kAudioFolderName, "/music/keln audio"},
  };
  // Each failure names its input, so one broken case is easy to find among the rest.
  for (const auto& c : cases)
    EXPECT_EQ(BaseFolderOf(c.folder, c.name), c.base) << c.folder;
}

// One separator joins the parts whether the base has none, two, or is the root itself.
TEST(PreferenceRules, DataFolderJoinsWithOneSeparator) {
  EXPECT_EQ(DataFolderIn("/data", kProjectsFolderName), "/data/KELN Projects");
  EXPECT_EQ(DataFolderIn("/data//", kProjectsFolderName), "/data/KELN Projects");
  EXPECT_EQ(DataFolderIn("/", kProjectsFolderName), "/KELN Projects");
}

// A typed server is trimmed and lowercased, and a plain http scheme is dropped while https stays.
// Anything with a path, a query, inner whitespace or any other scheme is refused, and so is a
// scheme with no host.
TEST(PreferenceRules, CddbServerNormalisation) {
  const struct {
    const char* typed;
    const char* stored;  // null: refused
  } cases[] = {
      {"HTTP://Cddb.Example.ORG", "cddb.example.org"},
      {"http://freedb.example.org:8880", "freedb.example.org:8880"},
      {"  freedb.example.org  ", "freedb.example.org"},
      // Letters of the scheme at the start of a host name stay.
      {"http.example.org", "http.example.org"},
      {"tpserver", "tpserver"},
      {"httpserver", "httpserver"},
      // A secure server keeps its scheme.
      {"https://Secure.Example.org", "https://secure.example.org"},
      {"HTTPS://secure.example.org", "https://secure.example.org"},
      {"", nullptr},
      {"http://", nullptr},
      {"https://", nullptr},
      {"host/path", nullptr},
      {"http://host/~cddb/cddb.cgi", nullptr},
      {"host?x=1", nullptr},
      {"two words", nullptr},
      {"tab\there", nullptr},
      {"line\nbreak", nullptr},
      {"ftp://host", nullptr},
  };
  for (const auto& c : cases) {
    // 239 is the field limit passed to the normaliser. It is checked against the stored form.
    const auto stored = NormalisedCddbServer(c.typed, 239);
    if (c.stored) {
      ASSERT_TRUE(stored.has_value()) << c.typed;
      EXPECT_EQ(*stored, c.stored) << c.typed;
    } else {
      EXPECT_FALSE(stored.has_value()) << c.typed << " -> " << stored.value_or("");
    }
  }
  // The limit is inclusive: 239 characters pass and 240 fail.
  EXPECT_TRUE(NormalisedCddbServer(std::string(239, 'a'), 239));
  EXPECT_FALSE(NormalisedCddbServer(std::string(240, 'a'), 239)) << "longer than the field";
}

// Each case must convert both ways: 130310 × 16 = 2084960, and 16 × UINT32_MAX still fits in 64
// bits.
TEST(PreferenceRules, SplitPointsAreStoredInUnitsOfSixteen) {
  const struct {
    uint32_t stored;
    uint64_t sectors;
  } cases[] = {{130310, 2084960}, {0, 0}, {10000, 160000}, {UINT32_MAX, 16ull * UINT32_MAX}};
  for (const auto& c : cases) {
    EXPECT_EQ(SplitSectors(c.stored), c.sectors) << c.stored;
    EXPECT_EQ(StoredSplit(c.sectors), c.stored) << c.sectors;
  }
  // 2084975 / 16 = 130310.9375, and the fraction is dropped.
  EXPECT_EQ(StoredSplit(2084975), 130310u) << "a part of a unit is dropped";
  // A sector count too large for the record is clamped to its largest value rather than wrapped.
  EXPECT_EQ(StoredSplit(UINT64_MAX), UINT32_MAX) << "past the record: its largest";
}

// A 130-byte field holds at most 129 bytes of text plus its terminator. A cut drops a whole
// multi-byte sequence rather than splitting it, so 127 + 4 bytes leaves only the 127 letters.
TEST(PreferenceRules, TextFieldsAreCutOnCharacterBoundaries) {
  const struct {
    const char* name;
    std::string text;
    std::string stored;
  } cases[] = {
      {"fits", std::string(129, 'a'), std::string(129, 'a')},
      {"one byte too many", std::string(130, 'a'), std::string(129, 'a')},
      // 64 two-byte letters are 128 bytes; the 65th would end past 129.
      {"two-byte letters",
       [] {
         std::string s;
         for (int i = 0; i < 70; ++i)
           s += "\xc3\xa9";
         return s;
       }(),
       [] {
         std::string s;
         for (int i = 0; i < 64; ++i)
           s += "\xc3\xa9";
         return s;
       }()},
      {"four-byte letter at the edge", std::string(127, 'a') + "\xf0\x9f\x92\xbf",
       std::string(127, 'a')},
  };
  for (const auto& c : cases) {
    char field[130];
    // Filled with 'x' first, so a missing terminator would show up as extra letters in the text
    // read back.
    std::memset(field, 'x', sizeof field);
    CopyTextField(field, sizeof field, c.text);
    EXPECT_EQ(FieldText(field, sizeof field), c.stored) << c.name;
  }
  char full[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(FieldText(full, sizeof full), "abcd") << "a field without terminator ends at its size";
}

}  // namespace
}  // namespace project
