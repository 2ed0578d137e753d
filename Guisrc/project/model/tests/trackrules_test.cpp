// The rules of the track and file operations, without the engine: the
// questions, the pause limits, CD-Text entries following a moved track,
// WAV names, entry names from a volume and the outside tools' arguments.
#include <testsupport/hermetic.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <project/model/audiotools.h>
#include <project/model/entrynames.h>
#include <project/model/projectmodelids.h>
#include <project/model/trackrules.h>
#include <project/model/wavenames.h>

namespace project {
namespace {

namespace fs = std::filesystem;

TEST(DeleteTrackQuestion, AskedOnlyWhereTheVolumeTypeChanges) {
  struct Row {
    int track, count;
    int32_t type;
    int question;
  } rows[] = {
      {1, 2, 50, IDS_ASK_DELETE_DATA_TRACK},  // the data track of a mixed-mode volume
      {1, 3, 50, IDS_ASK_DELETE_DATA_TRACK},
      {2, 2, 50, IDS_ASK_DELETE_AUDIO_TRACK},  // the one audio track
      {2, 3, 50, 0},
      {3, 3, 50, 0},
      {1, 1, 12, 0},  // the only track
      {1, 2, 20, 0},
      {2, 2, 20, 0},  // an audio project stays one
  };
  for (const Row& r : rows)
    EXPECT_EQ(DeleteTrackQuestion(r.track, r.count, r.type), r.question)
        << "track " << r.track << " of " << r.count << ", type " << r.type;
}

TEST(AudioTrackQuestion, DataProjectsThatBecomeMixedMode) {
  for (int32_t type : {10, 11, 12})
    EXPECT_EQ(AudioTrackQuestion(type), IDS_ASK_AUDIO_TRACK_DATA) << type;
  EXPECT_EQ(AudioTrackQuestion(15), IDS_ASK_AUDIO_TRACK_XA);
  EXPECT_EQ(AudioTrackQuestion(75), IDS_ASK_AUDIO_TRACK_CDI);
  for (int32_t type : {0, 20, 50, 1, 6})
    EXPECT_EQ(AudioTrackQuestion(type), 0) << type;
}

TEST(TrackRules, PauseRangesChoicesAndRecreatedOptions) {
  EXPECT_EQ(PauseRangeOfTrack(1).minimum, 150);
  EXPECT_EQ(PauseRangeOfTrack(1).maximum, 225);
  EXPECT_EQ(PauseRangeOfTrack(2).minimum, 0);
  EXPECT_EQ(PauseRangeOfTrack(99).maximum, 4500);

  const int32_t types[] = {2, 30, 40, 110, 200, 200};
  for (int choice = 0; choice < 6; ++choice)
    EXPECT_EQ(TrackTypeOfChoice(choice), types[choice]) << choice;

  EXPECT_EQ(RecreatedTrackOptions(0x400), 0x10u);
  EXPECT_EQ(RecreatedTrackOptions(0x100), 0x1u);
  EXPECT_EQ(RecreatedTrackOptions(0x10), 0x2u);
  EXPECT_EQ(RecreatedTrackOptions(0x511 | 0x1), 0x13u);
  EXPECT_EQ(RecreatedTrackOptions(0x1), 0u);
}

// Every track keeps its own CD-Text when one of them moves: the entries
// between the old and the new place shift with their tracks.
TEST(MoveCDTextEntry, EntriesFollowTheirTracks) {
  struct Row {
    const char* name;
    int from, to;
    const char* order;  // the titles of tracks 1..5 afterwards
  } rows[] = {
      {"forward", 2, 3, "ACBDE"},    {"to_the_end", 1, 5, "BCDEA"}, {"backward", 4, 1, "DABCE"},
      {"neighbours", 3, 2, "ACBDE"}, {"in_place", 3, 3, "ABCDE"},   {"outside", 0, 3, "ABCDE"},
  };
  for (const Row& r : rows) {
    auto block = std::make_unique<TKCDTextDiscInfo_t>();
    std::strcpy(block->Disc.Title, "Disc");
    block->LastTrack = 5;
    block->Enabled = 1;
    for (int t = 1; t <= 5; ++t) {
      block->Entries[t].Title[0] = static_cast<char>('A' + t - 1);
      std::strcpy(block->Entries[t].Performer, std::string(t, 'p').c_str());
    }
    MoveCDTextEntry(*block, r.from, r.to);
    std::string order;
    for (int t = 1; t <= 5; ++t) {
      order += block->Entries[t].Title;
      // Title and performer move together, as one entry.
      EXPECT_EQ(std::strlen(block->Entries[t].Performer),
                static_cast<std::size_t>(block->Entries[t].Title[0] - 'A' + 1))
          << r.name;
    }
    EXPECT_EQ(order, r.order) << r.name;
    EXPECT_STREQ(block->Disc.Title, "Disc") << r.name;
    EXPECT_EQ(block->LastTrack, 5) << r.name;
    EXPECT_EQ(block->Entries[0].Title[0], '\0') << r.name;
  }
}

// A deleted track's entry leaves; the later tracks keep their own texts.
TEST(RemoveCDTextEntry, LaterEntriesFollowTheirTracks) {
  struct Row {
    const char* name;
    int track;
    const char* order;  // the titles of entries 1..5 afterwards
    int lastTrack;
  } rows[] = {
      {"first", 1, "BCDE", 4},
      {"middle", 3, "ABDE", 4},
      {"last", 5, "ABCD", 4},
      {"none", 0, "ABCDE", 5},
      {"past_the_table", 200, "ABCDE", 5},
  };
  for (const Row& r : rows) {
    auto block = std::make_unique<TKCDTextDiscInfo_t>();
    std::strcpy(block->Disc.Title, "Disc");
    block->LastTrack = 5;
    for (int t = 1; t <= 5; ++t)
      block->Entries[t].Title[0] = static_cast<char>('A' + t - 1);
    const auto lastEntry = std::size(block->Entries) - 1;
    std::strcpy(block->Entries[lastEntry].Title, "Z");
    RemoveCDTextEntry(*block, r.track);
    std::string order;
    for (int t = 1; t <= 5; ++t)
      order += block->Entries[t].Title;
    EXPECT_EQ(order, r.order) << r.name;
    EXPECT_EQ(block->LastTrack, r.lastTrack) << r.name;
    EXPECT_STREQ(block->Disc.Title, "Disc") << r.name;
    const bool removed = r.track >= 1 && r.track <= static_cast<int>(lastEntry);
    EXPECT_STREQ(block->Entries[lastEntry].Title, removed ? "" : "Z") << r.name;
  }
}

TEST(WaveNames, UniqueNamesCountFromZero) {
  const fs::path dir = keln::test::freshFolder("wavenames");
  const std::string source = "/music/Song.mp3";
  const std::string first = UniqueWaveFileName(true, source, "wav", dir.string());
  EXPECT_EQ(first, (dir / "Song.wav").string());
  std::ofstream(first) << "x";
  const std::string second = UniqueWaveFileName(true, source, "wav", dir.string());
  EXPECT_EQ(second, (dir / "Song_000.wav").string());
  std::ofstream(second) << "x";
  EXPECT_EQ(UniqueWaveFileName(true, source, "wav", dir.string()), (dir / "Song_001.wav").string());
  // Without the unique flag an existing file is overwritten.
  EXPECT_EQ(UniqueWaveFileName(false, source, "wav", dir.string()), first);
  // A dangling link takes its name too: writing there would follow it.
  fs::create_symlink(dir / "nowhere", dir / "Other.wav");
  EXPECT_EQ(UniqueWaveFileName(true, "Other.ogg", "wav", dir.string()),
            (dir / "Other_000.wav").string());
  EXPECT_EQ(AudioFileTitle("C D/track 01.flac"), "track 01");
}

TEST(EntryNames, NamesThatWouldLeaveTheFolderAreRefused) {
  struct Row {
    const char* name;
    bool safe;
  } rows[] = {
      {"file.txt", true}, {"a b \"c\"", true}, {"..a", true},  {"a..", true},
      {"", false},        {".", false},        {"..", false},  {"a/b", false},
      {"/etc/x", false},  {"a\\b", false},     {"\\x", false}, {"../up", false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(IsSafeEntryName(r.name), r.safe) << r.name;
    const auto joined = EntryHostPath("/target", r.name);
    EXPECT_EQ(joined.has_value(), r.safe) << r.name;
    if (joined) {
      EXPECT_EQ(*joined, std::string("/target/") + r.name);
    }
  }
  EXPECT_FALSE(IsSafeEntryName(std::string("a\0b", 3)));
}

TEST(AudioTools, ToolPathsAndArgumentList) {
  EXPECT_EQ(AudioToolPath("/opt/keln", 1), "/opt/keln/algoclic");
  EXPECT_EQ(AudioToolPath("/opt/keln", 2), "/opt/keln/algonorm");
  EXPECT_EQ(AudioToolPath("/opt/keln", 3), "/opt/keln/algoeff");
  EXPECT_EQ(AudioToolPath("/opt/keln", 0), "");
  EXPECT_EQ(AudioToolPath("/opt/keln", 4), "");
  EXPECT_EQ(AudioToolPath("", 1), "");
  // Files of 4 GiB and more keep their whole size.
  const std::vector<std::string> args = AudioToolArguments("a \"b\".wav", 5000000000ull);
  EXPECT_EQ(args, (std::vector<std::string>{"a \"b\".wav", "a \"b\".wav", "0", "5000000000"}));
}

}  // namespace
}  // namespace project
