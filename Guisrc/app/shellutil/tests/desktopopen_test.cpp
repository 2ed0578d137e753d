// Whether the desktop lists a program for a type, from hermetic data and
// config folders: desktop entries that declare it (hidden ones do not
// count), mimeapps.list associations with entries that exist, mailcap
// lines, and $BROWSER.
#include <app/shellutil/desktopopen.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>
#include <testsupport/scopedenv.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace app {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(DesktopListsProgramFor, FindsWhatTheDesktopsOpenerWouldUse) {
  const struct Case {
    const char* name;
    const char* file;  // below the case's root
    std::string text;
    bool listed;
  } cases[] = {
      {"nothing", nullptr, "", false},
      {"an entry that declares it", "data/applications/viewer.desktop",
       "[Desktop Entry]\nName=V\nMimeType=image/png;application/pdf;\n", true},
      {"an entry in a subfolder", "system/applications/kde/viewer.desktop",
       "[Desktop Entry]\nMimeType=application/pdf\n", true},
      {"a hidden entry", "data/applications/viewer.desktop",
       "[Desktop Entry]\nMimeType=application/pdf;\nHidden=true\n", false},
      {"an entry of another group", "data/applications/viewer.desktop",
       "[Desktop Action x]\nMimeType=application/pdf;\n[Desktop Entry]\nName=V\n", false},
      {"an association with a missing entry", "config/mimeapps.list",
       "[Default Applications]\napplication/pdf=gone.desktop;\n", false},
      {"an entry of an alias", "data/applications/viewer.desktop",
       "[Desktop Entry]\nMimeType=application/x-pdf;\n", true},
      {"a mailcap line", "mailcap", "# viewers\napplication/pdf; viewer %s\n", true},
      {"a mailcap wildcard", "mailcap", "application/*; viewer %s\n", true},
      {"a mailcap line of another type", "mailcap", "image/png; viewer %s\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path root = keln::test::freshFolder("desktop");
    if (c.file)
      write(root / c.file, c.text);
    const ScopedEnv env[] = {{"XDG_DATA_HOME", (root / "data").c_str()},
                             {"XDG_DATA_DIRS", (root / "system").c_str()},
                             {"XDG_CONFIG_HOME", (root / "config").c_str()},
                             {"XDG_CONFIG_DIRS", (root / "etc").c_str()},
                             {"MAILCAPS", (root / "mailcap").c_str()},
                             {"BROWSER", nullptr}};
    EXPECT_EQ(DesktopListsProgramFor("application/pdf", {"application/x-pdf"}), c.listed);
  }
}

TEST(DesktopListsProgramFor, AnAssociationCountsWithItsEntryAndABrowserCounts) {
  const fs::path root = keln::test::freshFolder("desktop");
  ScopedEnv data("XDG_DATA_HOME", (root / "data").c_str());
  ScopedEnv system("XDG_DATA_DIRS", (root / "system").c_str());
  ScopedEnv config("XDG_CONFIG_HOME", (root / "config").c_str());
  ScopedEnv configDirs("XDG_CONFIG_DIRS", (root / "etc").c_str());
  ScopedEnv mailcaps("MAILCAPS", (root / "mailcap").c_str());
  ScopedEnv browser("BROWSER", nullptr);
  // An entry that declares nothing, associated by the list: "a-b.desktop"
  // is the entry b.desktop of a folder a.
  write(root / "system/applications/org/viewer.desktop", "[Desktop Entry]\nName=V\n");
  EXPECT_FALSE(DesktopListsProgramFor("application/pdf"));
  write(root / "etc/mimeapps.list", "[Added Associations]\napplication/pdf=org-viewer.desktop;\n");
  EXPECT_TRUE(DesktopListsProgramFor("application/pdf"));
  EXPECT_FALSE(DesktopListsProgramFor("image/png"));

  ScopedEnv someBrowser("BROWSER", "firefox");
  EXPECT_TRUE(DesktopListsProgramFor("image/png"));
}

}  // namespace
}  // namespace app
