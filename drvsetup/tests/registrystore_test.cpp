// The installer's registry: names without regard to case, parents made and
// subkeys deleted with their key, the two views apart, and a damaged file
// neither read in part nor overwritten.

#include <drvsetup/registrystore.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <fstream>
#include <sstream>

namespace keln::drvsetup {
namespace {

// Shorthands for the two views, which the store keeps in separate files.
constexpr auto k64 = RegistryView::Native64;
constexpr auto k32 = RegistryView::Wow32;

std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Setting one value creates every parent key; names then match in any case, and a second set under
// other casing replaces the same value.
TEST(RegistryStore, KeysAndValuesCompareWithoutCase) {
  RegistryStore registry(keln::test::freshFolder("registry"));
  ASSERT_TRUE(registry.setValue(k64, "SOFTWARE\\Keln Software\\DIFx\\{A}", "Path",
                                RegistryValue::string("/store/x.inf")));
  EXPECT_TRUE(registry.keyExists(k64, "software\\KELN SOFTWARE"));
  EXPECT_TRUE(registry.keyExists(k64, "SOFTWARE"));
  const auto path = registry.value(k64, "Software\\keln software\\difx\\{a}", "PATH");
  ASSERT_TRUE(path);
  EXPECT_EQ(path->asString(), "/store/x.inf");
  // A string value is stored with its terminating NUL.
  EXPECT_EQ(path->data.back(), '\0');

  ASSERT_TRUE(registry.setValue(k64, "software\\keln software\\difx\\{a}", "path",
                                RegistryValue::dword(7)));
  EXPECT_EQ(registry.value(k64, "SOFTWARE\\Keln Software\\DIFx\\{A}", "Path")->asDword(), 7u);
  EXPECT_FALSE(registry.keyExists(k32, "SOFTWARE"));
}

// Deleting A\B takes A\B\C with it, but not the sibling A\BB despite the shared prefix; deleting a
// missing key still reports success.
TEST(RegistryStore, DeletingAKeyDeletesItsSubkeysOnly) {
  RegistryStore registry(keln::test::freshFolder("registry"));
  EXPECT_TRUE(registry.setValue(k64, "A\\B\\C", "v", RegistryValue::dword(1)));
  EXPECT_TRUE(registry.setValue(k64, "A\\BB", "v", RegistryValue::dword(2)));
  ASSERT_TRUE(registry.deleteKey(k64, "a\\b"));
  EXPECT_FALSE(registry.keyExists(k64, "A\\B"));
  EXPECT_FALSE(registry.keyExists(k64, "A\\B\\C"));
  EXPECT_TRUE(registry.keyExists(k64, "A"));
  EXPECT_EQ(registry.value(k64, "A\\BB", "v")->asDword(), 2u);
  EXPECT_TRUE(registry.deleteKey(k64, "A\\Missing"));
  EXPECT_TRUE(registry.deleteValue(k64, "A\\BB", "v"));
  EXPECT_FALSE(registry.value(k64, "A\\BB", "v"));
}

// Empty keys, leading, trailing or doubled separators, tabs and newlines are refused for setValue
// and createKey alike, as are value names with a tab or empty ones, and no key is made.
TEST(RegistryStore, NamesThatWouldBreakTheFileAreRefused) {
  RegistryStore registry(keln::test::freshFolder("registry"));
  for (const char* key : {"", "A\\", "\\A", "A\\\\B", "A\tB", "A\nB"}) {
    EXPECT_FALSE(registry.setValue(k64, key, "v", RegistryValue::dword(1))) << key;
    EXPECT_FALSE(registry.createKey(k64, key)) << key;
  }
  EXPECT_FALSE(registry.setValue(k64, "A", "v\tw", RegistryValue::dword(1)));
  EXPECT_FALSE(registry.setValue(k64, "A", "", RegistryValue::dword(1)));
  EXPECT_FALSE(registry.keyExists(k64, "A"));
  // Bytes of any kind are kept as they are.
  const std::string bytes("\0\t\n\xff", 4);
  ASSERT_TRUE(registry.setValue(k64, "A", "bin", {RegistryType::Binary, bytes}));
  EXPECT_EQ(registry.value(k64, "A", "bin")->data, bytes);
}

// After each damaged text is written, reads find nothing, writes and deletes fail, and the file
// keeps its bytes exactly; the other view keeps working.
TEST(RegistryStore, ADamagedViewIsNeitherReadNorOverwritten) {
  const auto folder = keln::test::freshFolder("registry");
  RegistryStore registry(folder);
  ASSERT_TRUE(registry.setValue(k64, "A", "v", RegistryValue::dword(1)));
  const std::string damaged[] = {
      "not a registry\n",
      "KelnRegistry 1\nvalue\tv\t4\t01000000\n",          // a value before any key
      "KelnRegistry 1\nkey\tA\nvalue\tv\t9\t01000000\n",  // an unknown type
      "KelnRegistry 1\nkey\tA\nvalue\tv\t4\t0100000\n",   // half a byte
      "KelnRegistry 1\nkey\tA\nvalue\tv\t4\tzz000000\n",
      "KelnRegistry 1\nkey\tA\nkey\n",
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    std::ofstream(registry.viewFile(k64), std::ios::binary | std::ios::trunc) << text;
    EXPECT_FALSE(registry.keyExists(k64, "A"));
    EXPECT_FALSE(registry.setValue(k64, "B", "v", RegistryValue::dword(1)));
    EXPECT_FALSE(registry.deleteKey(k64, "A"));
    EXPECT_EQ(fileText(registry.viewFile(k64)), text);
    EXPECT_TRUE(registry.setValue(k32, "B", "v", RegistryValue::dword(1)))
        << "the other view is its own";
  }
}

// 0x01020304 is stored low byte first as 04 03 02 01; a DWORD is read only from exactly four bytes
// of type Dword.
TEST(RegistryValues, ReadBackWithinTheirBytes) {
  EXPECT_EQ(RegistryValue::dword(0x01020304).data, std::string("\x04\x03\x02\x01", 4));
  EXPECT_FALSE((RegistryValue{RegistryType::Dword, "abc"}.asDword()));
  EXPECT_FALSE((RegistryValue{RegistryType::Binary, "abcd"}.asDword()));
  // A text stored without its terminator is read to its end, not past it.
  EXPECT_EQ((RegistryValue{RegistryType::String, "abc"}.asString()), "abc");
  EXPECT_EQ((RegistryValue{RegistryType::String, std::string("ab\0cd", 5)}.asString()), "ab");
  EXPECT_FALSE((RegistryValue{RegistryType::Dword, "abcd"}.asString()));
}

}  // namespace
}  // namespace keln::drvsetup
