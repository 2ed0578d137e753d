// The built DrvSetup64 over a root folder of the test's own: its command
// line, exit codes and console text, the install and uninstall sequences of
// two applications, the class filters and the log file's bytes.

#include <drvsetup/multistring.h>
#include <drvsetup/registrystore.h>
#include <drvsetup/upperfilters.h>
#include <gtest/gtest.h>
#include <storage/driverstore.h>
#include <testsupport/hermetic.h>
#include <testsupport/runtool.h>
#include <testsupport/scopedenv.h>

#include <fstream>
#include <sstream>

namespace keln::drvsetup {
namespace {

namespace fs = std::filesystem;

// Two well-formed GUIDs, so that two applications can share the package and its counts.
constexpr char kAppA[] = "{11111111-2222-3333-4444-555555555555}";
constexpr char kAppB[] = "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";
// Printed first on every run that is not silent; with /S the console stays empty.
constexpr char kBanner[] = "Keln Driver Installer (64-bit)\n\n";
// Expected word for word whenever the command line is rejected before any work: fewer than three
// arguments, an empty verb or a verb not in capitals.
constexpr char kUsage[] =
    "Syntax: [INSTALL | UNINSTALL] app-guid display-name [/NOCDROM] [/NOTAPE] [/NOJUKE] [/S]\n\n"
    "INSTALL       = Install drivers\n"
    "UNINSTALL     = Uninstall drivers\n"
    "app-id        = Installing application's GUID string\n"
    "display-name  = Installing application's display name string\n"
    "/NOCDROM      = Do not enable CD-ROM support\n"
    "/NOTAPE       = Do not enable Tape support\n"
    "/NOJUKE       = Do not enable Jukebox support\n"
    "/S            = Silent\n\n";
// The same keys the installer counts under, so the test reads back what the program wrote.
constexpr char kSharedDlls[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
constexpr char kSharedDlls32[] =
    "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// Read in binary mode, so the log's UTF-16 bytes and its CR bytes come back unaltered.
std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The program lies in a folder of the test's own beside its package file;
// the stores lie below another.
class DrvSetupProgram : public ::testing::Test {
 protected:
  // The program is started through the link's path, so the package and the log are looked for in
  // programFolder, not beside the built binary.
  void SetUp() override {
    programFolder = keln::test::freshFolder("program");
    root = keln::test::freshFolder("root");
    program = programFolder / "DrvSetup64";
    fs::create_symlink(KELN_DRVSETUP_PROGRAM, program);
    fs::copy_file(KELN_DRVSETUP_INF, programFolder / "KelnAspiWDM.inf");
  }

  // The root variable is set only for this one run, so every store the program touches lies below
  // root.
  keln::test::ToolResult run(std::vector<std::string> args) {
    args.insert(args.begin(), program.string());
    ScopedEnv env("KELN_DRVSETUP_ROOT", root.c_str());
    return keln::test::runTool(args);
  }

  // A fresh store on each call reads the files anew and sees what the child process wrote.
  RegistryStore registry() const { return RegistryStore(root / "registry"); }

  // The three shared-file counts (-1 for an absent one).
  std::vector<int64_t> counts() const {
    RegistryStore r = registry();
    std::vector<int64_t> result;
    const std::pair<RegistryView, std::string> names[] = {
        {RegistryView::Native64, (root / "system" / "KelnAspi64.dll").string()},
        {RegistryView::Native64, (root / "system" / "drivers" / "KelnAspiWDM.sys").string()},
        {RegistryView::Wow32, (root / "systemx86" / "KelnAspi.dll").string()},
    };
    for (const auto& [view, name] : names) {
      const auto v =
          r.value(view, view == RegistryView::Native64 ? kSharedDlls : kSharedDlls32, name);
      result.push_back(v && v->asDword() ? int64_t{*v->asDword()} : -1);
    }
    return result;
  }

  // The same key the installer builds for an application's record.
  bool recorded(const std::string& app) const {
    return registry().keyExists(RegistryView::Native64, "SOFTWARE\\Keln Software\\DIFx\\" + app);
  }

  // The applications that reference the package in the store, nothing when
  // it is not there.
  std::vector<std::string> storeReferences() const {
    // Any result but Success, such as a package never stored, yields an empty list.
    storage::DriverStore store(root / "DriverStore");
    fs::path stored;
    if (store.storedPath(programFolder / "KelnAspiWDM.inf", &stored) !=
        storage::DriverStoreResult::Success)
      return {};
    return store.references(stored);
  }

  // Writes the filter list straight into the class key, as another product would, before the
  // program runs.
  void setFilters(DeviceClass deviceClass, const std::vector<std::string>& entries) {
    RegistryStore r = registry();
    EXPECT_TRUE(r.setValue(RegistryView::Native64, deviceClassKey(deviceClass), "UpperFilters",
                           {RegistryType::MultiString, joinMultiString(entries)}));
  }
  std::vector<std::string> filters(DeviceClass deviceClass) const {
    const auto v =
        registry().value(RegistryView::Native64, deviceClassKey(deviceClass), "UpperFilters");
    return v ? parseMultiString(v->data) : std::vector<std::string>{};
  }

  fs::path programFolder, root, program;
};

// Exit code 0 stands for a rejected or failed run and 1 for success; the cases share one root, so
// the earlier installs of kAppA are already in place for the later ones.
TEST_F(DrvSetupProgram, TheCommandLine) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string out;
  };
  const std::string installed = std::string(kBanner) + "Install successful\n";
  const Case cases[] = {
      {"no arguments", {}, 0, std::string(kBanner) + kUsage},
      {"three arguments", {"INSTALL", kAppA}, 0, std::string(kBanner) + kUsage},
      {"an empty verb", {"", kAppA, "App"}, 0, std::string(kBanner) + kUsage},
      {"verbs are case-sensitive", {"install", kAppA, "App"}, 0, std::string(kBanner) + kUsage},
      {"an unknown verb, silent", {"REMOVE", kAppA, "App", "/S"}, 0, ""},
      {"an id that is no GUID",
       {"INSTALL", "../../elsewhere", "App"},
       0,
       std::string(kBanner) + "ERROR: the application id is not a GUID string\n"},
      {"an id with a separator",
       {"UNINSTALL", "{11111111-2222-3333-4444/555555555555}", "App"},
       0,
       std::string(kBanner) + "ERROR: the application id is not a GUID string\n"},
      {"silent", {"INSTALL", kAppA, "App", "/S"}, 1, ""},
      {"options are case-sensitive", {"INSTALL", kAppA, "App", "/s"}, 1, installed},
      {"unknown options are ignored", {"INSTALL", kAppA, "App", "/X", "/NOCDROM"}, 1, installed},
      {"MAINTENANCE", {"MAINTENANCE", kAppA, "App"}, 1, installed},
  };
  // SCOPED_TRACE names the failing case in each message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = run(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_EQ(result.out, c.out);
  }
  // The id that is no GUID must not have become a record key, nor a folder outside root.
  EXPECT_FALSE(recorded("../../elsewhere"));
  EXPECT_FALSE(fs::exists(root.parent_path() / "elsewhere"));
}

