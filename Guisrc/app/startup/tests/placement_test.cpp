// The main window's first placement, and the stored width that the
// settings file keeps whatever the window became.
#include <app/startup/appsettings.h>
#include <app/startup/placement.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <app/testing/startup_fixture.h>

namespace app {

// Each row gives a stored width and flag, the screen, the expected placement, and the width the
// record must hold afterwards. The window's own size is always 600x400.
TEST(Placement, Table) {
  const WindowRect screen{0, 0, 1920, 1080};
  struct Row {
    const char* name;
    bool maximized;
    int32_t width;  // stored WinSizeWidth
    WindowRect screen;
    bool expectMaximized;
    WindowRect expected;
    int32_t recordWidth;
  } rows[] = {
      {"maximised wins over a width", true, 800, screen, true, {}, 800},
      {"300 is raised to 430 x 322, centred", false, 300, screen, false, {745, 379, 430, 322}, 430},
      {"800 gives 800 x 600", false, 800, screen, false, {560, 240, 800, 600}, 800},
      {"a negative width is raised too", false, -20, screen, false, {745, 379, 430, 322}, 430},
      {"no width keeps the window's own size", false, 0, screen, false, {660, 340, 600, 400}, 0},
      {"centred on a screen that does not start at 0",
       false,
       430,
       {100, 50, 1030, 422},
       false,
       {400, 100, 430, 322},
       430},
      {"larger than the screen stays on it", false, 3000, screen, false, {0, 0, 3000, 2250}, 3000},
      {"a width near the 32-bit limit does not overflow",
       false,
       2000000000,
       screen,
       false,
       {0, 0, 2000000000, 1500000000},
       2000000000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SGuiSettings s{};
    s.ShowMaximized = r.maximized;
    s.WinSizeWidth = r.width;
    // The settings record is passed by pointer, so a raised width shows up in s afterwards.
    MainWindowPlacement p = PlaceMainWindow(&s, r.screen, 600, 400);
    EXPECT_EQ(p.maximized, r.expectMaximized);
    if (!r.expectMaximized) {
      EXPECT_EQ(p.rect.x, r.expected.x);
      EXPECT_EQ(p.rect.y, r.expected.y);
      EXPECT_EQ(p.rect.width, r.expected.width);
      EXPECT_EQ(p.rect.height, r.expected.height);
    }
    // Zero stays zero; 300 and -20 become 430 in the record.
    EXPECT_EQ(s.WinSizeWidth, r.recordWidth);
  }
}

// A saved place comes back where its caption can still be reached;
// otherwise it is centred on the primary screen, no larger than it.
TEST(Placement, SavedPlaceStaysReachable) {
  // The primary screen comes first in every screen list, because a window is moved back onto the
  // first entry.
  const WindowRect primary{0, 0, 1280, 1024};
  const WindowRect right{1280, 0, 1920, 1080};
  const std::vector<WindowRect> two = {primary, right};
  const std::vector<WindowRect> one = {primary};
  struct Row {
    const char* name;
    WindowRect saved;
    std::vector<WindowRect> screens;
    std::optional<WindowRect> expected;
  } rows[] = {
      {"on the screen: as it was", {70, 90, 820, 610}, one, WindowRect{70, 90, 820, 610}},
      {"on the second screen", {1500, 100, 800, 600}, two, WindowRect{1500, 100, 800, 600}},
      {"the second screen gone", {1500, 100, 800, 600}, one, WindowRect{240, 212, 800, 600}},
      {"caption above the screen", {100, -10, 800, 600}, one, WindowRect{240, 212, 800, 600}},
      {"caption below the screen's last rows",
       {100, 1010, 800, 600},
       one,
       WindowRect{240, 212, 800, 600}},
      {"only the right edge on the screen",
       {-760, 100, 800, 600},
       one,
       WindowRect{240, 212, 800, 600}},
      {"a grip's width on the screen is enough",
       {-700, 100, 800, 600},
       one,
       WindowRect{-700, 100, 800, 600}},
      {"larger than the screen it is moved to",
       {5000, 5000, 3000, 2000},
       one,
       WindowRect{0, 0, 1280, 1024}},
      {"narrower than the least width", {10, 10, 200, 300}, one, WindowRect{10, 10, 430, 300}},
      {"no saved size", {10, 10, 0, 0}, one, std::nullopt},
      {"far coordinates do not overflow",
       {2147483000, 2147483000, 2147483000, 100},
       one,
       WindowRect{0, 462, 1280, 100}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::optional<WindowRect> got = RestoredWindowRect(r.saved, r.screens);
    ASSERT_EQ(got.has_value(), r.expected.has_value());
    if (!got)
      continue;
    EXPECT_EQ(got->x, r.expected->x);
    EXPECT_EQ(got->y, r.expected->y);
    EXPECT_EQ(got->width, r.expected->width);
    EXPECT_EQ(got->height, r.expected->height);
  }
}

// On a 1024x768 screen a stored 300 gives a 430x322 window, yet the saved file still holds
// WinSizeWidth=300.
TEST_F(StartupFixture, RaisedWidthNeverReachesTheSettingsFile) {
  writeUserSettings("[Generic]\nShowMaximized=FALSE\nWinSizeWidth=300\n");
  AppSettings settings;
  settings.load(program, folders());
  MainWindowPlacement p = PlaceMainWindow(&settings.record(), {0, 0, 1024, 768}, 0, 0);
  EXPECT_EQ(p.rect.width, 430);
  EXPECT_EQ(p.rect.height, 322);
  ASSERT_TRUE(settings.save());
  EXPECT_NE(readText(settings.location().file).find("WinSizeWidth=300"), std::string::npos);
}

}  // namespace app
