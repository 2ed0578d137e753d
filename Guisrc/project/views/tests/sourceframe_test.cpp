// The track view and the source frame offscreen: the track view's panes are
// made, updated and linked once and its splitter's border lies outside the
// view; the frame shows one of its two views with the pane id, and
// switching to the track view builds its tree every time and changes
// nothing else when it already shows.
#include <controls/shell/shellfilelist.h>
#include <controls/shell/shellfoldertree.h>
#include <gtest/gtest.h>
#include <kelnui/testing/scriptedui.h>

#include <QTemporaryDir>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <project/views/explorerview.h>
#include <project/views/formviewexplorerlist.h>
#include <project/views/formviewexplorertree.h>
#include <project/views/sourceframewnd.h>
#include <project/views/trackview.h>

namespace project::test {
namespace {

// Disc-information panes that say what was done to them.
struct PaneLog {
  // Each pane callback is recorded in call order so tests can compare the exact sequence.
  std::vector<std::string> events;
  DiscInfoPanes Panes() {
    DiscInfoPanes p;
    p.makeTree = [this] {
      events.push_back("make tree");
      return std::make_unique<ui::View>();
    };
    p.makeList = [this] {
      events.push_back("make list");
      return std::make_unique<ui::View>();
    };
    // The link entry notes which panes had already had their initial update. "link tree list"
    // means both had it before they were linked.
    p.link = [this](ui::View& tree, ui::View& list) {
      events.push_back(std::string("link") + (tree.HadInitialUpdate() ? " tree" : "") +
                       (list.HadInitialUpdate() ? " list" : ""));
    };
    p.buildTree = [this](ui::View&) { events.push_back("build"); };
    return p;
  }
};

class SourceFrameTest : public testing::Test {
 protected:
  // The host is sized and shown before each test so child views get a visible, sized parent.
  void SetUp() override {
    host.resize(600, 400);
    host.show();
  }
  ui::testing::ScopedServices services;
  QWidget host;
  PaneLog log;
};

TEST_F(SourceFrameTest, TrackViewLinksItsPanesAndKeepsItsSplitterBorderOutside) {
  CTrackView view(log.Panes());
  ASSERT_TRUE(view.Create(&host, {}));
  view.GetSafeHwnd()->show();
  ASSERT_TRUE(view.OnCreate({}));
  // Creation must make the tree, then the list, then link them exactly once, with both panes
  // already updated.
  EXPECT_EQ(log.events, (std::vector<std::string>{"make tree", "make list", "link tree list"}));
  EXPECT_TRUE(view.TreePane() && view.ListPane());

  view.GetSafeHwnd()->resize(300, 200);
  // A 300 by 200 view puts its splitter at -2,-2 with size 304 by 204. That places the splitter's
  // 2-pixel border outside the view on every side.
  EXPECT_EQ(view.Splitter().widget()->geometry(), QRect(-2, -2, 304, 204));
  view.BuildTree();
  EXPECT_EQ(log.events.back(), "build");
}

TEST_F(SourceFrameTest, SwitchingShowsOneViewWithThePaneIdAndAlwaysBuildsTheTree) {
  CSourceFrameWnd frame(nullptr, log.Panes());
  ASSERT_TRUE(frame.Create(&host, {}));
  frame.GetSafeHwnd()->resize(500, 300);
  frame.GetSafeHwnd()->show();
  // This returns the shown view index, the explorer's and tracks' control ids, and whether each is
  // visible. In every state checked here, the shown view carries AFX_IDW_PANE_FIRST and the hidden
  // one carries 1.
  auto shown = [&] {
    return std::vector<int>{frame.GetShownView(), frame.Explorer()->GetDlgCtrlID(),
                            frame.Tracks()->GetDlgCtrlID(),
                            frame.Explorer()->GetSafeHwnd()->isVisible() ? 1 : 0,
                            frame.Tracks()->GetSafeHwnd()->isVisible() ? 1 : 0};
  };
  EXPECT_EQ(shown(), (std::vector<int>{0, ui::AFX_IDW_PANE_FIRST, 1, 1, 0}));
  EXPECT_EQ(frame.GetActiveView(), frame.Explorer());
  // The log is cleared so later checks count only builds caused by switching.
  log.events.clear();

  frame.SwitchView(CSourceFrameWnd::kTrackView);
  const std::vector<int> trackShown{1, 0, ui::AFX_IDW_PANE_FIRST, 0, 1};
  EXPECT_EQ(shown(), trackShown);
  EXPECT_EQ(frame.GetActiveView(), frame.Tracks());
  EXPECT_EQ(frame.Tracks()->GetSafeHwnd()->size(), frame.GetSafeHwnd()->size())
      << "the shown view fills the frame";
  // Switching again to the view already shown leaves the state as it is but still builds the tree,
  // which gives two build events.
  frame.SwitchView(CSourceFrameWnd::kTrackView);
  EXPECT_EQ(shown(), trackShown);
  EXPECT_EQ(log.events, (std::vector<std::string>{"build", "build"}));

  // An index that names neither view is ignored.
  frame.SwitchView(7);
  EXPECT_EQ(shown(), trackShown);
  frame.SwitchView(CSourceFrameWnd::kExplorerView);
  EXPECT_EQ(shown(), (std::vector<int>{0, ui::AFX_IDW_PANE_FIRST, 1, 1, 0}));
  // Switching back to the explorer builds nothing, so the count stays at two.
  EXPECT_EQ(log.events.size(), 2u);
}

TEST_F(SourceFrameTest, TheExplorerViewsTreeDrivesItsList) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  // The shell tree selects real paths, so a real folder is made inside a temporary directory.
  // Selecting it must point the list at that same folder.
  const std::filesystem::path folder = std::filesystem::path(tmp.path().toStdString()) / "inner";
  std::filesystem::create_directories(folder);
  CExplorerView view;
  ASSERT_TRUE(view.Create(&host, {}));
  view.GetSafeHwnd()->show();
  ASSERT_TRUE(view.OnCreate({}));
  ASSERT_TRUE(view.Tree()->Folders()->SelectPath(folder.string()));
  EXPECT_EQ(view.List()->Files()->GetFolder(), folder.string());
}

}  // namespace
}  // namespace project::test
