// Texts from a language module are filled without ever becoming a printf
// format.
#include <app/common/textformat.h>
#include <gtest/gtest.h>

namespace app {

TEST(TextFormat, Table) {
  struct Row {
    const char* name;
    const char* format;
    // TextArg takes strings and integers of each width, as the rows below show.
    std::initializer_list<TextArg> args;
    const char* expected;
  } rows[] = {
      {"string and unsigned long",
       "Unable to load %s (%lu).",
       {"a.so", "2"},
       "Unable to load a.so (2)."},
      {"two strings", "entry '%s' from %s", {"f", "m"}, "entry 'f' from m"},
      {"percent sign", "100%% of %d", {"7"}, "100% of 7"},
      {"missing argument stays", "%s and %s", {"one"}, "one and %s"},
      {"a conversion inside an argument stays (a folder's name)",
       "Made in %s: %s files, %s",
       {"/out/%s%d", "3", "2 MB"},
       "Made in /out/%s%d: 3 files, 2 MB"},
      {"unknown conversion stays, %n above all", "%n%q %s", {"v"}, "%n%q v"},
      {"trailing percent", "50%", {}, "50%"},
      {"numbers in decimal",
       "%d of %u, %lu, %llu",
       {-3, 4u, 5ul, 18446744073709551615ull},
       "-3 of 4, 5, 18446744073709551615"},
      {"a number for %s", "Track %s", {12}, "Track 12"},
      {"width and zeros",
       "T%02d.wav [%5s] [%-3d] [%03d]",
       {7, "ab", 4, -5},
       "T07.wav [   ab] [4  ] [-05]"},
      {"a zero flag without a width (a module's \"%0d\")",
       "Track %0d is not audio",
       {9},
       "Track 9 is not audio"},
      {"precision as least digits", "%.2d:%.2x:%.2X", {3, 10, 255}, "03:0a:FF"},
      {"a text for a number conversion shows as it is", "%d files", {"three"}, "three files"},
      {"a width past reason stays as written", "%999999999999d", {1}, "%999999999999d"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Each row shows one rule: %% becomes %; %n and unknown conversions are copied, never carried
    // out; width, '-' and '0' flags apply; precision sets the least number of digits; a text given
    // for %d prints as it is; a width too large to be sensible leaves the conversion as written.
    EXPECT_EQ(FormatText(r.format, r.args), r.expected);
  }
}

}  // namespace app
