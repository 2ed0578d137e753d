// File associations in the files a desktop reads: the desktop entry, the
// MIME package and mimeapps.list, checked with our reader and, where the
// desktop's own tools are installed, with theirs.
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>
#include <win/fileassociations.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <testsupport/scopedenv.h>

namespace fs = std::filesystem;
using namespace keln::win;

namespace {

std::string readAll(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a shell command with its error output dropped and returns what it printed; a command that
// cannot start gives an empty text.
std::string run(const std::string& command) {
  std::string out;
  if (FILE* f = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, f))
      out.append(buf, n);
    pclose(f);
  }
  return out;
}

// gio is looked up through the shell; without it the desktop-side checks are skipped.
bool haveGio() {
  return std::system("command -v gio >/dev/null 2>&1") == 0;
}

// Points XDG_DATA_HOME and XDG_CONFIG_HOME at fresh folders, so both our reader and gio see only
// the sandbox. folders is declared first because the two ScopedEnv members take their values from
// it.
struct Sandbox {
  XdgFolders folders{keln::test::freshFolder("data"), keln::test::freshFolder("config")};
  ScopedEnv data{"XDG_DATA_HOME", folders.dataHome.c_str()};
  ScopedEnv config{"XDG_CONFIG_HOME", folders.configHome.c_str()};
};

// The association under test, with a MIME type of its own, a *.vol glob, and program /V as its
// command.
FileAssociation volume(const std::string& program) {
  return {"keln-vol.desktop",  "KELN project file", "application/x-keln-vol", "*.vol",
          "KELN project file", {program, "/V"}};
}

}  // namespace

TEST(FileAssociations, ExecQuotingRoundTrips) {
  // Blanks, quotes, percent, dollar, backtick, backslash, tab and an empty argument must all
  // survive desktopExec and come back unchanged from parseDesktopExec. The Exec text must be one
  // line that ends with the %f file placeholder.
  const std::vector<std::vector<std::string>> commands = {
      {"/opt/keln/keln", "/V"},
      {"/opt/my programs/keln", "/B", "/A", "/X"},
      {"/opt/it's \"here\"/keln", "/I"},
      {"/opt/100%/$HOME/`x`\\y", "/V"},
      {"/opt/tab\there", ""},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command[0]);
    const std::string exec = desktopExec(command);
    EXPECT_TRUE(exec.ends_with(" %f")) << exec;
    EXPECT_EQ(exec.find('\n'), std::string::npos);
    EXPECT_EQ(parseDesktopExec(exec), command);
  }
  // A quote that never closes makes the whole Exec text unreadable, so no command comes back.
  EXPECT_TRUE(parseDesktopExec("\"/unterminated %f").empty());
}

TEST(FileAssociations, RegisteredTypeIsOpenedByTheEntryWithItsSwitch) {
  Sandbox box;
  // The desktop opens only entries whose program exists.
  const std::string program = (keln::test::freshFolder("my programs") / "keln").string();
  std::ofstream(program) << "#!/bin/sh\n";
  fs::permissions(program, fs::perms::owner_all);
  ASSERT_TRUE(registerAssociation(box.folders, volume(program)));

  const std::string entry = readAll(box.folders.dataHome / "applications/keln-vol.desktop");
  EXPECT_NE(entry.find("MimeType=application/x-keln-vol;\n"), std::string::npos);
  EXPECT_NE(entry.find("Exec=\"" + program + "\" /V %f\n"), std::string::npos) << entry;
  EXPECT_TRUE(fs::exists(box.folders.dataHome / "mime/packages/keln-vol.xml"));
  // mime.cache appears only once the MIME database has been rebuilt from the package.
  EXPECT_TRUE(fs::exists(box.folders.dataHome / "mime/mime.cache")) << "database updated";
  EXPECT_NE(readAll(box.folders.configHome / "mimeapps.list")
                .find("[Default Applications]\napplication/x-keln-vol=keln-vol.desktop;"),
            std::string::npos);

  // Our own reader must give back what was written: the entry registered, our entry as the
  // default, and the command without %f.
  AssociationState state =
      queryAssociation(box.folders, "keln-vol.desktop", "application/x-keln-vol");
  EXPECT_TRUE(state.registered);
  EXPECT_EQ(state.defaultEntry, "keln-vol.desktop");
  EXPECT_EQ(state.command, (std::vector<std::string>{program, "/V"}));

  if (!haveGio())
    GTEST_SKIP() << "gio is not installed: the desktop's own reading is not checked";
  EXPECT_NE(run("gio mime application/x-keln-vol").find("keln-vol.desktop"), std::string::npos);
  // The upper-case extension checks that the *.vol glob matches regardless of case.
  const fs::path file = keln::test::freshFolder("files") / "Project One.VOL";
  std::ofstream(file) << "x";
  EXPECT_NE(run("gio info -a standard::content-type '" + file.string() + "'")
                .find("application/x-keln-vol"),
            std::string::npos)
      << "the glob matches without regard to case";
}

