// The append dialog's rules over fixture disc-information records, odd
// counts included.
#include <gtest/gtest.h>

#include <memory>

#include <project/dialogs/appendrules.h>
#include <project/dialogs/projectdialogids.h>

namespace project::test {
namespace {

// Builds a disc-information record for the tests on the heap. make_unique value-initialises it, so
// every count, flag and mode starts at zero. Each setter returns the builder so calls chain.
struct Disc {
  std::unique_ptr<TKDiscInfoEx_t> info = std::make_unique<TKDiscInfoEx_t>();
  Disc& Session(int n, int first, int last) {
    info->sessions[n].firstTrack = static_cast<uint8_t>(first);
    info->sessions[n].lastTrack = static_cast<uint8_t>(last);
    // The count only grows. Sessions set in falling order, as in the odd-counts test, keep the
    // highest number. A count already set higher (200 there) stays as it is.
    if (n > info->sessionCount)
      info->sessionCount = static_cast<uint8_t>(n);
    return *this;
  }
  Disc& Mode(int track, int32_t mode) {
    info->tracks[track].trackMode = mode;
    return *this;
  }
  Disc& Media(uint64_t flags) {
    info->mediaFlags = flags;
    return *this;
  }
};

// Session 1 with tracks 1-2, session 2 with track 3, on a CD.
Disc twoSessions() {
  Disc d;
  d.Media(TK_MEDIA_LO_CD).Session(1, 1, 2).Session(2, 3, 3);
  d.Mode(1, TK_MODE_DATA1).Mode(2, TK_MODE_AUDIO).Mode(3, TK_MODE_DATA1);
  d.info->firstWritable = 1000;
  return d;
}

// There is one row per track in session order. A row's data packs the session in the low 16 bits
// and the track above them: 2 | (3 << 16) is session 2, track 3. The default target is that row of
// the last session holding tracks. Appending there is safe; appending after session 1 is not.
TEST(AppendRules, RowsOfEveryTrackAndTheLastSessionFirst) {
  Disc d = twoSessions();
  const std::vector<AppendRow> rows = AppendTargetRows(*d.info);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].text, "Session   1, track   1 mode 1 (CD-ROM)");
  EXPECT_EQ(rows[1].text, "Session   1, track   2 audio");
  EXPECT_EQ(rows[2].data, 2 | (3 << 16));
  EXPECT_EQ(LastSessionWithTracks(*d.info), 2);
  EXPECT_EQ(DefaultAppendTarget(*d.info), 2 | (3 << 16));
  EXPECT_TRUE(IsAppendPositionSafe(*d.info, 2, 3));
  EXPECT_FALSE(IsAppendPositionSafe(*d.info, 1, 1));
}

TEST(AppendRules, SessionsWithoutTracksAreSkipped) {
  Disc d = twoSessions();
  // Session 3 with tracks 0 to 0 raises the count to 3 yet adds no row and does not become the
  // last session with tracks.
  d.Session(3, 0, 0);
  EXPECT_EQ(AppendTargetRows(*d.info).size(), 3u);
  EXPECT_EQ(LastSessionWithTracks(*d.info), 2);
  // A zeroed record gives no rows and no default target, not a target at session 0.
  Disc blank;
  EXPECT_TRUE(AppendTargetRows(*blank.info).empty());
  EXPECT_EQ(DefaultAppendTarget(*blank.info), std::nullopt);
}

// Session 49's tracks lie wholly past the track array and give no rows. Session 48 gives only 98
// and 99, the tracks the array holds. Session 47, first after last, gives nothing. Session 49
// still counts as the last with tracks, and out-of-array or zero track numbers read mode 0.
TEST(AppendRules, OddCountsStayInsideTheRecord) {
  Disc d;
  d.info->sessionCount = 200;  // more than the record holds
  d.Session(49, 250, 255);     // tracks past the array
  d.Session(48, 98, 255);
  d.Session(47, 9, 3);  // first after last
  const std::vector<AppendRow> rows = AppendTargetRows(*d.info);
  ASSERT_EQ(rows.size(), 2u);  // tracks 98 and 99 of session 48
  EXPECT_EQ(rows[1].track, 99);
  EXPECT_EQ(LastSessionWithTracks(*d.info), 49);
  EXPECT_EQ(DiscTrackMode(*d.info, 250), 0);
  EXPECT_EQ(DiscTrackMode(*d.info, 0), 0);
  EXPECT_FALSE(IsAppendPositionSafe(*d.info, 200, 250));
}

