// The docking layout in the settings file: saved and restored, and ignored
// as a whole when it names a bar the frame does not have.
#include <gtest/gtest.h>
#include <kelnui/barstate.h>
#include <kelnui/controlbar.h>
#include <kelnui/mdiframewnd.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>

#include <memory>
#include <set>

using ui::SavedBarEntry;

// The frame has bars 59424, 59425 and 0xE81E. The 0 in the second row is not taken as a missing
// bar, although has(0) is false. For 0x1E81F, a floating entry's own id is not looked up, even
// though 0xE81F is absent.
TEST(BarState, FitsOnlyWhenEveryNamedBarExists) {
  const std::set<int> bars = {59424, 59425, 0xE81E};
  auto has = [&](int id) { return bars.count(id) > 0; };
  struct Row {
    const char* name;
    std::vector<SavedBarEntry> entries;
    bool fits;
  } rows[] = {
      {"no entries", {}, true},
      {"every id exists", {{0xE81E, false, {59424, 0, 59425}}, {59424, false, {}}}, true},
      {"a listed bar is missing", {{0xE81E, false, {59424, 59426}}}, false},
      {"ids above 0xFFFF are taken modulo 0x10000", {{0xE81E, false, {0x10000 + 59425}}}, true},
      {"a docked entry naming a missing bar", {{59426, false, {}}}, false},
      {"a floating entry may have an id of its own", {{0x1E81F, true, {59424}}}, true},
  };
  // SCOPED_TRACE puts each row's name into its failure messages.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ui::SavedBarStateFits(r.entries, has), r.fits);
  }
}

namespace {

// A frame with the given bars, docked at the bottom and shown.
struct BarFrame {
  // Each bar is 200x100, has the given id, can dock anywhere and starts docked at the bottom and
  // shown. A test therefore sees each bar at the bottom and visible unless it moves it.
  explicit BarFrame(std::vector<int> ids) {
    EXPECT_TRUE(frame.LoadFrame("Bars"));
    for (int id : ids) {
      auto bar = std::make_unique<ui::SizingControlBar>();
      EXPECT_TRUE(bar->Create("Bar " + std::to_string(id), &frame, QSize(200, 100), id));
      bar->EnableDocking(ui::CBRS_ALIGN_ANY);
      frame.DockControlBar(bar.get(), ui::AFX_IDW_DOCKBAR_BOTTOM);
      frame.ShowControlBar(bar.get(), true);
      // The frame keeps a pointer to the bar, while `bars` owns it; erasing an entry destroys that
      // bar.
      bars.push_back(std::move(bar));
    }
  }
  ui::SizingControlBar* bar(int id) { return frame.GetControlBar(id); }
  ui::MDIFrameWnd frame;
  std::vector<std::unique_ptr<ui::SizingControlBar>> bars;
};

}  // namespace

// `before` is destroyed and the profile reloaded before `after` is built, so the restored layout
// can only come from the file on disk. The section name holds spaces, dots and slashes.
TEST(BarState, SavedLayoutComesBack) {
  ui::testing::ScopedServices services;
  keln::win::ProfileFile profile(keln::test::freshFolder("bars") / "KELN.INI");
  const std::string name = "/home/u/.config/KELN Studio 8.01/KELN.INI";
  {
    BarFrame before({59424, 59425, 59426});
    // Bar 59424 is moved left and hidden, so both its dock side and its visibility differ from
    // what a new BarFrame gives.
    before.frame.DockControlBar(before.bar(59424), ui::AFX_IDW_DOCKBAR_LEFT);
    before.frame.ShowControlBar(before.bar(59424), false);
    ASSERT_TRUE(ui::SaveBarState(before.frame, profile, name));
  }
  ASSERT_TRUE(profile.load());
  BarFrame after({59424, 59425, 59426});
  ASSERT_TRUE(ui::LoadBarState(after.frame, profile, name));
  EXPECT_EQ(after.frame.DockBarOf(after.bar(59424)), ui::AFX_IDW_DOCKBAR_LEFT);
  EXPECT_FALSE(after.bar(59424)->IsVisible());
  // Bar 59425 was left as built, so it must come back at the bottom and visible.
  EXPECT_EQ(after.frame.DockBarOf(after.bar(59425)), ui::AFX_IDW_DOCKBAR_BOTTOM);
  EXPECT_TRUE(after.bar(59425)->IsVisible());
}

TEST(BarState, LayoutNamingAMissingBarIsIgnoredAsAWhole) {
  ui::testing::ScopedServices services;
  keln::win::ProfileFile profile(keln::test::freshFolder("bars") / "KELN.INI");
  {
    BarFrame before({59424, 59425, 59426});
    before.frame.DockControlBar(before.bar(59425), ui::AFX_IDW_DOCKBAR_LEFT);
    before.frame.ShowControlBar(before.bar(59425), false);
    ASSERT_TRUE(ui::SaveBarState(before.frame, profile, "p"));
  }
  // The saved layout names 59424, which this frame lacks. None of it is applied: 59425, saved as
  // left and hidden, stays at the bottom and shown.
  BarFrame after({59425, 59426});  // the jukebox bar does not exist
  EXPECT_FALSE(ui::LoadBarState(after.frame, profile, "p"));
  EXPECT_EQ(after.frame.DockBarOf(after.bar(59425)), ui::AFX_IDW_DOCKBAR_BOTTOM);
  EXPECT_TRUE(after.bar(59425)->IsVisible());
}

TEST(BarState, NothingSavedRestoresNothing) {
  ui::testing::ScopedServices services;
  keln::win::ProfileFile profile(keln::test::freshFolder("bars") / "KELN.INI");
  // A fresh folder holds no saved layout, so loading reports false.
  BarFrame frame({59425});
  EXPECT_FALSE(ui::LoadBarState(frame.frame, profile, "p"));
}

// A bar object destroyed before its frame must not stay listed: saving the
// layout would read the freed bar.
TEST(BarState, ABarThatIsGoneIsNoLongerTheFrames) {
  ui::testing::ScopedServices services;
  keln::win::ProfileFile profile(keln::test::freshFolder("bars") / "KELN.INI");
  BarFrame f({59424, 59425});
  // Erasing the first owner destroys bar 59424. The frame must drop it from ControlBars before
  // SaveBarState walks the list.
  f.bars.erase(f.bars.begin());  // 59424 goes
  EXPECT_EQ(f.bar(59424), nullptr);
  ASSERT_EQ(f.frame.ControlBars().size(), 1u);
  EXPECT_EQ(f.frame.ControlBars()[0], f.bar(59425));
  EXPECT_TRUE(ui::SaveBarState(f.frame, profile, "p"));
}
