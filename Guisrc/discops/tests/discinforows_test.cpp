// The disc information dialog's rows from tables over fixture records: the
// 30-row property table per medium, session rows, track rows with their item
// data and images, the column sets and the names of copied track files.
#include <app/testing/englishtexts.h>

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include <discops/discinforows.h>
#include <discops/discinfoviewrows.h>
#include <discops/tests/discfixtures.h>

namespace discops::test {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Checks that the table has exactly `size` rows, then drops trailing rows whose label and value
// are both empty; blank rows between filled ones stay, such as the spacer before the DVD rows. A
// table with rows 0–13 filled and 14–29 empty gives 14 pairs.
Rows Filled(const std::vector<PropertyRow>& rows, int size = kPropertyRows) {
  EXPECT_EQ(rows.size(), static_cast<size_t>(size));
  Rows out;
  size_t last = 0;
  for (size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].label.empty() || !rows[i].value.empty())
      last = i + 1;
  for (size_t i = 0; i < last; ++i)
    out.emplace_back(rows[i].label, rows[i].value);
  return out;
}

class DiscRowsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(texts_.ok()); }
  apptest::EnglishTexts texts_;
};

// The 200000-sector lead-out gives the time 44:26.50 at 75 frames per second (44·4500 + 26·75 +
// 50). The MB value takes off 150 lead-in sectors: 199850·2048 bytes is 390.33 MB. A closed disc
// shows dashes for free space.
TEST_F(DiscRowsTest, ClosedCdShowsDiscSizeAsUsedAndNoFreeSpace) {
  const Rows rows = Filled(BuildPropertyRows(*ClosedAudioCd(), {}));
  const Rows expected = {
      {"Medium type", "CD, Audio Disc"},
      {"Disc size", "390.33 MB   44:26.50 mm:ss.ff"},
      {"Used space", "390.33 MB   44:26.50 mm:ss.ff"},
      {"Free space (sect.2048)", "- -   - -"},
      {"Free Sectors", "- -"},
      {"Sessions", "01"},
      {"Tracks", "03"},
      {"Erasable", "No"},
      {"Overwritable", "No"},
      {"Appendable", "No"},
      {"Media Catalog Code (UPCEAN)", "Not available"},
      {"First writable address", "Not available"},
      {"Lead-out address", "200000"},
      {"File system(s)", ""},
  };
  EXPECT_EQ(rows, expected);
}

TEST_F(DiscRowsTest, SpaceRowsPerMedium) {
  struct Case {
    const char* name;
    DiscBuilder disc;
    const char* used;
    const char* free;
    const char* sectors;
  };
  // Used time comes from the first writable address, or from the lead-out on a closed disc; used
  // MB takes 150 sectors off it. Free time and MB cover capacity minus first writable, and free
  // sectors take off 150 more. AppendableDataCd: 359847 − 31400 = 328447 frames (72:59.22), shown
  // as 328297 sectors. A Blu-ray takes off nothing: 12219392 − 1000000 = 11219392.
  Case cases[] = {
      {"blank CD-R: nothing used, the whole disc free", BlankCdr(), "- -",
       "702.54 MB   79:57.74 mm:ss.ff", "359699"},
      {"appendable CD-RW", MixedCdrw(), "390.33 MB   44:26.50 mm:ss.ff",
       "195.31 MB   22:13.25 mm:ss.ff", "99850"},
      {"Blu-ray past 4 GiB: no lead-in taken off", BluRay(), "1953.12 MB   1000000 sectors",
       "21912.88 MB   11219392 sectors", "11219392"},
      {"lead-out before the first writable address", Damaged(), "009.47 MB   01:06.50 mm:ss.ff",
       "- -   - -", "- -"},
      {"a closed 57-second CD-R is not full", ShortClosedAudioCd(), "008.06 MB   00:57.00 mm:ss.ff",
       "- -   - -", "- -"},
      {"appendable CD-R: its lead-out ends the first session, not the medium", AppendableDataCd(),
       "061.04 MB   06:58.50 mm:ss.ff", "641.50 MB   72:59.22 mm:ss.ff", "328297"},
  };
  for (Case& c : cases) {
    const std::vector<PropertyRow> rows = BuildPropertyRows(*c.disc, {});
    // Rows 2, 3 and 4 are used space, free space and free sectors whenever the medium is not
    // overwritable.
    EXPECT_EQ(rows[2].label, "Used space") << c.name;
    EXPECT_EQ(rows[2].value, c.used) << c.name;
    EXPECT_EQ(rows[3].value, c.free) << c.name;
    EXPECT_EQ(rows[4].value, c.sectors) << c.name;
  }
}

