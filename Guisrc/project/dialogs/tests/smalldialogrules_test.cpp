// The external-image rows and enable matrix, the layer-break check, the
// pause range and the ISRC text.
#include <gtest/gtest.h>

#include <app/common/apptexts.h>
#include <project/dialogs/extvolrules.h>
#include <project/dialogs/smalldialogrules.h>
#include <project/model/externalimage.h>

namespace project::test {
namespace {

// Rows 0 to 5 stand for 2048, 2336, 2340 and 2352 plain, 2352 with ECC/EDC, and 2352 scrambled.
// The size 2353 selects the scrambled row, and 4096 matches no row, giving -1.
TEST(ExtVolRules, SectorSizeRows) {
  EXPECT_EQ(SectorSizeRowFor(2048), 0);
  EXPECT_EQ(SectorSizeRowFor(2352), 3);
  EXPECT_EQ(SectorSizeRowFor(2353), kSectorRowScrambled);
  EXPECT_EQ(SectorSizeRowFor(4096), -1);
  struct Case {
    int row;
    int32_t size, ecc, scrambled;
  } cases[] = {{0, 2048, 0, 0}, {1, 2336, 0, 0}, {2, 2340, 0, 0},
               {3, 2352, 0, 0}, {4, 2352, 1, 0}, {5, 2352, 0, 1}};
  for (const Case& c : cases) {
    const SectorChoice s = SectorChoiceOfRow(c.row);
    EXPECT_EQ(s.sectorSize, c.size) << c.row;
    EXPECT_EQ(s.eccEdc, c.ecc) << c.row;
    EXPECT_EQ(s.scrambled, c.scrambled) << c.row;
  }
}

// The three numbers after the medium drive the BD, HD DVD and DVD break enables, in that order. A
// value of 0 leaves that break disabled, while 1 or 2 enables it. The medium NONE disables every
// group whatever the numbers are.
TEST(ExtVolRules, EnableMatrix) {
  const ExtVolEnables none = ExtVolEnableMatrix(EXT_MEDIUM_NONE, 1, 1, 1);
  EXPECT_FALSE(none.cd || none.dvdLayers || none.bdLayers || none.hddvdLayers);
  EXPECT_FALSE(ExtVolEnableMatrix(EXT_MEDIUM_DVD, -1, -1, 0).dvdBreak);
  EXPECT_TRUE(ExtVolEnableMatrix(EXT_MEDIUM_DVD, -1, -1, 1).dvdBreak);
  EXPECT_TRUE(ExtVolEnableMatrix(EXT_MEDIUM_DVD, -1, -1, 2).dvdBreak);
  EXPECT_TRUE(ExtVolEnableMatrix(EXT_MEDIUM_DVD, -1, -1, 0).dvdLayers);
  EXPECT_FALSE(ExtVolEnableMatrix(EXT_MEDIUM_DVD, -1, -1, 0).cd);
  EXPECT_TRUE(ExtVolEnableMatrix(EXT_MEDIUM_BD, 1, -1, -1).bdBreak);
  EXPECT_FALSE(ExtVolEnableMatrix(EXT_MEDIUM_HDDVD, -1, 0, -1).hddvdBreak);
  EXPECT_TRUE(ExtVolEnableMatrix(EXT_MEDIUM_CD, 1, 1, 1).cd);
}

// A value is checked against the range first and the multiple second. So 0 reports OutOfRange, not
// Ok, and minimum minus 16 is out of range even though it is a multiple.
TEST(LayerBreak, RangeAndMultiple) {
  struct Case {
    uint32_t value;
    LayerBreakCheck result;
  } cases[] = {
      {kDvd9BreakMinimum, LayerBreakCheck::Ok},
      {kDvd9BreakMaximum, LayerBreakCheck::Ok},
      {kDvd9BreakMinimum - 16, LayerBreakCheck::OutOfRange},
      {kDvd9BreakMaximum + 16, LayerBreakCheck::OutOfRange},
      {kDvd9BreakMinimum + 8, LayerBreakCheck::NotMultiple},
      {0, LayerBreakCheck::OutOfRange},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckLayerBreak(c.value, kDvd9BreakMultiple, kDvd9BreakMinimum, kDvd9BreakMaximum),
              c.result)
        << c.value;
  // A multiple of 0 skips the divisibility test, so 7 passes inside 0 to 10.
  EXPECT_EQ(CheckLayerBreak(7, 0, 0, 10), LayerBreakCheck::Ok);  // no multiple to divide by
  EXPECT_EQ(LayerBreakMessage("DVD-9 layer break", 16, 160000, 2086912),
            "DVD-9 layer break, the value must be a multiple of 16 sectors.\nmin value: 160000, "
            "max value: 2086912");
}

// ClampPause takes the value, the minimum and the maximum. The seconds text uses 75 frames per
// second, rounded to two places: 1 frame is 0.0133, shown as "0.01"; 2 frames is 0.0267, shown as
// "0.03"; 150 frames is "2.00".
TEST(PauseRules, ClampAndSeconds) {
  EXPECT_EQ(ClampPause(300, 150, 225), 225u);
  EXPECT_EQ(ClampPause(2, 150, 225), 150u);
  EXPECT_EQ(ClampPause(9999, 0, 4500), 4500u);
  EXPECT_EQ(ClampPause(0, 0, 4500), 0u);
  EXPECT_EQ(FramesSecondsText(1), "0.01");
  EXPECT_EQ(FramesSecondsText(2), "0.03");
  EXPECT_EQ(FramesSecondsText(150), "2.00");
  EXPECT_EQ(FramesSecondsText(4500), "60.00");
}

// An empty code is accepted. Thirteen characters, bytes outside ASCII and an embedded NUL are
// refused. FillNumber fills only the %d and leaves %s and %n as written.
TEST(IsrcRules, TwelvePrintableAsciiCharacters) {
  EXPECT_TRUE(IsIsrcText(""));
  EXPECT_TRUE(IsIsrcText("USRC17607839"));
  EXPECT_FALSE(IsIsrcText("USRC176078390"));
  EXPECT_FALSE(IsIsrcText("US\xc3\xa9"));
  EXPECT_FALSE(IsIsrcText(std::string("US\0X", 4)));
  EXPECT_EQ(app::FillNumber("&ISRC of track %d: %s %n", 3), "&ISRC of track 3: %s %n");
}

}  // namespace
}  // namespace project::test
