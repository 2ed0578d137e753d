// The folders asked of the system follow the XDG rules and never fall
// back to a folder the user did not name.
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>
#include <win/knownfolders.h>

#include <fstream>

#include <testsupport/scopedenv.h>

namespace fs = std::filesystem;
using namespace keln::win;

// Expects the test program itself, named kelnwin_tests, directly inside the returned folder, so
// renaming the test target breaks this test.
TEST(SpecialFolders, ProgramFolderHoldsTheRunningExecutable) {
  std::optional<fs::path> folder = programFolder();
  ASSERT_TRUE(folder);
  EXPECT_TRUE(fs::is_regular_file(*folder / "kelnwin_tests"));
}

TEST(SpecialFolders, AppDataFolderFollowsXdgConfigHome) {
  // HOME points at a fresh folder so the ~/.config fallback resolves there and never touches the
  // real home.
  fs::path home = keln::test::freshFolder("home");
  // Two levels below a fresh folder, so the absolute case checks that appDataFolder(true) leaves
  // the whole nested path as a directory.
  fs::path config = keln::test::freshFolder("config") / "made" / "here";
  ScopedEnv h("HOME", home.c_str());
  struct Case {
    const char* name;
    const char* xdg;
    fs::path expected;
  } cases[] = {
      {"absolute value is taken", config.c_str(), config},
      {"relative value is ignored", "relative/config", home / ".config"},
      {"unset falls back to ~/.config", nullptr, home / ".config"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv x("XDG_CONFIG_HOME", c.xdg);
    // Without creation the same path must come back, so the folder is reported even before the
    // call with true makes it.
    EXPECT_EQ(appDataFolder(false), c.expected);
    // ASSERT ends the loop on a wrong path, so the directory check below never tests an unrelated
    // folder.
    ASSERT_EQ(appDataFolder(true), c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected)) << "created when missing";
  }
}

TEST(SpecialFolders, NoHomeMeansNoFolderRatherThanTheRoot) {
  // With HOME relative and no XDG value the password database decides; a
  // sandbox cannot remove that entry, so only the relative HOME is checked.
  ScopedEnv h("HOME", "not/absolute");
  ScopedEnv x("XDG_CONFIG_HOME", nullptr);
  std::optional<fs::path> folder = appDataFolder(false);
  // No folder is an accepted answer; a folder, if given, must neither be relative like HOME nor
  // the root.
  if (folder) {
    EXPECT_TRUE(folder->is_absolute());
    EXPECT_NE(*folder, fs::path("/"));
  }
}

TEST(SpecialFolders, UserFoldersReadTheUserDirsFile) {
  fs::path home = keln::test::freshFolder("home");
  fs::path config = home / "cfg";
  fs::create_directories(config);
  ScopedEnv h("HOME", home.c_str());
  ScopedEnv x("XDG_CONFIG_HOME", config.c_str());
  fs::path absoluteMusic = keln::test::freshFolder("elsewhere") / "Tunes";
  struct Case {
    const char* name;
    std::string file;
    fs::path documents;
    fs::path music;
  } cases[] = {
      {"no file: the defaults", "", home / "Documents", home / "Music"},
      {"$HOME entries and an absolute entry",
       "# written by xdg-user-dirs-update\n"
       "XDG_DOCUMENTS_DIR=\"$HOME/My Docs\"\n"
       "XDG_MUSIC_DIR=\"" +
           absoluteMusic.string() + "\"\n",
       home / "My Docs", absoluteMusic},
      {"escaped quote kept, unterminated entry ignored",
       "XDG_DOCUMENTS_DIR=\"$HOME/a\\\"b\"\nXDG_MUSIC_DIR=\"$HOME/open\n", home / "a\"b",
       home / "Music"},
      {"a relative entry is ignored", "XDG_DOCUMENTS_DIR=\"Docs\"\n", home / "Documents",
       home / "Music"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Truncating rewrites the file for each case; the first case writes an empty file and still
    // expects the Documents and Music defaults under HOME.
    std::ofstream(config / "user-dirs.dirs", std::ios::trunc) << c.file;
    EXPECT_EQ(documentsFolder(false), c.documents);
    EXPECT_EQ(musicFolder(false), c.music);
    // With creation the music folder must exist afterwards, also when it is the absolute entry
    // outside HOME.
    ASSERT_EQ(musicFolder(true), c.music);
    EXPECT_TRUE(fs::is_directory(c.music));
  }
}