// On an overwritable medium the three space rows are left out, so Sessions moves up to row 2 and
// Overwritable to row 5.
TEST_F(DiscRowsTest, OverwritableMediumHasNoSpaceRows) {
  DiscBuilder b;
  b.Media(TK_MEDIA_LO_DVD | TK_MEDIA_LO_DVDPRW | TK_MEDIA_LO_OVERWRITABLE, 4).Space(2295104, 500);
  const std::vector<PropertyRow> rows = BuildPropertyRows(*b, {});
  EXPECT_EQ(rows[1].label, "Disc size");
  EXPECT_EQ(rows[2].label, "Sessions");
  EXPECT_EQ(rows[5].label, "Overwritable");
  EXPECT_EQ(rows[5].value, "Yes");
}

// The layer break shown is half the capacity, 4173824 / 2 = 2086912; the sector numbers come from
// Dvd() and appear in decimal with lowercase hex after them. Only the write-protected OTP disc
// gets a Write protection row.
TEST_F(DiscRowsTest, DvdLayerRows) {
  struct Case {
    const char* name;
    DiscBuilder disc;
    Rows tail;  // the rows after "File system(s)" (and "Write protection")
  };
  Case cases[] = {
      {"single layer: start and end",
       DvdSingleLayer(),
       {{"", ""},
        {"Part version", "0.9"},
        {"Disc size", "12 cm"},
        {"Layers", "Single layer"},
        {"Physical start sector", "196608 (30000h)"},
        {"Physical end sector", "2491711 (26053fh)"}}},
      {"OTP: layer 0 end and the layer break",
       DvdOtp(),
       {{"Write protection", "activated"},
        {"", ""},
        {"Part version", "0.9"},
        {"Disc size", "12 cm"},
        {"Layers", "Dual layer OTP"},
        {"Physical start sector", "196608 (30000h)"},
        {"Physical end sector", "2491711 (26053fh)"},
        {"Layer 0 physical end sector", "2283519 (22d7ffh)"},
        {"Layer break", "2086912 (1fd800h)"}}},
      {"PTP: the two layer starts",
       DvdPtp(),
       {{"", ""},
        {"Part version", "0.9"},
        {"Disc size", "12 cm"},
        {"Layers", "Dual layer PTP"},
        {"Layer 0 physical start sector", "196608 (30000h)"},
        {"Layer 1 physical start sector", "262144 (40000h)"},
        {"Layer break (physical address)", "2086912 (1fd800h)"}}},
  };
  for (Case& c : cases) {
    const Rows rows = Filled(BuildPropertyRows(*c.disc, {}));
    ASSERT_GE(rows.size(), c.tail.size()) << c.name;
    // The last tail.size() rows are compared, and the row just before them must be "File
    // system(s)".
    const Rows tail(rows.end() - static_cast<long>(c.tail.size()), rows.end());
    EXPECT_EQ(tail, c.tail) << c.name;
    EXPECT_EQ(rows[rows.size() - c.tail.size() - 1].first, "File system(s)") << c.name;
    EXPECT_EQ(rows[0].second.find("CD"), std::string::npos) << "no CD rows: " << c.name;
  }
}

// An OTP DVD with two CD-Text strings and the second option on needs 29 rows. Rows 24 to 28 show
// disc CD-Text entries 0 (Title) to 4 (Arranger), below a spacer and a header.
TEST_F(DiscRowsTest, LongestCombinationUses29OfThe30Rows) {
  DiscBuilder otp = DvdOtp();
  std::strcpy(otp.disc->discCdText[0], "Album");
  std::strcpy(otp.disc->discCdText[4], "Arr");
  const Rows rows = Filled(BuildPropertyRows(*otp, {false, true}));
  ASSERT_EQ(rows.size(), 29u);
  EXPECT_EQ(rows[22], (std::pair<std::string, std::string>{"", ""}));
  EXPECT_EQ(rows[23].first, "CDText Information");
  EXPECT_EQ(rows[24], (std::pair<std::string, std::string>{"Title", "Album"}));
  EXPECT_EQ(rows[28], (std::pair<std::string, std::string>{"Arranger", "Arr"}));
}

