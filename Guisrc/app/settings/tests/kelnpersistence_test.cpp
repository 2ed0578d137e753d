// Values by string-resource number: defaults for missing keys, the error
// code kept until taken, and long values read whole.
#include <app/settings/kelnpersistence.h>
#include <gtest/gtest.h>

#include <map>

#include <app/settings/tests/settings_fixture.h>

namespace app {
namespace {

using settings_test::profileWith;

// The resource numbers map to names: 10 is the section, 11 and 12 are keys; every other number has
// no name.
const std::map<int, std::string> kStrings = {{10, "Section"}, {11, "Number"}, {12, "Text"}};

// Gives nullopt for numbers not in the table, which is how the tests below produce a missing name.
std::optional<std::string> Lookup(int id) {
  auto it = kStrings.find(id);
  return it == kStrings.end() ? std::nullopt : std::optional<std::string>(it->second);
}

TEST(KelnPersistence, ReadsWithDefaultsAndWritesToTheFile) {
  const std::string longText(300, 'x');
  keln::win::ProfileFile profile = profileWith("[Section]\nNumber=12abc\nText=" + longText + "\n");
  CKelnPersistence p(profile, Lookup);

  int32_t n = 0;
  // Number=12abc reads as its leading 12, while the Text key's letters give 0 rather than the
  // default 25, because the key exists.
  EXPECT_TRUE(p.GetInt(10, 11, &n, 25));
  EXPECT_EQ(n, 12) << "the leading number";
  EXPECT_TRUE(p.GetInt(10, 12, &n, 25));
  EXPECT_EQ(n, 0) << "a text without a leading number";
  std::string text;
  EXPECT_TRUE(p.GetString(10, 12, &text, "def"));
  // The 300-character value comes back whole in a std::string.
  EXPECT_EQ(text, longText) << "read whole, not cut at 100 characters";

  keln::win::ProfileFile empty = profileWith("");
  CKelnPersistence q(empty, Lookup);
  // In an empty file both getters return the given defaults and still report success.
  EXPECT_TRUE(q.GetInt(10, 11, &n, 25));
  EXPECT_EQ(n, 25);
  EXPECT_TRUE(q.GetString(10, 12, &text, "def"));
  EXPECT_EQ(text, "def");

  // The puts reach the file on disk without any separate commit, as the fresh profile reading the
  // same path shows.
  EXPECT_TRUE(q.PutInt(10, 11, -7));
  EXPECT_TRUE(q.PutString(10, 12, "saved"));
  keln::win::ProfileFile reread(empty.path());
  ASSERT_TRUE(reread.load());
  EXPECT_EQ(reread.getString("Section", "Number", ""), "-7");
  EXPECT_EQ(reread.getString("Section", "Text", ""), "saved");
  // Successful calls leave no error code to take.
  EXPECT_EQ(q.TakeLastError(), CKelnPersistence::kNoError);
}

TEST(KelnPersistence, MissingNameFailsAndIsTakenOnce) {
  keln::win::ProfileFile profile = profileWith("[Section]\nNumber=5\n");
  CKelnPersistence p(profile, Lookup);
  int32_t n = 0;
  std::string text;
  const struct {
    const char* name;
    std::function<bool()> call;
    int error;
  } cases[] = {
      {"GetInt, unknown key", [&] { return p.GetInt(10, 99, &n, 3); },
       CKelnPersistence::kNameMissing},
      {"PutInt, unknown section", [&] { return p.PutInt(98, 11, 1); },
       CKelnPersistence::kNameMissing},
      {"PutString, unknown key", [&] { return p.PutString(10, 97, "v"); },
       CKelnPersistence::kNameMissing},
      {"GetString sets no code", [&] { return p.GetString(96, 12, &text, "d"); },
       CKelnPersistence::kNoError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every call fails: unknown key or section numbers give a missing name.
    EXPECT_FALSE(c.call());
    // Taking the code clears it, so a second take right after gives kNoError.
    EXPECT_EQ(p.TakeLastError(), c.error);
    EXPECT_EQ(p.TakeLastError(), CKelnPersistence::kNoError);
  }
  // The failed GetInt with an unknown key still stored its default 3, and the GetString with an
  // unknown section stored "d" while setting no code.
  EXPECT_EQ(n, 3) << "the default is given even on failure";
  EXPECT_EQ(text, "d");
}

TEST(KelnPersistence, RefusedWriteIsCodeFive) {
  keln::win::ProfileFile profile = profileWith("");
  CKelnPersistence p(profile, Lookup);
  // A value with a line break is refused, and the code kept is kNotWritten rather than
  // kNameMissing, because both names exist.
  EXPECT_FALSE(p.PutString(10, 12, "two\nlines"));
  EXPECT_EQ(p.TakeLastError(), CKelnPersistence::kNotWritten);
}

}  // namespace
}  // namespace app
