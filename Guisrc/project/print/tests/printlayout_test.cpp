#include <project/print/printlayout.h>

#include <gtest/gtest.h>

#include <string>

namespace project {
namespace {

TEST(PrintLayoutTest, InsertsHaveTheCaseSizesAndTheirOutlineStartsOneUnitIn) {
  EXPECT_EQ(LayoutSize(PrintLayout::Booklet), (LayoutRect{0, 0, 1200, 1200}));
  EXPECT_EQ(LayoutSize(PrintLayout::Inlay), (LayoutRect{0, 0, 1510, 1180}));
  EXPECT_EQ(LayoutOutline(PrintLayout::Booklet), (LayoutRect{1, 1, 1200, 1200}));
  EXPECT_EQ(LayoutOutline(PrintLayout::Inlay), (LayoutRect{1, 1, 1510, 1180}));
  EXPECT_EQ(BookletArtistBox(), (LayoutRect{100, 300, 1100, 500}));
  EXPECT_EQ(BookletAlbumBox(), (LayoutRect{100, 500, 1100, 1100}));
}

TEST(PrintLayoutTest, TrackTextKeepsItsOwnSizeClearAboveAndBelow) {
  EXPECT_EQ(InlayTrackBox(50), (LayoutRect{105, 50, 1405, 1130}));
  EXPECT_EQ(InlayTrackBox(99), (LayoutRect{105, 99, 1405, 1081}));
  EXPECT_EQ(InlayTrackBox(0), (LayoutRect{105, 0, 1405, 1180}));
}

TEST(PrintLayoutTest, SpineTextJoinsArtistAndAlbum) {
  const struct {
    const char* name;
    const char* artist;
    const char* album;
    const char* spine;
  } cases[] = {
      {"both", "Artist", "Album", "Artist  -  Album"}, {"no artist", "", "Album", "Album"},
      {"no album", "Artist", "", "Artist  -  "},       {"neither", "", "", ""},
      {"blank artist counts", " ", "B", "   -  B"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SpineText(c.artist, c.album), c.spine) << c.name;
}

// The right spine reads downwards from near the top, the left one upwards
// from near the bottom; both bands are centred on their spine whatever the
// size (h/2 rounded towards zero), so a turn the wrong way shows here.
TEST(PrintLayoutTest, SpineTextsStandInTheirSpines) {
  const struct {
    int size;
    SpinePlacement right, left;
  } cases[] = {
      {50, {1447, 50, true}, {14, 1130, false}},
      {51, {1447, 50, true}, {14, 1130, false}},
      {20, {1462, 50, true}, {29, 1130, false}},
      {0, {1472, 50, true}, {39, 1130, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(RightSpinePlacement(c.size), c.right);
    EXPECT_EQ(LeftSpinePlacement(c.size), c.left);
    // The bands lie between the spine lines and the edges.
    EXPECT_GE(c.right.bandLeft, kInlayRightSpineX);
    EXPECT_LE(c.right.bandLeft + c.size, LayoutSize(PrintLayout::Inlay).right);
    EXPECT_GE(c.left.bandLeft, 0);
    EXPECT_LE(c.left.bandLeft + c.size, kInlayLeftSpineX);
  }
}

TEST(PrintLayoutTest, SizeEditsAreClampedBelowTheirLimits) {
  const struct {
    const char* name;
    const char* typed;
    unsigned limit;
    ClampedSize result;
  } cases[] = {
      {"artist 250", "250", kArtistSizeLimit, {199, true}},
      {"artist 199", "199", kArtistSizeLimit, {199, false}},
      {"artist 200", "200", kArtistSizeLimit, {199, true}},
      {"album 75", "75", kAlbumSizeLimit, {75, false}},
      {"spine 60", "60", kSpineSizeLimit, {50, true}},
      {"spine 50", "50", kSpineSizeLimit, {50, false}},
      {"track 100", "100", kTrackSizeLimit, {99, true}},
      {"negative is huge unsigned", "-3", kArtistSizeLimit, {199, true}},
      {"minus zero", "-0", kTrackSizeLimit, {0, false}},
      {"empty", "", kTrackSizeLimit, {0, false}},
      {"not a number", "abc", kTrackSizeLimit, {0, false}},
      {"digits then letters", "12mm", kTrackSizeLimit, {12, false}},
      {"very long", "99999999999999999999", kSpineSizeLimit, {50, true}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClampTextSize(c.typed, c.limit), c.result) << c.name;
}

// Values that would split the file's line or its fields ("###", line
// breaks) come back as they were; ordinary text is stored as typed.
TEST(PrintLayoutTest, AlbumInfoValuesSurviveTheFileIntact) {
  const struct {
    const char* name;
    std::string value;
    std::string stored;
  } cases[] = {
      {"plain", "Abbey Road", "Abbey Road"},
      {"separator", "A###B", "A%23%23%23B"},
      {"line breaks", "one\r\ntwo\nthree", "one%0D%0Atwo%0Athree"},
      {"percent", "100% pure", "100%25 pure"},
      {"a stored code typed literally", "%23", "%2523"},
      {"utf-8", "Bj\xC3\xB6rk", "Bj\xC3\xB6rk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string stored = EncodeAlbumInfoValue(c.value);
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(stored.find('#'), std::string::npos);
    EXPECT_EQ(stored.find('\n'), std::string::npos);
    EXPECT_EQ(DecodeAlbumInfoValue(stored), c.value);
  }
  // A "%" not followed by one of the codes reads as itself.
  EXPECT_EQ(DecodeAlbumInfoValue("50%"), "50%");
  EXPECT_EQ(DecodeAlbumInfoValue("%4"), "%4");
  EXPECT_EQ(DecodeAlbumInfoValue("%41"), "%41");
}

}  // namespace
}  // namespace project
