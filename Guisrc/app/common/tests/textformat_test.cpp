// Texts from a language module are filled without ever becoming a printf
// format.
#include <app/common/textformat.h>
#include <gtest/gtest.h>

namespace app {

TEST(TextFormat, Table) {
  struct Row {
    const char* name;
    const char* format;
    std::initializer_list<std::string_view> args;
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
      {"unknown conversion stays", "%n%x %s", {"v"}, "%n%x v"},
      {"trailing percent", "50%", {}, "50%"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(FormatText(r.format, r.args), r.expected);
  }
}

}  // namespace app
