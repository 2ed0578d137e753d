// Language modules are loaded by full path from the program folder, with
// English for any code outside 1-6, and a failed load names the file.
#include <app/startup/appsettings.h>
#include <app/startup/languagemodule.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include <app/testing/startup_fixture.h>

namespace app {

namespace fs = std::filesystem;

namespace {

const fs::path kBin = KELN_BIN_DIR;

// A program folder holding the English pair.
fs::path englishProgramFolder() {
  fs::path folder = keln::test::freshFolder("program");
  fs::copy_file(kBin / "uitxten.so", folder / "uitxten.so");
  fs::copy_file(kBin / "hlptxten.so", folder / "hlptxten.so");
  return folder;
}

}  // namespace

TEST(LanguageModules, CodeOutsideOneToSixLoadsEnglish) {
  fs::path program = englishProgramFolder();
  for (int32_t code : {0, 7, -1, 99}) {
    SCOPED_TRACE(code);
    LanguageModule ui, help;
    std::string message;
    ASSERT_TRUE(LoadUITextModule(program, code, &ui, &message)) << message;
    ASSERT_TRUE(LoadHelpTextModule(program, code, ui.table(), &help, &message)) << message;
    EXPECT_EQ(ui.file(), program / "uitxten.so");
    EXPECT_STREQ(ui.table().txt_get(702), "Unable to create KELN Toolkit API object.");
    EXPECT_EQ(help.file(), program / "hlptxten.so");
  }
}

TEST(LanguageModules, FailuresNameTheFile) {
  fs::path program = keln::test::freshFolder("program");
  LanguageModule ui, help;
  std::string message;

  EXPECT_FALSE(LoadUITextModule(program, 0, &ui, &message));
  EXPECT_EQ(message, "Unable to load " + (program / "uitxten.so").string() + ".");

  // A module without the UI init export.
  fs::copy_file(kBin / "hlptxten.so", program / "uitxten.so");
  EXPECT_FALSE(LoadUITextModule(program, 0, &ui, &message));
  EXPECT_EQ(message, "Unable to obtain function entry 'uitxt_init' from " +
                         (program / "uitxten.so").string());
  EXPECT_FALSE(ui.loaded());

  // The help module's messages come from the UI table.
  fs::path good = englishProgramFolder();
  fs::remove(good / "hlptxten.so");
  ASSERT_TRUE(LoadUITextModule(good, 0, &ui, &message));
  EXPECT_FALSE(LoadHelpTextModule(good, 0, ui.table(), &help, &message));
  EXPECT_EQ(message, "Unable to load " + (good / "hlptxten.so").string() + " (2).");
  fs::copy_file(kBin / "uitxten.so", good / "hlptxten.so");
  EXPECT_FALSE(LoadHelpTextModule(good, 0, ui.table(), &help, &message));
  EXPECT_EQ(message, "Unable to obtain function entry 'hlptxt_init' from " +
                         (good / "hlptxten.so").string());
}

TEST(LanguageModules, NeverFoundThroughTheCurrentFolder) {
  // A module planted in the current folder (or on a search path) must not
  // stand in for one missing from the program folder.
  fs::path before = fs::current_path();
  fs::current_path(kBin);
  fs::path program = keln::test::freshFolder("program");
  LanguageModule ui;
  std::string message;
  bool loaded = LoadUITextModule(program, 0, &ui, &message);
  fs::current_path(before);
  EXPECT_FALSE(loaded);
}

// A language whose modules are missing gives English for the session, and
// the start-up save keeps the user's choice in the file (it used to write
// "EN" over it).
TEST_F(StartupFixture, ChosenLanguageWithoutModulesFallsBackToEnglishAndStaysInTheFile) {
  struct Case {
    const char* name;
    std::vector<const char*> germanModules;
    int32_t session;
  };
  const Case cases[] = {
      {"modules installed", {"uitxtde.so", "hlptxtde.so"}, 2},
      {"modules absent", {}, 0},
      {"help module absent", {"uitxtde.so"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    program = englishProgramFolder();
    for (const char* module : c.germanModules)
      std::ofstream(program / module).close();
    writeUserSettings("[Generic]\nLanguage=DE\n");
    AppSettings settings;
    settings.load(program, folders());
    EXPECT_EQ(settings.language(), c.session);
    EXPECT_EQ(settings.record().LanguageCode, 2);
    const std::string file = readText(settings.location().file);
    EXPECT_NE(file.find("Language=DE\n"), std::string::npos) << file;
    EXPECT_TRUE(settings.save());
    EXPECT_NE(readText(settings.location().file).find("Language=DE\n"), std::string::npos);
    if (c.session == 0) {
      LanguageModule ui;
      std::string message;
      EXPECT_TRUE(LoadUITextModule(program, settings.language(), &ui, &message)) << message;
    }
  }
}

}  // namespace app