// Session starts get 150 frames added before they are shown as time: sector 60000 becomes 60150 =
// 13:22.00. Track counts are padded to two characters.
TEST_F(DiscRowsTest, SessionRowsMarkTheUnfinishedOne) {
  const auto rows = BuildSessionRows(*MixedCdrw());
  const std::vector<std::vector<std::string>> expected = {
      {"01", " 2", "00:02.00"},
      {"02", " 2", "13:22.00"},
      {"03 [Unfinished]", " 0", "44:28.50"},
  };
  EXPECT_EQ(rows, expected);
  // Damaged claims 255 sessions, but only 49 rows come out.
  EXPECT_EQ(BuildSessionRows(*Damaged()).size(), 49u) << "sessions clamped to the table";
}

// Audio sizes use 2352 bytes per sector: track 1's 20000 sectors give 44.86 MB and 04:26.50, and
// its start of 0 shows as 00:02.00. Data track 3's 100000 sectors at 2048 bytes give 195.31 MB.
TEST_F(DiscRowsTest, TrackRowsWithItemDataAndImages) {
  DiscBuilder mixed = MixedCdrw();
  std::strcpy(mixed.disc->tracks[1].isrc, "DEABC2400001");
  std::strcpy(mixed.disc->tracks[1].title, "First");
  std::strcpy(mixed.disc->tracks[1].arranger, "Someone");
  const auto audio = BuildTrackRows(*mixed, 1, {true, true});
  ASSERT_EQ(audio.size(), 2u);
  EXPECT_EQ(audio[0].itemData, 201);
  EXPECT_EQ(audio[0].image, kImageAudioTrack);
  const std::vector<std::string> first = {
      "01",    "00:02.00", "04:26.50", "44.86 MB", "Audio",  "DEABC2400001",
      "First", "",         "",         "",         "Someone"};
  EXPECT_EQ(audio[0].cells, first);

  const auto data = BuildTrackRows(*mixed, 2, {});
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(data[0].itemData, 103);
  EXPECT_EQ(data[0].image, kImageDataTrack);
  // A packet size of 0 adds "VPW" to the mode name, while the default of −1 gives the plain "Mode
  // 2".
  EXPECT_EQ(data[0].cells[4], "Mode 1 - VPW");
  EXPECT_EQ(data[0].cells[3], "195.31 MB");
  EXPECT_EQ(data[1].itemData, 304);
  EXPECT_EQ(data[1].cells[4], "Mode 2");
  EXPECT_EQ(data[1].cells.size(), 5u) << "no ISRC or CD-Text cells when switched off";
  EXPECT_EQ(TrackOfItemData(data[1].itemData), 4);

  EXPECT_TRUE(BuildTrackRows(*mixed, 3, {}).empty()) << "unfinished session";

  // On a Blu-ray the start and size are sector counts, and the options add no ISRC or CD-Text
  // cells; track mode 0 reads "Mode 1".
  const auto bd = BuildTrackRows(*BluRay(), 1, {true, true});
  ASSERT_EQ(bd.size(), 1u);
  EXPECT_EQ(bd[0].cells, (std::vector<std::string>{"01", "0", "1000000", "1953.12 MB", "Mode 1"}))
      << "not a CD: sectors, no ISRC or CD-Text";

  // Damaged's session 49 runs from track 90 to 255, and the rows stop at track 99, giving tracks
  // 90 to 99.
  EXPECT_EQ(BuildTrackRows(*Damaged(), 49, {}).size(), 10u) << "tracks clamped to 99";
}

TEST_F(DiscRowsTest, ColumnsPerMode) {
  auto texts = [](const std::vector<ListColumn>& cols) {
    std::vector<std::string> out;
    for (const auto& c : cols)
      out.push_back(c.text + "/" + std::to_string(c.width));
    return out;
  };
  using V = std::vector<std::string>;
  // The property list's first column has no caption and a width of 0; in the message mode a single
  // column of width 200 is left.
  EXPECT_EQ(texts(ListColumns(ListMode::Properties, true, {})),
            (V{"/0", "Disc Information/180", "Value/200"}));
  EXPECT_EQ(texts(ListColumns(ListMode::Sessions, false, {})),
            (V{"Session/120", "Number of tracks/120", "Start/120"}));
  // Without a CD, the options add no columns; on a CD with both options on there are 11.
  EXPECT_EQ(texts(ListColumns(ListMode::Tracks, false, {true, true})),
            (V{"Track/60", "Start/70", "Size/70", "Size MB/70", "Type/90"}));
  const V cd = texts(ListColumns(ListMode::Tracks, true, {true, true}));
  ASSERT_EQ(cd.size(), 11u);
  EXPECT_EQ(cd[2], "Time/70");
  EXPECT_EQ(cd[5], "ISRC Code/100");
  EXPECT_EQ(cd[10], "Arranger/150");
  EXPECT_EQ(texts(ListColumns(ListMode::Message, true, {})), (V{"Disc Information/200"}));
}

