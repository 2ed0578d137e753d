// The folder guard: system folders refused after making paths canonical,
// "/" only as itself, and siblings with a longer name allowed.
#include <app/shellutil/folderguard.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace app {
namespace {

namespace fs = std::filesystem;

// Each case pairs a path with whether FindProtectedFolder should return a folder; the sandbox
// links and ".." steps make the outcome depend on resolving the path, not on its text.
TEST(FolderGuard, RefusesSystemFoldersOnly) {
  const fs::path sandbox = keln::test::freshFolder("guard");
  // "to-etc/ssl" reaches a system folder only once the link is followed, so a textual prefix check
  // would let it through.
  fs::create_symlink("/etc", sandbox / "to-etc");
  fs::create_symlink("/", sandbox / "to-root");
  fs::create_directories(sandbox / "home" / "user");
  // The long ".." chain climbs past the root, where further steps stay at "/", so that path ends
  // at /sys.
  const struct {
    std::string path;
    bool refused;
  } cases[] = {
      {"/", true},
      {"/etc", true},
      {"/etc/", true},
      {"/usr/share/doc", true},
      {"/proc/self", true},
      {"/lib64", true},
      {"/home/../etc/ssl", true},
      {(sandbox / "to-etc" / "ssl").string(), true},
      {(sandbox / "to-root").string(), true},
      {(sandbox / "home" / ".." / ".." / ".." / ".." / ".." / ".." / ".." / "sys").string(), true},
      {"/etcetera", false},
      {"/usr2/share", false},
      {"/library", false},
      {"/home", false},
      {"/tmp", false},
      {(sandbox / "home" / "user").string(), false},
      {(sandbox / "not" / "made" / "yet").string(), false},
      {"/ETC", false},  // Linux names are case-sensitive
      {"", false},
  };
  for (const auto& c : cases) {
    // The trace adds the path to any failure, since one EXPECT serves every case.
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FindProtectedFolder(c.path).has_value(), c.refused);
  }
}

// The result names the protected folder that matched; with a caller's list, "systemwide" must not
// match "system" because only whole path components count.
TEST(FolderGuard, NamesTheFolderThatWasReached) {
  EXPECT_EQ(FindProtectedFolder("/boot/grub"), "/boot");
  const fs::path sandbox = keln::test::freshFolder("guard-list");
  fs::create_directories(sandbox / "system" / "sub");
  fs::create_directories(sandbox / "systemwide");
  const std::vector<std::string> list = {(sandbox / "system").string()};
  EXPECT_EQ(FindProtectedFolder((sandbox / "system" / "sub").string(), list), list[0]);
  EXPECT_FALSE(FindProtectedFolder((sandbox / "systemwide").string(), list));
}

// A path typed into a chooser is taken only as an existing folder named
// in full, written plainly.
TEST(FolderGuard, TypedFolderNamesAnExistingFolderInFull) {
  // Surrounding blanks, a trailing slash and "." or ".." steps are dropped; anything not resolving
  // to an existing absolute directory, such as the regular file, gives nullopt.
  const fs::path sandbox = keln::test::freshFolder("typed");
  fs::create_directories(sandbox / "a" / "b");
  std::ofstream(sandbox / "file.txt") << "x";
  const std::string base = sandbox.string();
  const struct {
    std::string text;
    std::optional<std::string> folder;
  } cases[] = {
      {base + "/a/b", base + "/a/b"},
      {"  " + base + "/a/b/  ", base + "/a/b"},
      {base + "/a/./b/../b", base + "/a/b"},
      {"/", "/"},
      {base + "/missing", std::nullopt},
      {base + "/file.txt", std::nullopt},
      {"a/b", std::nullopt},  // relative: to what?
      {"", std::nullopt},
      {"   ", std::nullopt},
  };
  // The text is printed in quotes so empty and blank-only inputs show in a failure.
  for (const auto& c : cases)
    EXPECT_EQ(TypedFolder(c.text), c.folder) << "\"" << c.text << "\"";
}

}  // namespace
}  // namespace app
