// The project-type tables: the refinement of the refresh, the derivation
// from the volume kind, the medium class and the flags of new volumes.
#include <project/model/projectrules.h>

#include <gtest/gtest.h>

namespace project {
namespace {

// Each name becomes the test-name suffix through the generator lambda below, so it must be unique
// and hold only letters, digits and underscores.
struct RefineRow {
  const char* name;
  RefineInput in;
  int32_t expected;
};

class RefineTable : public ::testing::TestWithParam<RefineRow> {};

TEST_P(RefineTable, GivesTheProjectType) {
  // The row name is also streamed into the failure message, so a failed row can be found by its
  // name.
  EXPECT_EQ(RefineProjectType(GetParam().in), GetParam().expected) << GetParam().name;
}

// in: current, document type, track 1 type, track count, medium, 0x400.
INSTANTIATE_TEST_SUITE_P(
    Rows, RefineTable,
    ::testing::Values(
        RefineRow{"cd_iso_one_track_is_data", {12, 12, 2, 1, MEDIUM_CD, false}, 12},
        RefineRow{"cd_mode1_two_tracks_is_mixed", {12, 12, 1, 2, MEDIUM_CD, false}, 50},
        RefineRow{"dvd_iso", {12, 12, 2, 1, MEDIUM_DVD, false}, 3},
        RefineRow{"dvd_video", {12, 6, 25, 1, MEDIUM_DVD, false}, 6},
        RefineRow{"dvd_audio_by_flag_over_video_document", {6, 6, 25, 1, MEDIUM_DVD, true}, 7},
        RefineRow{"dvd_audio_by_document", {6, 7, 25, 1, MEDIUM_DVD, false}, 7},
        RefineRow{"dvd_iso_udf", {12, 12, 30, 1, MEDIUM_DVD, false}, 2},
        RefineRow{"dvd_udf", {12, 12, 40, 1, MEDIUM_DVD, false}, 1},
        RefineRow{"cd_iso_udf_mixed", {12, 12, 30, 2, MEDIUM_CD, false}, 51},
        RefineRow{"cd_udf_alone", {12, 12, 40, 1, MEDIUM_CD, false}, 10},
        // An HD DVD or Blu-ray volume never becomes a CD or mixed-mode type.
        RefineRow{"hddvd_iso_udf_stays_hddvd", {12, 12, 30, 2, MEDIUM_HDDVD, false}, 80},
        RefineRow{"bd_iso_udf_stays_bd", {12, 12, 30, 1, MEDIUM_BD, false}, 90},
        RefineRow{"bd_video_stays_bd", {12, 12, 25, 2, MEDIUM_BD, false}, 90},
        RefineRow{"bd_xa_stays_bd", {12, 12, 110, 2, MEDIUM_BD, false}, 90},
        RefineRow{"hddvd_iso", {12, 12, 2, 1, MEDIUM_HDDVD, false}, 80},
        RefineRow{"xa_mixed", {12, 12, 130, 2, MEDIUM_CD, false}, 60},
        RefineRow{"video_cd_on_dvd", {12, 12, 115, 1, MEDIUM_DVD, false}, 70},
        RefineRow{"cdi_with_audio", {12, 12, 150, 3, MEDIUM_CD, false}, 76},
        RefineRow{"audio", {0, 12, 200, 4, MEDIUM_CD, false}, 20},
        RefineRow{"unknown_track_type_keeps_type", {431, 12, 41, 1, MEDIUM_DVD, false}, 431},
        RefineRow{"no_track_keeps_type", {300, 12, 0, 0, MEDIUM_NONE, false}, 300}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeriveProjectType, TrackOneDecidesFirstThenTheVolumeKind) {
  // With a track present, track-1 type 115 alone gives 70. The same type with zero tracks gives 0,
  // so the track type is read only when a track exists.
  EXPECT_EQ(DeriveProjectType(1, 1, 115, MEDIUM_CD), 70);
  EXPECT_EQ(DeriveProjectType(1, 1, 41, MEDIUM_DVD), 8);
  EXPECT_EQ(DeriveProjectType(1, 1, 26, MEDIUM_DVD), 9);
  // Without tracks the type of "track 1" is not looked at.
  EXPECT_EQ(DeriveProjectType(0, 0, 115, MEDIUM_CD), 0);
  // Track-1 type 2 leaves the choice to the medium: the same other arguments give 90, 80, 3 and 12
  // for BD, HD DVD, DVD and CD.
  EXPECT_EQ(DeriveProjectType(1, 1, 2, MEDIUM_BD), 90);
  EXPECT_EQ(DeriveProjectType(1, 1, 2, MEDIUM_HDDVD), 80);
  EXPECT_EQ(DeriveProjectType(1, 1, 2, MEDIUM_DVD), 3);
  EXPECT_EQ(DeriveProjectType(1, 1, 2, MEDIUM_CD), 12);
  EXPECT_EQ(DeriveProjectType(21, 2, 150, MEDIUM_CD), 76);
  EXPECT_EQ(DeriveProjectType(2, 1, 200, MEDIUM_CD), 20);  // any other kind
}

// With several bits set, the result follows the order these asserts fix: 0x8 over 0x4 and 0x10,
// 0x4 over 0x10, and 0x10 over 0x800. 0x800 alone gives MEDIUM_CD.
TEST(MediumClass, BluRayBeforeHdDvdBeforeDvd) {
  EXPECT_EQ(MediumClassOfFlags(0x8 | 0x4 | 0x10), MEDIUM_BD);
  EXPECT_EQ(MediumClassOfFlags(0x4 | 0x10), MEDIUM_HDDVD);
  EXPECT_EQ(MediumClassOfFlags(0x10 | 0x800), MEDIUM_DVD);
  EXPECT_EQ(MediumClassOfFlags(0x800), MEDIUM_CD);
}

TEST(VolumeMinutes, WholeMinutesRoundedDown) {
  // The step from 0 to 1 between 4499 and 4500 makes a whole minute 4500 units. The largest uint32
  // gives 4294967295 / 4500 = 954437.09, cut down to 954437 with no overflow.
  EXPECT_EQ(VolumeMinutes(4499), 0);
  EXPECT_EQ(VolumeMinutes(4500), 1);
  EXPECT_EQ(VolumeMinutes(0xFFFFFFFFu), 954437);
}

// An audio CD's free space reads in time, also while it has no track yet
// (its kind then types it "Empty"); a data track added to it makes a
// mixed-mode volume, whose free space reads in megabytes.
TEST(FreeSpaceAsTime, AudioCdsAndTheEmptyVolumeMadeAsOne) {
  // A first argument of kAudioCDProject gives true whatever the second, even 12. With a first
  // argument of 0 the second decides, and a first argument of 50 or 12 gives false.
  EXPECT_TRUE(FreeSpaceAsTime(kAudioCDProject, kAudioCDProject));
  EXPECT_TRUE(FreeSpaceAsTime(kAudioCDProject, 12)) << "a data track deleted from a mixed volume";
  EXPECT_TRUE(FreeSpaceAsTime(0, kAudioCDProject));
  EXPECT_FALSE(FreeSpaceAsTime(0, 12));
  EXPECT_FALSE(FreeSpaceAsTime(0, 0));
  EXPECT_FALSE(FreeSpaceAsTime(50, kAudioCDProject));
  EXPECT_FALSE(FreeSpaceAsTime(12, kAudioCDProject));
}

// For the DVD-range types the capacity picks the flags: type 3 gives 2 at 4173824 but 1 at
// 2298496. Type 90 gives 0x1000 at both 0 and 4173824, and types 12 and 50 give none.
TEST(NewVolumeFlags, MediumFromCapacityForDvdTypes) {
  struct Row {
    int32_t type;
    uint32_t capacity;
    uint32_t flags;
  };
  for (const Row& r :
       {Row{3, 4173824, 2}, Row{6, 4148992, 2}, Row{9, 4171712, 2}, Row{1, 714544, 0x10000},
        Row{2, 715664, 0x20000}, Row{5, 1296176, 0x40000}, Row{7, 1299456, 0x80000},
        Row{3, 2298496, 1}, Row{8, 0, 1}, Row{80, 4173824, 0x10}, Row{90, 4173824, 0x1000},
        Row{90, 0, 0x1000}, Row{12, 4173824, 0}, Row{50, 360000, 0}})
    EXPECT_EQ(NewVolumeFlags(r.type, r.capacity), r.flags) << r.type << " " << r.capacity;
}

// Each of the first three choices, set alone, gives its own bit (0x2, 0x10, 0x20). The fourth
// works the other way, giving 0x100 only when it is false.
TEST(FirstTrackOptions, EachChoiceItsBit) {
  EXPECT_EQ(FirstTrackOptions({false, false, false, true}), 0u);
  EXPECT_EQ(FirstTrackOptions({true, false, false, true}), 0x2u);
  EXPECT_EQ(FirstTrackOptions({false, true, false, true}), 0x10u);
  EXPECT_EQ(FirstTrackOptions({false, false, true, true}), 0x20u);
  EXPECT_EQ(FirstTrackOptions({false, false, false, false}), 0x100u);
}

TEST(DefaultTrackType, ByProjectType) {
  EXPECT_EQ(DefaultTrackType(90), 40);
  EXPECT_EQ(DefaultTrackType(51), 30);
  EXPECT_EQ(DefaultTrackType(7), 25);
  EXPECT_EQ(DefaultTrackType(60), 110);
  EXPECT_EQ(DefaultTrackType(71), 115);
  // A type matched by no rule, 431 here, gets track type 2.
  EXPECT_EQ(DefaultTrackType(431), 2);
}

TEST(ProjectTypeRow, LastRowOfTheTypeElseTheFirst) {
  // 12 sits at indices 2 and 4, so the search must keep the last match. Marks not in the list, and
  // an empty list, give row 0.
  const std::vector<int32_t> rows = {90, 80, 12, 50, 12, 0};
  EXPECT_EQ(ProjectTypeRow(rows, 12), 4);
  EXPECT_EQ(ProjectTypeRow(rows, 80), 1);
  for (int32_t mark : {100, 300, 431})
    EXPECT_EQ(ProjectTypeRow(rows, mark), 0);
  EXPECT_EQ(ProjectTypeRow({}, 12), 0);
}

}  // namespace
}  // namespace project
