// The installer's small rules: application ids, multi-strings, the class
// filters and the log's bytes.

#include <drvsetup/applicationid.h>
#include <drvsetup/multistring.h>
#include <drvsetup/setuplog.h>
#include <drvsetup/upperfilters.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace keln::drvsetup {
namespace {

using Texts = std::vector<std::string>;

// Both braced uppercase and bare lowercase forms are accepted, so case and the brace pair are
// optional together but not alone.
TEST(ApplicationId, OnlyGuidStringsAreTaken) {
  for (const char* id :
       {"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}", "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"})
    EXPECT_TRUE(isGuidString(id)) << id;
  // The rejects cover empty and path-like text, a short last group, one brace without the other, a
  // slash, a backslash or a missing hyphen in place of a hyphen, a non-hex digit and trailing
  // text.
  for (const char* id :
       {"", "{}", "..", "../../etc", "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F}",
        "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}",
        "{0F1E2D3C-4B5A-6978-8796/A5B4C3D2E1F0}", "{0F1E2D3C\\4B5A-6978-8796-A5B4C3D2E1F0}",
        "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1G0}", "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}x",
        "0F1E2D3C04B5A-6978-8796-A5B4C3D2E1F0"})
    EXPECT_FALSE(isGuidString(id)) << id;
}

TEST(MultiString, ParsesWithinItsBytes) {
  struct Case {
    std::string bytes;
    Texts texts;
  };
  // Each case pairs raw registry bytes with the texts expected back. The sizes are given
  // explicitly because the data holds embedded NULs.
  const Case cases[] = {
      {std::string("x\0y\0\0", 5), {"x", "y"}},
      {std::string("x\0y\0", 4), {"x", "y"}},
      {std::string("x\0y", 3), {"x", "y"}},  // no terminator at all
      {std::string("\0", 1), {}},
      {"", {}},
      {std::string("x\0\0y\0\0", 6), {"x"}},  // the closing NUL ends the list
  };
  for (const Case& c : cases)
    EXPECT_EQ(parseMultiString(c.bytes), c.texts) << c.bytes.size();
  // Each text gets its NUL and the list gets one more, so two one-letter texts join to 5 bytes.
  EXPECT_EQ(joinMultiString({"x", "y"}), std::string("x\0y\0\0", 5));
  // An empty list still gets its closing NUL.
  EXPECT_EQ(joinMultiString({}), std::string("\0", 1));
}

TEST(UpperFilters, OnlyTheFilterDriverLeavesOnlyTheClassAsked) {
  RegistryStore registry(keln::test::freshFolder("registry"));
  const auto cdrom = deviceClassKey(DeviceClass::CdRom);
  const auto tape = deviceClassKey(DeviceClass::Tape);
  // The 41 bytes hold five texts: "x", "KelnAspiWDM", "kelnaspiwdm", "y", "KelnAspiWDM", then the
  // list's closing NUL.
  const std::string filters("x\0KelnAspiWDM\0kelnaspiwdm\0y\0KelnAspiWDM\0\0", 41);
  EXPECT_TRUE(registry.setValue(RegistryView::Native64, cdrom, "UpperFilters",
                                {RegistryType::MultiString, filters}));
  EXPECT_TRUE(registry.setValue(RegistryView::Native64, tape, "UpperFilters",
                                {RegistryType::MultiString, filters}));

  // Only exact-case matches are removed, and each of them: both "KelnAspiWDM" entries go, while
  // the lowercase one stays.
  EXPECT_TRUE(removeUpperFilter(registry, DeviceClass::CdRom));
  // The value is read back under a lowercase name, so lookup of value names is expected to ignore
  // case.
  const auto kept = registry.value(RegistryView::Native64, cdrom, "upperfilters");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->type, RegistryType::MultiString);
  EXPECT_EQ(parseMultiString(kept->data), (Texts{"x", "kelnaspiwdm", "y"}));
  // The tape class holds the same list and must stay byte for byte as written.
  EXPECT_EQ(registry.value(RegistryView::Native64, tape, "UpperFilters")->data, filters);