TEST(FileAssociations, AnotherProgramsDefaultIsLeftAlone) {
  Sandbox box;
  const fs::path list = box.folders.configHome / "mimeapps.list";
  // The list holds a comment, another program's default for a type the system already knows, an
  // unrelated default and an added association.
  const std::string before =
      "# kept\n[Default Applications]\napplication/x-cd-image=burner.desktop;\n"
      "text/plain=editor.desktop;\n\n[Added "
      "Associations]\napplication/x-cd-image=burner.desktop;\n";
  std::ofstream(list) << before;
  const FileAssociation iso{"keln-iso.desktop",     "KELN image", "application/x-cd-image", "", "",
                            {"/usr/bin/keln", "/I"}};

  AssociationState state = queryAssociation(box.folders, iso.desktopId, iso.mimeType);
  EXPECT_FALSE(state.registered);
  EXPECT_EQ(state.defaultEntry, "burner.desktop");
  // Unregistering what was never registered leaves the file byte for byte as it was.
  ASSERT_TRUE(unregisterAssociation(box.folders, iso));
  EXPECT_EQ(readAll(list), before);

  ASSERT_TRUE(registerAssociation(box.folders, iso));
  // The system already defines application/x-cd-image, so no package is written for it.
  EXPECT_FALSE(fs::exists(box.folders.dataHome / "mime/packages/keln-iso.xml"))
      << "the system's own type gets no package";
  state = queryAssociation(box.folders, iso.desktopId, iso.mimeType);
  EXPECT_TRUE(state.registered);
  std::string now = readAll(list);
  EXPECT_NE(now.find("# kept\n"), std::string::npos);
  EXPECT_NE(now.find("text/plain=editor.desktop;"), std::string::npos);
  // Our entry goes in front as the default, and the other program's entry is kept after it.
  EXPECT_NE(now.find("application/x-cd-image=keln-iso.desktop;burner.desktop;"), std::string::npos);

  ASSERT_TRUE(unregisterAssociation(box.folders, iso));
  now = readAll(list);
  EXPECT_EQ(now.find("keln-iso"), std::string::npos) << now;
  EXPECT_NE(now.find("text/plain=editor.desktop;"), std::string::npos);
  EXPECT_FALSE(fs::exists(box.folders.dataHome / "applications/keln-iso.desktop"));
  EXPECT_FALSE(queryAssociation(box.folders, iso.desktopId, iso.mimeType).registered);
}

TEST(FileAssociations, UnregisterRemovesOwnTypeAndOnlyOwnDefault) {
  Sandbox box;
  ASSERT_TRUE(registerAssociation(box.folders, volume("/usr/bin/keln")));
  ASSERT_TRUE(unregisterAssociation(box.folders, volume("/usr/bin/keln")));
  EXPECT_FALSE(fs::exists(box.folders.dataHome / "mime/packages/keln-vol.xml"));
  EXPECT_FALSE(fs::exists(box.folders.dataHome / "applications/keln-vol.desktop"));
  AssociationState state =
      queryAssociation(box.folders, "keln-vol.desktop", "application/x-keln-vol");
  EXPECT_FALSE(state.registered);
  EXPECT_TRUE(state.defaultEntry.empty());
  // A second unregister with nothing left to remove still reports success.
  EXPECT_TRUE(unregisterAssociation(box.folders, volume("/usr/bin/keln"))) << "nothing to remove";
}

TEST(FileAssociations, FailedWriteIsReported) {
  Sandbox box;
  XdgFolders broken = box.folders;
  // A regular file where the config folder should be makes writing mimeapps.list fail.
  broken.configHome = box.folders.configHome / "a-file";
  std::ofstream(broken.configHome) << "not a folder";
  EXPECT_FALSE(registerAssociation(broken, volume("/usr/bin/keln")));
  // Default-constructed folders also make registration fail.
  EXPECT_FALSE(registerAssociation(XdgFolders{}, volume("/usr/bin/keln")));
}
