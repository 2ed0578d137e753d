// A disc's folder commits in one step: a process killed between the state
// file and its CUE sheet copy, or while a session is written, leaves a disc
// the next start reads as its last consistent state.
#include "discs/discfolder.h"

#include "core/leftovers.h"
#include "discs/sessionrule.h"

#include <testsupport/hermetic.h>
#include <testsupport/runtool.h>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace {

using namespace keln::tk;
using namespace keln::tk::discs;
namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Appends a data session of one track of `length` sectors, with its file.
void addSession(const fs::path& folder, DiscLayout& d, uint32_t length) {
  DiscTrack t;
  t.number = static_cast<uint32_t>(d.tracks.size() + 1);
  t.session = static_cast<uint32_t>(d.sessions.size() + 1);
  t.start = d.state == DiscState::Blank ? 0 : d.next;
  t.length = length;
  t.file = trackFileName(t.number, TrackMode::Mode1);
  std::ofstream(folder / t.file, std::ios::binary) << std::string(uint64_t{length} * 2048, 'd');
  d.sessions.push_back(DiscSession{t.session, t.start, t.number, t.number});
  d.state = DiscState::Appendable;
  d.next = nextSessionStart(d.medium, d.sessions.size(), t.end());
  d.tracks.push_back(std::move(t));
}

DiscLayout blankCd() {
  DiscLayout d;
  d.capacity = 359847;
  return d;
}

// Killed between the state file and disc.cue: the disc is the second
// session's, its copy of the sheet is put right, and the next session goes
// after the second instead of over it.
TEST(DiscFolder, AKillBetweenTheTwoWritesOfACommitLeavesTheNewDisc) {
  const fs::path folder = keln::test::freshFolder("disc");
  DiscLayout d = blankCd();
  addSession(folder, d, 20);
  std::string error;
  ASSERT_TRUE(saveDiscFolder(folder, d, "origin", error)) << error;
  const std::string firstSheet = contents(folder / kCueFileName);
  addSession(folder, d, 30);
  ASSERT_TRUE(saveDiscFolder(folder, d, "origin", error, [] { return false; })) << error;
  EXPECT_EQ(contents(folder / kCueFileName), firstSheet) << "the seam stood for a kill";

  DiscLayout back;
  std::string origin;
  ASSERT_TRUE(loadDiscFolder(folder, back, origin, error)) << error;
  ASSERT_EQ(back.sessions.size(), 2u);
  EXPECT_EQ(back.next, d.next);
  EXPECT_GE(sessionStart(back), back.tracks.back().end()) << "the next session overwrites one";
  EXPECT_EQ(contents(folder / kCueFileName), writeCueSheet(layoutCueSheet(d)));
}

// The disc's sheet for other programs carries its CD-Text in the code of
// the disc's packs: ISO 8859-1 bytes, as cueprint and other readers take
// them, not UTF-8 that they show as "Premi\xC3\x83\xC2\xA8re". The folder reads back
// the same texts.
TEST(DiscFolder, TheSheetsTextsAreInTheCodeOfTheDisc) {
  const fs::path folder = keln::test::freshFolder("latin1");
  DiscLayout d = blankCd();
  addSession(folder, d, 20);
  d.cdText.set(0, cdtext::Field::Title, "Premi\xC3\xA8re");
  d.cdText.set(1, cdtext::Field::Performer,
               "Stra\xC3\x9F"
               "e");
  std::string error;
  ASSERT_TRUE(saveDiscFolder(folder, d, "origin", error)) << error;
  const std::string sheet = contents(folder / kCueFileName);
  EXPECT_NE(sheet.find("TITLE \"Premi\xE8re\""), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("PERFORMER \"Stra\xDF"
                       "e\""),
            std::string::npos)
      << sheet;
  EXPECT_EQ(sheet.find("\xC3"), std::string::npos) << "no UTF-8 beside ISO 8859-1 packs";

  DiscLayout back;
  std::string origin;
  ASSERT_TRUE(loadDiscFolder(folder, back, origin, error)) << error;
  EXPECT_EQ(back.cdText.text(0, cdtext::Field::Title), "Premi\xC3\xA8re");
  EXPECT_EQ(back.cdText.text(1, cdtext::Field::Performer),
            "Stra\xC3\x9F"
            "e");
  EXPECT_EQ(contents(folder / kCueFileName), sheet) << "the copy stood as it was written";

  const keln::test::ToolResult shown =
      keln::test::runTool({"cueprint", "-d", "%T\n", (folder / kCueFileName).string()});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_EQ(shown.out, "Premi\xE8re\n");
}

// A write records its start before data goes to the disc: killed while
// writing, the disc reads as holding an unfinished session, as a stopped
// write leaves it. (What the write had moved beside the disc's files goes
// through its note, as the disc-state tests of the engine show.)
TEST(DiscFolder, AWriteKilledPartWayReadsAsAnUnfinishedSession) {
  const fs::path folder = keln::test::freshFolder("killed");
  DiscLayout d = blankCd();
  addSession(folder, d, 20);
  std::string error;
  ASSERT_TRUE(saveDiscFolder(folder, d, "origin", error)) << error;
  DiscLayout interrupted = d;
  leaveUnfinished(interrupted, d.next, 500);
  ASSERT_TRUE(saveDiscFolder(folder, interrupted, "origin", error)) << error;

  DiscLayout back;
  std::string origin;
  ASSERT_TRUE(loadDiscFolder(folder, back, origin, error)) << error;
  ASSERT_TRUE(back.unfinished.has_value());
  EXPECT_EQ(back.unfinished->start, d.next);
  EXPECT_EQ(back.state, DiscState::Closed);
  EXPECT_EQ(back.sessions.size(), 1u) << "the session before is still read";
  Failure f;
  EXPECT_FALSE(checkTakesSession(back, "the disc", f)) << "a write-once disc is not written again";
}

// Staging folders are known by their form, with the process that made it.
TEST(DiscFolder, StagingFolderNamesGiveTheirProcess) {
  struct Case {
    const char* name;
    std::optional<pid_t> owner;
  } cases[] = {
      {"cdr.4321.2", 4321},
      {"my.photos.2019", std::nullopt},
      {".track01.iso.1234.part", std::nullopt},
      {"cdr.0.2", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(stagingFolderOwner(c.name), c.owner);
  }
}

}  // namespace
