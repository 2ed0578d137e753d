#include <gtest/gtest.h>
#include <kelnui/dlgunits.h>

#include <QFontInfo>

namespace {

TEST(DialogUnits, MulDivRoundsToNearestAwayFromZero) {
  struct Row {
    int a, b, c, want;
  };
  const Row rows[] = {{10, 6, 4, 15}, {5, 6, 4, 8}, {3, 5, 8, 2}, {-5, 6, 4, -8}, {1, 1, 0, -1}};
  for (const auto& r : rows)
    EXPECT_EQ(ui::MulDiv(r.a, r.b, r.c), r.want) << r.a << "*" << r.b << "/" << r.c;
}

// The dialog font must be the installed Liberation Sans, or every layout
// measured in the tests would depend on the machine's fallback font.
TEST(DialogUnits, DialogFontIsLiberationSansAtElevenPixels) {
  QFont f = ui::DialogFont();
  EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(f.pixelSize(), 11);
  ui::BaseUnits b = ui::DialogBaseUnits(f);
  EXPECT_GE(b.cx, 5);
  EXPECT_LE(b.cx, 7);
  EXPECT_GE(b.cy, 12);
  EXPECT_LE(b.cy, 14);
}

TEST(DialogUnits, RectanglesScaleByQuarterWidthAndEighthHeight) {
  ui::BaseUnits b{6, 13};
  EXPECT_EQ(ui::DluToPixels(40, 8, 270, 20, b), QRect(60, 13, 405, 33));
}

}  // namespace
