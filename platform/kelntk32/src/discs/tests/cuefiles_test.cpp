// A CUE sheet's files: where each track's sectors lie, and the files a
// sheet may not name (outside a disc folder, another user's, not plain
// files, shorter than the sheet says).
#include "discs/cuefiles.h"
#include "discs/wavedata.h"

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

using namespace keln::tk::discs;
namespace fs = std::filesystem;

// Writes exactly `bytes` filler bytes with no header, so the size alone decides how many sectors
// the file holds.
void put(const fs::path& file, std::size_t bytes) {
  std::ofstream(file, std::ios::binary) << std::string(bytes, 'd');
}

// A WAV file of CD audio holding `bytes` bytes of samples.
void wave(const fs::path& file, uint32_t bytes) {
  // The header comes before the samples; the tests below expect the samples to start at byte 44.
  const auto header = cdWaveHeader(bytes);
  std::ofstream(file, std::ios::binary)
      << std::string(header.begin(), header.end()) << std::string(bytes, 's');
}

// A sheet that does not parse fails the test through ADD_FAILURE, so every refusal the tests count
// comes from resolveCueFiles.
bool resolve(const std::string& text, const fs::path& folder, CueFilePolicy policy,
             std::vector<CueTrackData>& out, std::string& error) {
  CueSheet sheet;
  if (!parseCueSheet(text, sheet, error)) {
    ADD_FAILURE() << error;
    return false;
  }
  return resolveCueFiles(sheet, folder, policy, out, error);
}

// disc.bin holds 500 raw sectors. Track 2's INDEX 00 at 00:04:00 is sector 300, which ends track
// 1. Its INDEX 01 at 00:05:00 is sector 375, leaving 125 sectors. Its pregap is the 10 PREGAP
// frames plus the 75 frames from INDEX 00 to INDEX 01.
TEST(CueFiles, EachTrackLiesWhereTheSheetSays) {
  const fs::path folder = keln::test::freshFolder("cue");
  put(folder / "disc.bin", 2352 * 500);
  wave(folder / "song.wav", 2352 * 10 + 100);
  std::vector<CueTrackData> tracks;
  std::string error;
  ASSERT_TRUE(
      resolve("FILE \"disc.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
              "  TRACK 02 AUDIO\n    PREGAP 00:00:10\n    INDEX 00 00:04:00\n"
              "    INDEX 01 00:05:00\n"
              "FILE \"song.wav\" WAVE\n  TRACK 03 AUDIO\n    INDEX 01 00:00:00\n",
              folder, CueFilePolicy::UserSheet, tracks, error))
      << error;
  ASSERT_EQ(tracks.size(), 3u);
  EXPECT_EQ(tracks[0].offset, 0u);
  EXPECT_EQ(tracks[0].bytes, 2352u * 300) << "up to the next track's INDEX 00";
  EXPECT_EQ(tracks[1].offset, 2352u * 375);
  EXPECT_EQ(tracks[1].bytes, 2352u * 125);
  EXPECT_EQ(tracks[1].pregap, 10u + 75) << "PREGAP and the pregap stored in the file";
  EXPECT_EQ(tracks[2].offset, 44u) << "the samples of the WAV file";
  EXPECT_EQ(tracks[2].bytes, 2352u * 10 + 100) << "audio may end inside a sector";
}

