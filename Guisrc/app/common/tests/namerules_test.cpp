// The project-name check and file names made from texts.
#include <gtest/gtest.h>

#include <string>

#include <app/common/namerules.h>

namespace {

TEST(ProjectName, EachRefusedCharacterIsFoundAndNamed) {
  // These fifteen characters are refused. Each is placed mid-name, so both the start and the end
  // of the scan are exercised.
  for (char c : std::string("\\\"%&'*,./:;<>?|")) {
    std::string name = std::string("My ") + c + " disc";
    EXPECT_EQ(app::RefusedProjectNameChar(name), c) << name;
    EXPECT_EQ(app::ProjectNameMessage(c),
              std::string("The character '") + c + "' is not allowed in a KELN project name.");
  }
}

TEST(ProjectName, TheFirstRefusedCharacterIsTheOneNamed) {
  // The scan reports the first refused character in name order: '?' comes before '.'.
  EXPECT_EQ(app::RefusedProjectNameChar("a?b.c"), '?');
}

TEST(ProjectName, BlanksHyphensAndOtherCharactersPass) {
  // '\0' means nothing was refused. The empty name and non-ASCII bytes pass.
  for (const char* name : {"My Disc", "my-disc_2", "", "Überspielung (1)", "a+b=c!#"})
    EXPECT_EQ(app::RefusedProjectNameChar(name), '\0') << name;
}

TEST(ValidFileName, RefusedCharactersBecomeUnderscoresAndTheRestStays) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"A: \"B\"?", "A_ _B__"},  // colon, question mark, two quotes: four underscores
      {"a/b\\c*d<e>f|g", "a_b_c_d_e_f_g"},
      {"Track - Title  one", "Track - Title  one"},
      {"Ça va: öl", "Ça va_ öl"},
      {"", ""},
  };
  // MakeValidFileName changes the string in place. Each refused character becomes one underscore,
  // and the length never changes.
  for (const auto& c : cases) {
    std::string name = c.in;
    app::MakeValidFileName(name);
    EXPECT_EQ(name, c.out) << c.in;
  }
}

}  // namespace