TEST(DiscCopyNames, ExtensionByMode) {
  const struct {
    int track, mode;
    const char* name;
  } cases[] = {{1, 0, "/t/KelnTrack01.iso"},
               {2, 1, "/t/KelnTrack02.rba"},
               {12, 2, "/t/KelnTrack12.cdi"},
               {3, 3, "/t/KelnTrack03.iso"},
               {4, 9, "/t/KelnTrack04.rba"}};
  // Modes 0 and 3 give .iso, 1 and 9 give .rba and 2 gives .cdi; the track number is padded to two
  // digits.
  for (const auto& c : cases)
    EXPECT_EQ(CopyTrackFileName("/t/KelnTrack", c.track, c.mode), c.name);
}

TEST(DiscButtons, EraseAndAppend) {
  // Erase needs an erasable medium with something on it, so a blank disc with the erasable flag
  // still cannot be erased.
  EXPECT_TRUE(CanErase(*MixedCdrw()));
  EXPECT_FALSE(CanErase(*BlankCdr())) << "not erasable";
  DiscBuilder blankRw = BlankCdr();
  blankRw.disc->mediaFlags = blankRw.disc->mediaFlags | TK_MEDIA_LO_ERASABLE;
  EXPECT_FALSE(CanErase(*blankRw)) << "nothing written";
  EXPECT_TRUE(IsAppendable(*MixedCdrw()));
  EXPECT_FALSE(IsAppendable(*ClosedAudioCd()));
}

// The view uses its own 13-row table: a closed disc's first writable address reads "Disc is
// mastered" instead of "Not available", and the catalog code row is there for every medium.
TEST_F(DiscRowsTest, ViewPropertiesUseAll13RowsOfAClosedDisc) {
  const Rows rows = Filled(BuildViewPropertyRows(*ClosedAudioCd()), kViewPropertyRows);
  ASSERT_EQ(rows.size(), 13u) << "the view's table, not the dialog's";
  EXPECT_EQ(rows[4], (std::pair<std::string, std::string>{"Free Sectors", "- -"}));
  EXPECT_EQ(rows[11],
            (std::pair<std::string, std::string>{"First writable address", "Disc is mastered"}));
  EXPECT_EQ(rows[12].first, "Lead-out address");
  const std::vector<PropertyRow> dvd = BuildViewPropertyRows(*DvdSingleLayer());
  EXPECT_EQ(dvd[10].label, "Media Catalog Code (UPCEAN)") << "for every medium";
  EXPECT_EQ(BuildViewPropertyRows(*BluRay())[4].value, "11219392") << "a Blu-ray has no lead-in";
}

// A Blu-ray or DVD disc has no CD lead-in and no playing time: its size is
// what its tracks hold, and its addresses and lengths are sectors in the
// dialog's and the view's lists alike.
TEST_F(DiscRowsTest, ABluRaysSizeIsWhatItsTracksHoldWithoutPlayingTimes) {
  DiscBuilder disc = SmallClosedBluRay();
  const TKDiscInfoEx_t& bd = *disc;
  // 14928 sectors · 2048 bytes is 29.16 MB, padded to four integer digits in both property tables;
  // the size is given in sectors rather than as a time.
  EXPECT_EQ(BuildPropertyRows(bd, {})[1].value, "0029.16 MB   14928 sectors");
  EXPECT_EQ(BuildViewPropertyRows(bd)[1].value, "0029.16 MB   14928 sectors");
  const std::vector<TrackRow> tracks = BuildTrackRows(bd, 1, {});
  ASSERT_EQ(tracks.size(), 1u);
  EXPECT_EQ(tracks[0].cells[3], "29.16 MB");
  EXPECT_EQ(BuildSessionRows(bd), (std::vector<std::vector<std::string>>{{"01", " 1", "0"}}))
      << "a session starts at a sector, not at a time";
  const std::vector<TrackRow> view = BuildViewTrackRows(bd, 1, {});
  ASSERT_EQ(view.size(), 1u);
  // In the view's track rows, cell 3 is the track time and stays empty off CD, while cell 4 holds
  // the start sector.
  EXPECT_EQ(view[0].cells[3], "") << "no track time";
  EXPECT_EQ(view[0].cells[4], "0") << "the start sector";
}