// The medium decides before the track mode. Any DVD, HD DVD or BD flag names the ROM kind even for
// an audio track, and the BD high flag wins over a DVD+R low flag. On a CD, a mode that is neither
// data mode 1 nor a mode 2 reads as audio.
TEST(AppendRules, KindTextByMediumBeforeTrackMode) {
  struct Case {
    uint64_t flags;
    int32_t mode;
    const char* text;
  } cases[] = {
      {TK_MEDIA_LO_CD, TK_MODE_DATA1, "mode 1 (CD-ROM)"},
      {TK_MEDIA_LO_CD, TK_MODE_2, "mode 2 (CD-ROM XA)"},
      {TK_MEDIA_LO_CD, TK_MODE_2_XA, "mode 2 (CD-ROM XA)"},
      {TK_MEDIA_LO_CD, 7, "audio"},
      {TK_MEDIA_LO_DVDPR, TK_MODE_DATA1, "DVD-ROM"},
      {uint64_t{TK_MEDIA_HI_DVD_TYPE} << 32, TK_MODE_AUDIO, "DVD-ROM"},
      {uint64_t{TK_MEDIA_HI_HDDVD_R} << 32, TK_MODE_DATA1, "HD DVD-ROM"},
      {(uint64_t{TK_MEDIA_HI_BD_R} << 32) | TK_MEDIA_LO_DVDPR, TK_MODE_DATA1, "Blu-ray ROM"},
  };
  for (const Case& c : cases) {
    Disc d;
    d.Media(c.flags);
    EXPECT_EQ(AppendKindText(*d.info, c.mode), c.text) << c.flags << " " << c.mode;
  }
}

// Choice 0 is mode 1 data and 1 is the audio/XA row. For an audio track all three kinds are
// allowed.
TEST(AppendRules, TrackTypeChoiceAndName) {
  EXPECT_EQ(TrackTypeChoiceFor(TK_MODE_DATA1).choice, 0);
  EXPECT_FALSE(TrackTypeChoiceFor(TK_MODE_DATA1).audio);
  EXPECT_TRUE(TrackTypeChoiceFor(TK_MODE_2_XA).mode2);
  EXPECT_FALSE(TrackTypeChoiceFor(TK_MODE_2_XA).mode1);
  const TrackTypeChoice audio = TrackTypeChoiceFor(TK_MODE_AUDIO);
  EXPECT_TRUE(audio.mode1 && audio.mode2 && audio.audio);
  EXPECT_EQ(audio.choice, 1);
  EXPECT_TRUE(AppendNameRequired(TK_MODE_AUDIO));
  EXPECT_FALSE(AppendNameRequired(TK_MODE_2));
}

TEST(AppendRules, WarningsOfCompatibilityAndPosition) {
  // raw mode x choice -> compatible
  struct Case {
    int32_t raw;
    int choice;
    bool compatible;
  } cases[] = {
      {TK_MODE_DATA1, 0, true},  {TK_MODE_DATA1, 1, false}, {TK_MODE_DATA1, 2, false},
      {TK_MODE_AUDIO, 0, false}, {TK_MODE_AUDIO, 1, true},  {TK_MODE_AUDIO, 2, false},
      {TK_MODE_2, 1, false},     {TK_MODE_2_XA, 1, true},   {TK_MODE_2_XA, 0, false},
  };
  // A raw mode fits only its own choice: data 1 with 0, audio and mode 2 XA with 1. Plain mode 2
  // does not fit choice 1.
  for (const Case& c : cases)
    EXPECT_EQ(IsTrackTypeCompatible(c.raw, SelectedTrackMode(c.choice)), c.compatible)
        << c.raw << " " << c.choice;
  // Id 0 means no warning; each of the other three pairs has its own text.
  EXPECT_EQ(AppendWarningTextId(true, true), 0);
  EXPECT_EQ(AppendWarningTextId(true, false), IDS_APPEND_UNSAFE);
  EXPECT_EQ(AppendWarningTextId(false, true), IDS_APPEND_NONSTANDARD);
  EXPECT_EQ(AppendWarningTextId(false, false), IDS_APPEND_NONSTANDARD_UNSAFE);
}

// Spaces become underscores. Empty stays empty. A hyphen or non-ASCII bytes refuse the name. 31
// characters pass, and 32 are refused, not cut.
TEST(AppendRules, VolumeNames) {
  EXPECT_EQ(ValidateAppendVolumeName("my disc"), "my_disc");
  EXPECT_EQ(ValidateAppendVolumeName(""), "");
  EXPECT_EQ(ValidateAppendVolumeName("a-b"), std::nullopt);
  EXPECT_EQ(ValidateAppendVolumeName("caf\xc3\xa9"), std::nullopt);
  EXPECT_EQ(ValidateAppendVolumeName(std::string(31, 'A')), std::string(31, 'A'));
  EXPECT_EQ(ValidateAppendVolumeName(std::string(32, 'A')), std::nullopt);  // never cut
}

TEST(AppendRules, TrackTypeOfTheChoice) {
  EXPECT_EQ(AppendTrackType(SelectedTrackMode(0)), TK_TRACK_DATA_ISO9660);
  EXPECT_EQ(AppendTrackType(SelectedTrackMode(1)), TK_TRACK_CDROM_XA);
  EXPECT_EQ(AppendTrackType(SelectedTrackMode(2)), TK_TRACK_AUDIO);
}

}  // namespace
}  // namespace project::test
