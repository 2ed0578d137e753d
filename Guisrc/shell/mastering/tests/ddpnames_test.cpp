// The set-name rules, the free set names, the project-type dispatch, the
// temporary-folder choice and the tape list's labels, from tables.
#include <devices/deviceids.h>
#include <shell/mastering/ddpnames.h>
#include <shell/mastering/masteringids.h>
#include <testsupport/hermetic.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>

namespace shell {
namespace {

namespace fs = std::filesystem;

// Builds a destination holding a folder, a plain file and a link whose target does not exist. Each
// kind of existing entry takes its name, so "dangling" counts as taken even though following it
// finds nothing.
TEST(SetNameRules, ASetNameIsOneFolderInsideItsDestination) {
  const fs::path dest = keln::test::freshFolder("dest");
  fs::create_directory(dest / "DDP000");
  std::ofstream(dest / "notes.txt") << "a file, not a set";
  fs::create_symlink(dest / "gone", dest / "dangling");
  struct Case {
    std::string name;
    SetNameProblem expected;
  };
  const Case cases[] = {
      {"DDP001", SetNameProblem::Fine},
      {"Album 2 - final", SetNameProblem::Fine},
      {"..a", SetNameProblem::Fine},
      {"", SetNameProblem::Missing},
      {"DDP000", SetNameProblem::Exists},
      {"notes.txt", SetNameProblem::Exists},
      {"dangling", SetNameProblem::Exists},
      {".", SetNameProblem::NotOneName},
      {"..", SetNameProblem::NotOneName},
      {"../escape", SetNameProblem::NotOneName},
      {"a/b", SetNameProblem::NotOneName},
      {"/etc", SetNameProblem::NotOneName},
      {"a\\b", SetNameProblem::NotOneName},
      {"line\nbreak", SetNameProblem::NotOneName},
      {"tab\tname", SetNameProblem::NotOneName},
      {std::string("nul\0x", 5), SetNameProblem::NotOneName},
      {"del\x7f", SetNameProblem::NotOneName},
      {"ftp\r", SetNameProblem::NotOneName},
  };
  // Names that only begin with dots, such as "..a", pass. "." and "..", either kind of slash, and
  // any control character make a name more or less than one folder. The NUL case is built with
  // length 5 so the NUL stays in the string.
  for (const Case& c : cases)
    EXPECT_EQ(CheckSetName(dest, c.name), c.expected) << "'" << c.name << "'";
  // Each problem has its own text id, and Fine gives 0, which means there is no message.
  EXPECT_EQ(SetNameProblemText(SetNameProblem::Missing), IDS_DDP_NAME_MISSING);
  EXPECT_EQ(SetNameProblemText(SetNameProblem::Exists), IDS_DDP_NAME_EXISTS);
  EXPECT_EQ(SetNameProblemText(SetNameProblem::NotOneName), IDS_DDP_NAME_NOT_ONE);
  EXPECT_EQ(SetNameProblemText(SetNameProblem::Fine), 0);
}

// A free name takes the lowest three-digit number whose entry is absent, and a plain file also
// blocks its name. Project names are numbered per project, so "Other" starts at 000 while "Song"
// is already at 002.
TEST(SetNameRules, FreeNamesSkipEveryExistingEntry) {
  const fs::path dest = keln::test::freshFolder("dest");
  EXPECT_EQ(FreeDiscSetName(dest), "DDP000");
  EXPECT_EQ(FreeProjectSetName(dest, "Song"), "DDP_Song_000");
  fs::create_directory(dest / "DDP000");
  fs::create_directory(dest / "DDP001");
  std::ofstream(dest / "DDP002") << "a file takes the name too";
  fs::create_directory(dest / "DDP_Song_000");
  fs::create_directory(dest / "DDP_Song_001");
  // DDP000 and DDP001 are folders and DDP002 is a file, so the first free disc name is DDP003.
  EXPECT_EQ(FreeDiscSetName(dest), "DDP003");
  EXPECT_EQ(FreeProjectSetName(dest, "Song"), "DDP_Song_002");
  EXPECT_EQ(FreeProjectSetName(dest, "Other"), "DDP_Other_000");
}

// Runs a name search beside the test: one that never ends fails the test
// instead of holding it (its thread is left to the end of the process).
template <typename Search>
std::optional<std::string> searchBounded(Search search) {
  // The promise is shared so the detached thread can still set it after this function has returned
  // on a timeout.
  auto found = std::make_shared<std::promise<std::string>>();
  std::future<std::string> result = found->get_future();
  // The thread is detached, not joined: joining would wait on a search that never ends, and
  // destroying a joinable thread object here would end the process.
  std::thread([found, search] { found->set_value(search()); }).detach();
  // After 20 seconds the result is reported as absent, and the caller turns that into a failure.
  if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
    return std::nullopt;
  return result.get();
}

// A name the file system cannot hold, or a destination whose path cannot
// be followed, fails every lookup: the search once went on for ever, and
// the check showed such a name as taken. It ends at the first name, which
// the check refuses with the reason.
TEST(SetNameRules, ALookupThatFailsEndsTheSearchWithItsReason) {
  const fs::path dest = keln::test::freshFolder("dest");
  // The relative target "loop" resolves to the link itself, so any lookup through it fails with
  // too many symbolic link levels.
  fs::create_symlink("loop", dest / "loop");
  // With 300 characters, "DDP_" plus the name plus "_000" gives a name the test expects the file
  // system to refuse as too long.
  const std::string longProject(300, 'a');
  struct Case {
    const char* what;
    fs::path destination;
    // The search is held as a std::function so both the disc and project searches fit in one
    // table.
    std::function<std::string(const fs::path&)> search;
    std::string expected;
    std::errc reason;
  };
  const Case cases[] = {
      {"a name too long", dest,
       [longProject](const fs::path& d) { return FreeProjectSetName(d, longProject); },
       "DDP_" + longProject + "_000", std::errc::filename_too_long},
      {"a destination through a link to itself", dest / "loop",
       [](const fs::path& d) { return FreeDiscSetName(d); }, "DDP000",
       std::errc::too_many_symbolic_link_levels},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case is copied into the lambda because the detached thread may outlive this loop
    // iteration.
    const std::optional<std::string> name = searchBounded([c] { return c.search(c.destination); });
    ASSERT_TRUE(name) << "the search did not end";
    EXPECT_EQ(*name, c.expected);
    std::error_code why;
    // For the name the failing search returned, the check reports Unreadable and fills in the
    // error code, rather than reporting Exists.
    EXPECT_EQ(CheckSetName(c.destination, *name, &why), SetNameProblem::Unreadable);
    EXPECT_EQ(why, std::make_error_code(c.reason)) << why.message();
  }
  EXPECT_EQ(SetNameProblemText(SetNameProblem::Unreadable), IDS_DDP_NAME_UNREADABLE);
}

// Separators, control characters and characters such as ? and * each become an underscore, and
// spaces are kept. A whole name of ".." or an empty name becomes one underscore, so both give
// DDP___000. Dots inside a longer name stay, as in "DDP_.._.._etc_000".
TEST(SetNameRules, ProjectNamesAreCleanedLikeFileNames) {
  const fs::path dest = keln::test::freshFolder("dest");
  struct Case {
    std::string project;
    std::string set;
  };
  const Case cases[] = {
      {"Song", "DDP_Song_000"},
      {"A/B", "DDP_A_B_000"},
      {"../../etc", "DDP_.._.._etc_000"},
      {"..", "DDP___000"},
      {"", "DDP___000"},
      {"tab\there", "DDP_tab_here_000"},
      {"what?*", "DDP_what___000"},
      {"Live at the Hall", "DDP_Live at the Hall_000"},
  };
  for (const Case& c : cases) {
    const std::string set = FreeProjectSetName(dest, c.project);
    EXPECT_EQ(set, c.set) << c.project;
    // Every cleaned result must also pass the one-folder test, so no project name can produce a
    // set outside the destination.
    EXPECT_TRUE(IsOneFolderName(set)) << set;
  }
}

// Only type 100 maps to ExtImage and only 250 to TrackList. Their neighbours 99, 101, 249 and 251,
// and the other types listed, fall back to Volume.
TEST(ProjectSource, ByProjectType) {
  EXPECT_EQ(ProjectSourceOf(100), ProjectSource::ExtImage);
  EXPECT_EQ(ProjectSourceOf(250), ProjectSource::TrackList);
  for (int type : {0, 1, 2, 20, 80, 90, 99, 101, 249, 251})
    EXPECT_EQ(ProjectSourceOf(type), ProjectSource::Volume) << type;
}

// The minimum is 1 in every case, and a folder's second field must be at least that to be listed.
// In the third case all three folders are listed, and "/srv/big" is chosen over "/net" despite the
// larger value because local beats network.
TEST(TempFolders, LocalBeatsNetworkAndTheMinimumHolds) {
  struct Case {
    const char* name;
    std::vector<MountedFolder> mounted;
    size_t entries;
    std::string chosen;  // empty: none
  };
  const Case cases[] = {
      {"nothing mounted", {}, 0, ""},
      {"all below the minimum", {{"/", 0, false}, {"/net", 0, true}}, 0, ""},
      {"the local one with most space",
       {{"/", 5, false}, {"/srv/big", 900, false}, {"/net", 5000, true}},
       3,
       "/srv/big"},
      {"a network one when no local one fits", {{"/", 0, false}, {"/net", 70, true}}, 1, "/net"},
      // Exactly the minimum is listed but not chosen: it must exceed it.
      {"exactly the minimum", {{"/mnt/a", 1, false}}, 1, ""},
      {"mount folders stay whole",
       {{"/media/user/Backup Disk", 40, false}},
       1,
       "/media/user/Backup Disk"},
  };
  for (const Case& c : cases) {
    const TempFolderList list = MakeTempFolderList(c.mounted, 1);
    EXPECT_EQ(list.entries.size(), c.entries) << c.name;
    if (c.chosen.empty()) {
      // -1 in chosen means no folder was chosen, even when some entries were listed.
      EXPECT_EQ(list.chosen, -1) << c.name;
    } else {
      ASSERT_GE(list.chosen, 0) << c.name;
      EXPECT_EQ(list.entries[list.chosen].root, c.chosen) << c.name;
    }
  }
}

// This reads the real host, so it checks only that each root is absolute; which folders appear
// differs per machine.
TEST(TempFolders, TheHostListsWritableFileSystemsWithRoots) {
  for (const MountedFolder& m : HostMountedFolders())
    EXPECT_EQ(m.root.front(), '/') << m.root;
}

// Types 100 to 108 each map to a recorder label and 10 maps to the tape label. Types 1, 20 and 109
// give both label 0 and class 0.
TEST(TapeList, LabelsAndClassesByEngineType) {
  struct Case {
    uint8_t type;
    int label;
    uint8_t deviceClass;
  };
  const Case cases[] = {
      {10, devices::IDS_DEVICE_TAPE, 10},
      {0, devices::IDS_DEVICE_CDROM, 11},
      {100, IDS_DEVICE_CD_RECORDER, 11},
      {101, IDS_DEVICE_CD_RECORDER_2, 11},
      {102, IDS_DEVICE_DVD_RECORDER_3, 11},
      {103, IDS_DEVICE_DVD_RECORDER_4, 11},
      {104, devices::IDS_DEVICE_DVDRAM, 11},
      {105, IDS_DEVICE_DVD_RECORDER_6, 11},
      {106, IDS_DEVICE_DVD_RECORDER_5, 11},
      {107, IDS_DEVICE_DVD_RECORDER, 11},
      {108, IDS_DEVICE_DVD_RECORDER_2, 11},
      {1, 0, 0},
      {20, 0, 0},
      {109, 0, 0},
  };
  for (const Case& c : cases) {
    const TapeEntryKind k = TapeEntryKindOf(c.type);
    EXPECT_EQ(k.labelText, c.label) << int(c.type);
    EXPECT_EQ(k.deviceClass, c.deviceClass) << int(c.type);
  }
}

// The tape list shows tape units and the recorder kinds a scan may give,
// each with its own label and device class; other kinds and entries
// without a vendor are left out. The last-used device is selected.
TEST(TapeList, EntriesAndTheOneSelected) {
  // Builds one scan entry. Each field is written with snprintf bounded by its own size, so it is
  // always terminated.
  auto device = [](uint32_t kind, const char* vendor, const char* drive, uint8_t target) {
    TKDevicePre_t e{};
    e.Kind = kind;
    std::snprintf(e.Vendor, sizeof e.Vendor, "%s", vendor);
    std::snprintf(e.Product, sizeof e.Product, "Unit%u", unsigned(target));
    std::snprintf(e.Revision, sizeof e.Revision, "1.0");
    std::snprintf(e.Extra, sizeof e.Extra, "%s", drive);
    e.HostAdapter = 1;
    e.Target = target;
    return e;
  };
  // The entries of kind 3, kind 10 + 256 and the tape with an empty vendor are left out, leaving
  // four. The 10 + 256 case shows the kind is compared whole, not cut to its low byte.
  TKDevicePre_t chain[] = {
      device(10, "KELN", "", 4), device(102, "ACME", "E:", 1), device(3, "ACME", "", 2),
      device(10, "", "", 5),     device(0, "ACME", "F:", 3),   device(10 + 256, "ACME", "", 6),
      device(10, "KELN", "", 7),
  };
  // Each entry is linked to the next; the last keeps the null Next from value-initialisation.
  for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
    chain[i].Next = &chain[i + 1];
  // Tape gets fixed text, and every other label becomes a "%s" pattern holding its id, so the
  // expected strings show where the drive text is placed.
  auto text = [](int id) -> std::string {
    if (id == devices::IDS_DEVICE_TAPE)
      return "Tape    : ";
    return "%s (" + std::to_string(id) + "): ";
  };
  const std::vector<TapeListEntry> entries = TapeListEntries(chain, text);
  ASSERT_EQ(entries.size(), 4u);
  // Text is the label with "%s" replaced by the drive text, then a space and vendor, product and
  // revision separated by spaces. For example, "E:" and the id come before " ACME Unit1 1.0".
  const struct {
    std::string text;
    uint8_t deviceClass, target;
  } expected[] = {
      {"Tape    :  KELN Unit4 1.0", 10, 4},
      {"E: (" + std::to_string(IDS_DEVICE_DVD_RECORDER_3) + "):  ACME Unit1 1.0", 11, 1},
      {"F: (" + std::to_string(devices::IDS_DEVICE_CDROM) + "):  ACME Unit3 1.0", 11, 3},
      {"Tape    :  KELN Unit7 1.0", 10, 7},
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].text, expected[i].text) << i;
    // The address carries the device class rather than the scan kind, so kind 102 is stored as 11.
    EXPECT_EQ(entries[i].address.Kind, expected[i].deviceClass) << i;
    EXPECT_EQ(entries[i].address.HostAdapter, 1) << i;
    EXPECT_EQ(entries[i].address.Target, expected[i].target) << i;
  }

  // Returns a predicate that matches a stored address by device class and target only.
  auto lastUsed = [](uint8_t cls, uint8_t target) {
    return
        [cls, target](const tagKelnDeviceInfo_t& a) { return a.Kind == cls && a.Target == target; };
  };
  EXPECT_EQ(PreselectedTape(entries, lastUsed(10, 7)), 3);
  EXPECT_EQ(PreselectedTape(entries, lastUsed(11, 3)), 2);
  // When no entry matches, the first one (index 0) is selected; an empty list gives -1.
  EXPECT_EQ(PreselectedTape(entries, lastUsed(10, 9)), 0) << "none is: the first";
  EXPECT_EQ(PreselectedTape({}, lastUsed(10, 7)), -1);
}

}  // namespace
}  // namespace shell