// Every case here parses, so each must be refused by the resolver for what the file on disk holds.
TEST(CueFiles, RefusesFilesThatDoNotHoldWhatTheSheetSays) {
  const fs::path folder = keln::test::freshFolder("cue");
  // 10 sectors of 2048 bytes, so a track at 00:00:10 (sector 10) starts exactly at the end.
  put(folder / "short.bin", 2048 * 10);
  // Five bytes past whole sectors, so the file holds no whole number of 2048-byte sectors.
  put(folder / "ragged.bin", 2048 * 10 + 5);
  // A real WAV file with one audio sector, used to show that a data track may not lie in a WAVE
  // file.
  wave(folder / "song.wav", 2352);
  fs::create_directory(folder / "folder.bin");
  // A named pipe, which is no plain file.
  ASSERT_EQ(::mkfifo((folder / "pipe.bin").c_str(), 0600), 0);
  const std::string track = " BINARY\n  TRACK 01 MODE1/2048\n    INDEX 01 ";
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"a missing file", "FILE \"none.bin\"" + track + "00:00:00\n"},
      {"a folder", "FILE \"folder.bin\"" + track + "00:00:00\n"},
      {"a named pipe", "FILE \"pipe.bin\"" + track + "00:00:00\n"},
      {"a track past the file's end", "FILE \"short.bin\"" + track + "00:00:10\n"},
      {"a file of no whole sectors", "FILE \"ragged.bin\"" + track + "00:00:00\n"},
      {"a data track in a WAVE file",
       "FILE \"song.wav\" WAVE\n  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n"},
      {"a WAVE file that is not one",
       "FILE \"short.bin\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 "
       "00:00:00\n"},
      {"sector sizes that differ in one file",
       "FILE \"short.bin\" BINARY\n  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n"
       "  TRACK 02 AUDIO\n    INDEX 01 00:00:05\n"},
  };
  // Each case must fail and also explain why.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CueTrackData> tracks;
    std::string error;
    EXPECT_FALSE(resolve(c.text, folder, CueFilePolicy::UserSheet, tracks, error));
    EXPECT_FALSE(error.empty());
  }
}

// FolderOnly takes only files that lie inside the sheet's folder. UserSheet also takes files
// elsewhere and links to them, as long as the user owns them.
TEST(CueFiles, FilesOutsideTheSheetsFolderOnlyAsTheUsersOwn) {
  const fs::path outside = keln::test::freshFolder("elsewhere");
  const fs::path folder = keln::test::freshFolder("cue");
  put(outside / "mine.bin", 2048 * 4);
  put(folder / "inside.bin", 2048 * 4);
  // The link lies inside the folder but points outside it, so its name alone does not decide; the
  // link's target must.
  fs::create_symlink(outside / "mine.bin", folder / "link.bin");
  const std::string track = " BINARY\n  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n";
  struct Case {
    const char* name;
    std::string file;
    CueFilePolicy policy;
    bool taken;
  };
  const Case cases[] = {
      {"a file of the folder", "inside.bin", CueFilePolicy::FolderOnly, true},
      {"a path up and out, for a disc folder", "../" + outside.filename().string() + "/mine.bin",
       CueFilePolicy::FolderOnly, false},
      {"an absolute path, for a disc folder", (outside / "mine.bin").string(),
       CueFilePolicy::FolderOnly, false},
      {"a link out of a disc folder", "link.bin", CueFilePolicy::FolderOnly, false},
      {"the user's own file elsewhere", (outside / "mine.bin").string(), CueFilePolicy::UserSheet,
       true},
      {"a link to the user's own file", "link.bin", CueFilePolicy::UserSheet, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CueTrackData> tracks;
    std::string error;
    // `taken` must match the result exactly, so a file refused wrongly fails as surely as one
    // taken wrongly.
    EXPECT_EQ(resolve("FILE \"" + c.file + "\"" + track, folder, c.policy, tracks, error), c.taken)
        << error;
  }
  // Another user's file outside the folder is not read, directly or through
  // a link; only root can make such a file here.
  if (!keln::test::runningAsRoot())
    GTEST_SKIP() << "making another user's file needs root";
  // The checks above have already run when the skip happens, so they still count without root.
  put(outside / "theirs.bin", 2048 * 4);
  // Gives the file to a user other than the one running the test, which only root may do.
  ASSERT_EQ(::chown((outside / "theirs.bin").c_str(), 65534, 65534), 0);
  fs::create_symlink(outside / "theirs.bin", folder / "theirs-link.bin");
  // Both the direct path and the link must be refused, even under UserSheet, so ownership is
  // judged on the file the link leads to.
  for (const std::string& name :
       {(outside / "theirs.bin").string(), std::string("theirs-link.bin")}) {
    SCOPED_TRACE(name);
    std::vector<CueTrackData> tracks;
    std::string error;
    EXPECT_FALSE(
        resolve("FILE \"" + name + "\"" + track, folder, CueFilePolicy::UserSheet, tracks, error));
  }
}

}  // namespace
