// The Joliet names of a folder's long names: the extension kept, a number
// where two would meet, characters never split.
#include <gtest/gtest.h>

#include "iso/jolietnames.h"

using namespace keln::tk::image::iso;

namespace {

// Every name the cases expect to be cut comes to 64 characters, such as 60 a's plus ".txt", and a
// name of 64 's' stays as it is. The numbered case keeps the plain cut for the name listed second
// and gives "~1" to the first.
TEST(JolietNames, LongNamesKeepTheirExtensionAndStayApart) {
  // 251 a's plus ".txt" makes a name of 255 bytes.
  const std::string a(251, 'a');
  // Forty of these make 160 bytes and 80 UTF-16 units. With ".mp3" taking 4 units, the expected
  // cut keeps 30 characters (60 units), never half of one.
  const std::string fourByte = "\xF0\x9F\x8E\xB5";  // one character, two UTF-16 units
  std::string notes;
  for (int i = 0; i < 40; ++i)
    notes += fourByte;
  // `names` and `folders` are parallel: index i of each describes one entry, and expected[i] is
  // that entry's result.
  struct Case {
    const char* name;
    std::vector<std::string> names;
    std::vector<bool> folders;
    std::vector<std::string> expected;  // "" where the name fits
  } cases[] = {
      {"a name that fits stays", {"short.txt", std::string(64, 's')}, {false, false}, {"", ""}},
      {"the extension stays", {a + ".txt"}, {false}, {std::string(60, 'a') + ".txt"}},
      {"a longer extension stays whole",
       {std::string(70, 'c') + ".jpeg"},
       {false},
       {std::string(59, 'c') + ".jpeg"}},
      {"two that would meet are numbered",
       {std::string(100, 'b') + "2.txt", std::string(100, 'b') + "1.txt"},
       {false, false},
       {std::string(58, 'b') + "~1.txt", std::string(60, 'b') + ".txt"}},
      {"a name of the folder is taken, in any case",
       {std::string(60, 'A') + ".TXT", std::string(70, 'a') + ".txt"},
       {false, false},
       {"", std::string(58, 'a') + "~1.txt"}},
      {"a folder has no extension", {std::string(70, 'd') + ".d"}, {true}, {std::string(64, 'd')}},
      {"an extension too long to keep is cut with the rest",
       {"x." + std::string(70, 'e')},
       {false},
       {"x." + std::string(62, 'e')}},
      {"characters of two units are not split",
       {notes + ".mp3"},
       {false},
       {notes.substr(0, 30 * 4) + ".mp3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<FolderEntry> entries;
    for (std::size_t i = 0; i < c.names.size(); ++i)
      entries.push_back({c.names[i], c.folders[i]});
    // The result holds one optional per entry, in input order.
    const std::vector<std::optional<std::string>> got = jolietNames(entries);
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      // value_or("") turns a name left as it is into "", the value the cases use for "fits".
      EXPECT_EQ(got[i].value_or(""), c.expected[i]) << i;
      // Names left as they are still pass through the unit count. The count is taken in UTF-16
      // units, not bytes.
      EXPECT_LE(jolietUnits(got[i].value_or("")), kJolietNameUnits);
    }
  }
}

}  // namespace