TEST_F(DiscRowsTest, ViewTrackRowsWithTitlesOrPlaceholders) {
  DiscBuilder mixed = MixedCdrw();
  // With no titles found the cells get placeholders, and the album id appears in decimal after
  // AlbumID_. Track 3's cells show its 100000-sector length as 22:13.25 and its start 60000 + 150
  // as 13:22.00.
  const auto unknown = BuildViewTrackRows(*mixed, 2, DiscTitles{false, {}, {}, {}, 0x0a0b0c0du});
  ASSERT_EQ(unknown.size(), 2u);
  EXPECT_EQ(unknown[0].cells,
            (std::vector<std::string>{"03", "Mode 1", "195.31 MB", "22:13.25", "13:22.00",
                                      "Unknown Title", "Unknown Artist", "AlbumID_168496141"}));
  EXPECT_EQ(unknown[1].itemData, 304);
  EXPECT_FALSE(IsAudioItem(unknown[1].itemData));

  const DiscTitles found{true, {"One", "Two"}, "Band", "First", 7};
  const auto audio = BuildViewTrackRows(*mixed, 1, found);
  ASSERT_EQ(audio.size(), 2u);
  EXPECT_TRUE(IsAudioItem(audio[1].itemData));
  EXPECT_EQ(audio[1].cells[kColTitle], "Two");
  EXPECT_EQ(audio[1].cells[kColArtist], "Band");
  EXPECT_EQ(audio[1].cells[kColAlbum], "First");
  EXPECT_EQ(audio[1].cells[kColType], "Audio");
  // Titles are picked by track number, so track 3 gets an empty title from a list of two.
  EXPECT_EQ(BuildViewTrackRows(*mixed, 2, found)[0].cells[kColTitle], "")
      << "an entry without this track's title";
}

TEST(DiscViewRules, LookupEditsAndDroppedNames) {
  DiscBuilder xa;
  xa.Media(TK_MEDIA_LO_CD, 4).Session(0, 1, 1).Track(1, 0, 100, 0);
  // A disc of kind 4 with one session and one track does not get a lookup; a second track does,
  // and false as the second argument prevents it.
  EXPECT_FALSE(LookupApplies(*xa, true)) << "XA disc, one session, one track";
  xa.Track(2, 100, 100, 1);
  EXPECT_TRUE(LookupApplies(*xa, true)) << "two tracks in one session";
  EXPECT_FALSE(LookupApplies(*xa, false));
  EXPECT_TRUE(LookupApplies(*ClosedAudioCd(), true));

  // The text is cut to at most 79 bytes, and never inside a UTF-8 sequence: 78 x's plus the
  // two-byte é make 80 bytes, and cutting at 79 would split the é, so 78 bytes remain.
  EXPECT_EQ(EditedCellText(std::string(100, 'x')), std::string(79, 'x'));
  EXPECT_EQ(EditedCellText(std::string(78, 'x') + "\xc3\xa9"), std::string(78, 'x'))
      << "never half a character";
  EXPECT_EQ(EditedCellText("short"), "short");

  // The name is built as artist - album - two-digit track - title.wav. '/', ':' and '?' become
  // '_', ".." becomes "_", newlines are dropped, and the whole name is capped at 255 characters.
  EXPECT_EQ(DroppedTrackFileName("AC/DC", "Back: In", 2, "Who?"),
            "AC_DC - Back_ In - 02 - Who_.wav");
  EXPECT_EQ(DroppedTrackFileName("..", "a\nb", 1, "t"), "_ - ab - 01 - t.wav");
  EXPECT_EQ(DroppedTrackFileName(std::string(300, 'a'), "b", 1, "c").size(), 255u);
}

}  // namespace
}  // namespace discops::test
