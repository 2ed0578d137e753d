// The rules of the track and file operations, without the engine: the
// questions, the pause limits, CD-Text entries following a moved track,
// entry names from a volume and the outside tools' arguments.
#include <testsupport/hermetic.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <project/model/audiotools.h>
#include <project/model/entrynames.h>
#include <project/model/projectmodelids.h>
#include <project/model/trackrules.h>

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

// A track deleted and made again gets its own entry back: the entry of its
// old place in the block read before goes over its new place in the block
// the engine keeps since, with the first and last track numbers read
// before; the other entries stay as the engine has them.
TEST(CarryCDTextEntry, TheTracksOwnEntryComesBack) {
  struct Row {
    const char* name;
    int from, to;
    const char* engine;  // the titles of entries 1..5 as the engine has them
    const char* order;   // and afterwards
  } rows[] = {
      {"moved_forward", 2, 3, "AC-DE", "ACBDE"},    {"moved_backward", 4, 1, "-ABCE", "DABCE"},
      {"cleared_in_place", 3, 3, "AB-DE", "ABCDE"}, {"outside", 0, 3, "AC-DE", "AC-DE"},
      {"past_the_table", 2, 200, "AC-DE", "AC-DE"},
  };
  auto before = std::make_unique<TKCDTextDiscInfo_t>();
  before->LastTrack = 5;
  before->Enabled = 1;
  for (int t = 1; t <= 5; ++t) {
    before->Entries[t].Title[0] = static_cast<char>('A' + t - 1);
    std::strcpy(before->Entries[t].Performer, std::string(t, 'p').c_str());
  }
  for (const Row& r : rows) {
    auto now = std::make_unique<TKCDTextDiscInfo_t>();
    for (int t = 1; t <= 5; ++t) {
      if (r.engine[t - 1] != '-')
        now->Entries[t] = before->Entries[r.engine[t - 1] - 'A' + 1];
    }
    std::strcpy(now->Disc.Title, "Disc");
    now->LastTrack = 4;
    CarryCDTextEntry(*before, r.from, *now, r.to);
    std::string order;
    for (int t = 1; t <= 5; ++t) {
      const char title = now->Entries[t].Title[0];
      order += title ? title : '-';
      // Title and performer come back together, as one entry.
      if (title) {
        EXPECT_EQ(std::strlen(now->Entries[t].Performer), static_cast<std::size_t>(title - 'A' + 1))
            << r.name;
      }
    }
    EXPECT_EQ(order, r.order) << r.name;
    const bool carried = r.from >= 1 && r.to <= 99;
    EXPECT_EQ(now->LastTrack, carried ? 5 : 4) << r.name;
    EXPECT_EQ(now->Enabled, carried ? 1 : 0) << r.name;
    EXPECT_STREQ(now->Disc.Title, "Disc") << r.name;
  }
}

TEST(HoldsCDText, AnyByteCounts) {
  auto block = std::make_unique<TKCDTextDiscInfo_t>();
  EXPECT_FALSE(HoldsCDText(*block));
  block->Entries[99].Message[160] = 'x';
  EXPECT_TRUE(HoldsCDText(*block));
  *block = {};
  block->LanguageCode = 9;
  EXPECT_TRUE(HoldsCDText(*block));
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