  // A class whose key does not exist reports false, and the call must not create the key.
  EXPECT_FALSE(removeUpperFilter(registry, DeviceClass::MediumChanger)) << "no key";
  EXPECT_FALSE(
      registry.keyExists(RegistryView::Native64, deviceClassKey(DeviceClass::MediumChanger)));

  // A list without its terminators loses the filter all the same.
  EXPECT_TRUE(registry.setValue(RegistryView::Native64, tape, "UpperFilters",
                                {RegistryType::MultiString, std::string("a\0KelnAspiWDM", 13)}));
  // The 13 bytes end mid-text with no NUL, yet the filter is still found. The list is rewritten as
  // "a" plus both terminators, 3 bytes.
  EXPECT_TRUE(removeUpperFilter(registry, DeviceClass::Tape));
  EXPECT_EQ(registry.value(RegistryView::Native64, tape, "UpperFilters")->data,
            std::string("a\0\0", 3));
}

TEST(SetupLog, LinesAreUtf16LittleEndianWithCrLfAndNoMark) {
  const auto file = keln::test::freshFolder("log") / "DrvSetupLog.txt";
  // The older content must not survive, since the expected bytes below hold only the new lines.
  std::ofstream(file) << "an older log";
  {
    SetupLog log(file);
    ASSERT_TRUE(log.isOpen());
    log.writeLine("Ab");
    log.writeLine("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x92\xBF");  // é € and one outside the BMP
    log.writeLine("\xFF");
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // Each line is its UTF-16 code units followed by CR and LF as two-byte units: 8 + 12 + 6 = 26
  // bytes, with no byte-order mark in front.
  const std::string expected(
      "A\0b\0\r\0\n\0"
      "\xE9\0\xAC\x20\x3D\xD8\xBF\xDC\r\0\n\0"
      "\xFD\xFF\r\0\n\0",
      26);
  EXPECT_EQ(bytes.str(), expected);

  // The parent folder does not exist, so opening fails. A later write on the closed log must
  // simply be dropped.
  SetupLog nowhere(file.parent_path() / "missing" / "log.txt");
  EXPECT_FALSE(nowhere.isOpen());
  nowhere.writeLine("dropped");
}

// The installer runs as root: a link named DrvSetupLog.txt (to a file of the
// system, here a stand-in) or a second name of such a file never has its
// target emptied or written; the log is then left out.
TEST(SetupLog, ALinkOrAHardLinkInItsPlaceIsNeverWrittenThrough) {
  const auto folder = keln::test::freshFolder("loglinks");
  const auto precious = folder / "shadow";
  const struct {
    const char* name;
    void (*make)(const std::filesystem::path& log, const std::filesystem::path& target);
  } cases[] = {
      {"a link",
       [](const auto& log, const auto& target) { std::filesystem::create_symlink(target, log); }},
      {"a dangling link",
       [](const auto& log, const auto& target) {
         std::filesystem::create_symlink(target.string() + ".new", log);
       }},
      {"a hard link",
       [](const auto& log, const auto& target) { std::filesystem::create_hard_link(target, log); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The target is rewritten on each pass, so every case starts from the same content.
    std::ofstream(precious) << "root:x:0:0";
    const auto log = folder / "DrvSetupLog.txt";
    // The link from the previous case is removed, since creating a link fails when the name is
    // taken.
    std::filesystem::remove(log);
    c.make(log, precious);
    {
      SetupLog setup(log);
      EXPECT_FALSE(setup.isOpen());
      setup.writeLine("Installing");
    }
    std::ifstream in(precious);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "root:x:0:0");
    EXPECT_FALSE(std::filesystem::exists(precious.string() + ".new"));
  }
}

}  // namespace
}  // namespace keln::drvsetup