// Without the package the install fails, and nothing may be left behind: no record, no counts, the
// CD-ROM filter still present despite /NOCDROM, and no store folder.
TEST_F(DrvSetupProgram, AFailedInstallationChangesNothing) {
  fs::remove(programFolder / "KelnAspiWDM.inf");
  setFilters(DeviceClass::CdRom, {"x", "KelnAspiWDM", "y"});
  const auto result = run({"INSTALL", kAppA, "App", "/NOCDROM"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, std::string(kBanner) + "ERROR 2\n");
  EXPECT_FALSE(recorded(kAppA));
  EXPECT_EQ(counts(), (std::vector<int64_t>{-1, -1, -1}));
  EXPECT_EQ(filters(DeviceClass::CdRom), (std::vector<std::string>{"x", "KelnAspiWDM", "y"}));
  EXPECT_FALSE(fs::exists(root / "DriverStore"));
}

// The counts go 1, then 2 with B, and stay at 2 when A installs again; B's uninstall takes them
// back to 1, and A's uninstall removes them.
TEST_F(DrvSetupProgram, TwoApplicationsInstallMaintainAndUninstall) {
  using Counts = std::vector<int64_t>;
  const std::vector<std::string> noRefs;

  ASSERT_EQ(run({"INSTALL", kAppA, "App A", "/S"}).exitCode, 1);
  EXPECT_EQ(counts(), (Counts{1, 1, 1}));
  EXPECT_EQ(storeReferences(), (std::vector<std::string>{kAppA, "KELN_LEGACY"}));
  const auto path = registry().value(
      RegistryView::Native64, std::string("SOFTWARE\\Keln Software\\DIFx\\") + kAppA, "Path");
  ASSERT_TRUE(path);
  // The stored package lies two levels below the store folder, so the Path value's grandparent is
  // the store itself.
  EXPECT_EQ(fs::path(*path->asString()).parent_path().parent_path(), root / "DriverStore");

  ASSERT_EQ(run({"INSTALL", kAppB, "App B", "/S"}).exitCode, 1);
  EXPECT_EQ(counts(), (Counts{2, 2, 2}));
  ASSERT_EQ(run({"INSTALL", kAppA, "App A", "/S"}).exitCode, 1);
  EXPECT_EQ(counts(), (Counts{2, 2, 2})) << "an application is counted once";

  // /D writes DEBUG lines to stderr; the legacy reference in the store keeps the drivers
  // installed.
  const auto uninstallB = run({"UNINSTALL", kAppB, "App B", "/D"});
  EXPECT_EQ(uninstallB.exitCode, 1);
  EXPECT_EQ(uninstallB.out, std::string(kBanner) + "Uninstall successful\n");
  EXPECT_EQ(uninstallB.err,
            "DEBUG: Succeeded in uninstalling the drivers\n"
            "DEBUG: Legacy install exists. Drivers will not be removed\n"
            "DEBUG: A reboot is not required\n");
  EXPECT_EQ(counts(), (Counts{1, 1, 1}));
  EXPECT_EQ(storeReferences(), (std::vector<std::string>{kAppA, "KELN_LEGACY"}));
  EXPECT_FALSE(recorded(kAppB));

  // B's record is gone, so this second uninstall fails with exit 0 and leaves A's counts alone.
  const auto again = run({"UNINSTALL", kAppB, "App B", "/D"});
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(again.err, "DEBUG: Failed to retrieve a handle to the registry\n");
  EXPECT_EQ(counts(), (Counts{1, 1, 1})) << "a second uninstall took another's count";

  ASSERT_EQ(run({"MAINTENANCE", kAppA, "App A", "/S"}).exitCode, 1);
  EXPECT_EQ(counts(), (Counts{1, 1, 1}));

  // The last application out: each count of 1 is deleted rather than set to 0, and the store keeps
  // no reference.
  const auto uninstallA = run({"UNINSTALL", kAppA, "App A", "/S", "/D"});
  EXPECT_EQ(uninstallA.exitCode, 1);
  EXPECT_EQ(uninstallA.out, "");
  EXPECT_NE(uninstallA.err.find("DEBUG: Succeeded in uninstalling the legacy drivers\n"),
            std::string::npos)
      << uninstallA.err;
  EXPECT_EQ(counts(), (Counts{-1, -1, -1}));
  EXPECT_EQ(storeReferences(), noRefs);
  EXPECT_FALSE(recorded(kAppA));
  // With no record left, even the uninstall of A fails.
  EXPECT_EQ(run({"UNINSTALL", kAppA, "App A", "/S"}).exitCode, 0);
}

// Maintenance of an application that was never installed adds no counts, and its later uninstall,
// though it succeeds, takes none of A's.
TEST_F(DrvSetupProgram, MaintenanceOfAnUncountedApplicationReleasesNothing) {
  ASSERT_EQ(run({"INSTALL", kAppA, "App A", "/S"}).exitCode, 1);
  ASSERT_EQ(run({"MAINTENANCE", kAppB, "App B", "/S"}).exitCode, 1);
  EXPECT_EQ(counts(), (std::vector<int64_t>{1, 1, 1}));
  ASSERT_EQ(run({"UNINSTALL", kAppB, "App B", "/S"}).exitCode, 1);
  EXPECT_EQ(counts(), (std::vector<int64_t>{1, 1, 1}));
  EXPECT_EQ(storeReferences(), (std::vector<std::string>{kAppA, "KELN_LEGACY"}));
}

// The record's Path is pointed at a file outside the store; the uninstall must refuse it, failing
// with 57 and changing no record, count, store reference or file.
TEST_F(DrvSetupProgram, ARecordPointingOutsideTheStoreRemovesNothing) {
  ASSERT_EQ(run({"INSTALL", kAppA, "App A", "/S"}).exitCode, 1);
  const fs::path victim = programFolder / "KelnAspiWDM.inf";
  const std::string record = std::string("SOFTWARE\\Keln Software\\DIFx\\") + kAppA;
  EXPECT_TRUE(registry().setValue(RegistryView::Native64, record, "Path",
                                  RegistryValue::string(victim.string())));
  const auto result = run({"UNINSTALL", kAppA, "App A", "/D"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, std::string(kBanner) + "ERROR 57\n");
  EXPECT_EQ(result.err, "DEBUG: Driver installation failed with error: 57\n");
  EXPECT_TRUE(fs::exists(victim));
  EXPECT_TRUE(recorded(kAppA));
  EXPECT_EQ(counts(), (std::vector<int64_t>{1, 1, 1}));
  EXPECT_EQ(storeReferences(), (std::vector<std::string>{kAppA, "KELN_LEGACY"}));
}

TEST_F(DrvSetupProgram, ARestartIsReportedByBothVerbs) {
  ASSERT_EQ(run({"INSTALL", kAppA, "App A", "/S"}).exitCode, 1);
  // An empty marker file in the store makes it report devices in use, which both verbs turn into
  // exit code 2.
  std::ofstream(root / "DriverStore" / "devices-in-use");
  EXPECT_EQ(run({"INSTALL", kAppB, "App B", "/S"}).exitCode, 2);
  const auto result = run({"UNINSTALL", kAppB, "App B", "/S", "/D"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("DEBUG: A reboot is required\n"), std::string::npos) << result.err;
}

// Each /NO option removes only the filter driver's entry from its class; the other entries keep
// their order, and classes still switched on keep the entry.
TEST_F(DrvSetupProgram, ClassesSwitchedOffLoseOnlyTheFilter) {
  setFilters(DeviceClass::CdRom, {"x", "KelnAspiWDM", "y"});
  setFilters(DeviceClass::Tape, {"KelnAspiWDM", "t"});
  setFilters(DeviceClass::MediumChanger, {"c", "KelnAspiWDM"});
  ASSERT_EQ(run({"INSTALL", kAppA, "App A", "/NOCDROM", "/S"}).exitCode, 1);
  EXPECT_EQ(filters(DeviceClass::CdRom), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(filters(DeviceClass::Tape), (std::vector<std::string>{"KelnAspiWDM", "t"}));
  EXPECT_EQ(filters(DeviceClass::MediumChanger), (std::vector<std::string>{"c", "KelnAspiWDM"}));

  ASSERT_EQ(run({"MAINTENANCE", kAppA, "App A", "/NOTAPE", "/NOJUKE", "/S"}).exitCode, 1);
  EXPECT_EQ(filters(DeviceClass::Tape), (std::vector<std::string>{"t"}));
  EXPECT_EQ(filters(DeviceClass::MediumChanger), (std::vector<std::string>{"c"}));
}

// B's install writes the log first, A's then writes it anew, so only A's lines may remain.
TEST_F(DrvSetupProgram, TheLogIsUtf16WithCrLfAndWrittenAnewByEachInstall) {
  ASSERT_EQ(run({"INSTALL", kAppB, "App B", "/S"}).exitCode, 1);
  // The UTF-8 bytes C3 A9 decode to (0x03 << 6) | 0x29 = 0xE9, written as the unit bytes E9 00.
  ASSERT_EQ(run({"INSTALL", kAppA, "App \xC3\xA9", "/S"}).exitCode, 1);
  const std::string bytes = readFile(programFolder / "DrvSetupLog.txt");
  ASSERT_GE(bytes.size(), 4u);
  ASSERT_EQ(bytes.size() % 2, 0u);
  // No byte-order mark is written; the file starts with the first line's text.
  EXPECT_NE(bytes.substr(0, 2), "\xFF\xFE") << "a byte-order mark";
  EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\r\0\n\0", 4));

  // Back to text: every line ends with CR LF, every character has a zero
  // high byte here but the é.
  std::string text;
  // Two bytes make one unit, low byte first; every unit below 0x100 fits in one char, so é comes
  // back as the single byte E9.
  for (size_t i = 0; i < bytes.size(); i += 2) {
    const unsigned unit =
        static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
    ASSERT_LT(unit, 0x100u);
    text += static_cast<char>(unit);
  }
  EXPECT_NE(text.find(std::string("for application ") + kAppA + " (App \xE9).\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("for application KELN_LEGACY (KELN_LEGACY).\r\n"), std::string::npos);
  EXPECT_EQ(text.find(kAppB), std::string::npos) << "the first install's log is still there";
  size_t lineFeeds = 0, lineEnds = 0;
  // Counts every LF, and each LF whose preceding character is CR; any difference is a line ended
  // by LF alone.
  for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; ++at) {
    ++lineFeeds;
    lineEnds += at > 0 && text[at - 1] == '\r';
  }
  EXPECT_EQ(lineFeeds, lineEnds) << "a line without its CR";
}

// A link in the log's place leaves its target as it was; the installation
// goes on without a log.
TEST_F(DrvSetupProgram, ALinkInTheLogsPlaceIsNotWrittenThroughAndTheInstallGoesOn) {
  // A file outside the program folder stands as the link's target; the install must neither empty
  // nor write it, and must still succeed without a log.
  const fs::path precious = keln::test::freshFolder("system") / "shadow";
  std::ofstream(precious) << "root:x:0:0";
  fs::create_symlink(precious, programFolder / "DrvSetupLog.txt");
  EXPECT_EQ(run({"INSTALL", kAppA, "App A", "/S"}).exitCode, 1);
  EXPECT_EQ(readFile(precious), "root:x:0:0");
  EXPECT_TRUE(fs::is_symlink(programFolder / "DrvSetupLog.txt"));
}

// Six folders of 60 letters each push the package's path past 260 characters, which the ASSERT
// below checks.
TEST_F(DrvSetupProgram, AProgramPathOfAnyLengthFindsItsPackage) {
  fs::path deep = programFolder;
  for (int i = 0; i < 6; ++i)
    deep /= std::string(60, static_cast<char>('a' + i));
  fs::create_directories(deep);
  fs::create_symlink(KELN_DRVSETUP_PROGRAM, deep / "DrvSetup64");
  fs::copy_file(KELN_DRVSETUP_INF, deep / "KelnAspiWDM.inf");
  ASSERT_GT((deep / "KelnAspiWDM.inf").string().size(), 260u);
  program = deep / "DrvSetup64";
  EXPECT_EQ(run({"INSTALL", kAppA, "App A", "/S"}).exitCode, 1);
  EXPECT_TRUE(fs::exists(deep / "DrvSetupLog.txt"));
}

// Started by bare name through PATH, the program must still find its package, and write its log,
// in its own folder.
TEST_F(DrvSetupProgram, FoundThroughPathItTakesThePackageBesideItself) {
  // A copy, so that the running program's own folder is this one.
  fs::remove(program);
  fs::copy_file(KELN_DRVSETUP_PROGRAM, program);
  const fs::path elsewhere = keln::test::freshFolder("cwd");
  ScopedEnv path("PATH", programFolder.c_str());
  ScopedEnv env("KELN_DRVSETUP_ROOT", root.c_str());
  const auto result = keln::test::runTool({"DrvSetup64", "INSTALL", kAppA, "App A", "/S"});
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  EXPECT_TRUE(fs::exists(programFolder / "DrvSetupLog.txt"));
}

}  // namespace
}  // namespace keln::drvsetup
