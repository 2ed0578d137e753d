// Filling the "%s" places of a text from the language modules.
#include <gtest/gtest.h>

#include <string>

#include <app/common/apptexts.h>

namespace {

// Only the format is scanned for places. Text brought in by an argument is copied and never
// scanned again. Extra arguments are dropped, and a place without an argument keeps its "%s".
TEST(FillTexts, EachArgumentTakesTheNextPlaceAndIsNeverFilledAgain) {
  const struct {
    const char* what;
    const char* format;
    std::initializer_list<std::string> args;
    const char* filled;
  } cases[] = {
      {"in turn", "Made in %s: %s files, %s", {"/out", "3", "2 MB"}, "Made in /out: 3 files, 2 MB"},
      {"a place inside a folder's name stays as it is",
       "Made in %s: %s files, %s",
       {"/out/%s%s", "3", "2 MB"},
       "Made in /out/%s%s: 3 files, 2 MB"},
      {"more arguments than places", "Only %s", {"one", "two"}, "Only one"},
      {"fewer arguments than places", "%s and %s", {"one"}, "one and %s"},
      {"other conversions are text", "%d%% %s", {"x"}, "%d%% x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::FillTexts(c.format, c.args), c.filled) << c.what;
  // The one argument "%s" fills the first place and is not taken for the second, which stays
  // unfilled. The result only happens to read like the format.
  EXPECT_EQ(app::FillText("a %s b %s", "%s"), "a %s b %s");
}

}  // namespace
