// Files and folders dragged from another program (a real drag of a second
// process, moved by the display's pointer) onto a data project's file list
// and its tree, on a real X display (a private Xvfb).
#include <gtest/gtest.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>

#include <QMainWindow>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include <app/testing/programdrag.h>
#include <project/model/kelndoc.h>
#include <project/views/datachildframe.h>
#include <project/views/viewimagefilelist.h>
#include <project/views/viewimagetree.h>
#include <shell/frame/tests/mainframe_fixture.h>

namespace shell {
namespace {

namespace fs = std::filesystem;

class ProgramDropDisplayTest : public test::MainFrameTest {
 protected:
  void SetUp() override {
    keln_ = std::make_unique<CKelnGuiApp>(services());
    ASSERT_TRUE(keln_->InitInstance());
    ASSERT_TRUE(test::NewProject(*keln_, 12, "Dropped"));
    frame_ = keln_->MainFrame();
    child_ = dynamic_cast<project::CDataChildFrame*>(frame_->MDIGetActive());
    ASSERT_NE(child_, nullptr);
    doc_ = child_->FileList()->GetKelnDoc();
    ASSERT_NE(doc_, nullptr);
    QMainWindow* window = frame_->MainWindow();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  void TearDown() override {
    if (keln_)
      keln_->ExitInstance();
    keln_.reset();
  }

  std::string Source(const std::string& name) {
    const fs::path p = sources_ / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
    return p.string();
  }
  // The names in the project's current folder, as the engine lists them.
  std::vector<std::string> Entries() {
    std::vector<std::string> names;
    FileInfo_t info{};
    for (bool more = doc_->GetFirstFile(info); more; more = doc_->GetNextFile(info))
      names.push_back(info.FileName);
    std::sort(names.begin(), names.end());
    return names;
  }
  // The middle of a view's client area on the screen.
  static QPoint Middle(ui::View* view) {
    QWidget* w = view->GetSafeHwnd();
    return w->mapToGlobal(w->rect().center());
  }

  fs::path sources_ = keln::test::freshFolder("sources");
  std::unique_ptr<CKelnGuiApp> keln_;
  CMainFrame* frame_ = nullptr;
  project::CDataChildFrame* child_ = nullptr;
  project::CKelnDoc* doc_ = nullptr;
};

struct DropCase {
  const char* name;
  bool onTree;
  bool folder;
  const char* actions;
};

class ProgramDropCases : public ProgramDropDisplayTest,
                         public ::testing::WithParamInterface<DropCase> {};

TEST_P(ProgramDropCases, FilesAreAddedAsACopyOrTheDropIsRefused) {
  const DropCase& c = GetParam();
  const std::string path = c.folder ? (Source("Pics/p.jpg"), (sources_ / "Pics").string())
                                    : Source("one file #1 \xC3\xA9.txt");
  ui::View* target = c.onTree ? static_cast<ui::View*>(child_->Tree())
                              : static_cast<ui::View*>(child_->FileList());
  apptest::ProgramDrag drag;
  drag.paths = {path};
  drag.actions = c.actions;
  const apptest::ProgramDragResult result = apptest::DragFromAnotherProgram(drag, Middle(target));
  ASSERT_TRUE(result.dragged) << result.why;
  const std::vector<std::string> expected{c.folder ? "Pics" : "one file #1 \xC3\xA9.txt"};
  const bool copyOffered = std::string(c.actions).find("copy") != std::string::npos;
  if (copyOffered) {
    EXPECT_EQ(result.action, "copy") << "never a move: the source would delete its files";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Entries() == expected; }, 5000));
  } else {
    EXPECT_EQ(result.action, "ignore") << "a move alone is refused, so the source keeps its files";
    EXPECT_TRUE(Entries().empty());
  }
  EXPECT_TRUE(fs::exists(path));
  EXPECT_TRUE(ui.boxes.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    FromAnotherProgram, ProgramDropCases,
    ::testing::Values(DropCase{"FileOnListCopy", false, false, "copy"},
                      DropCase{"FolderOnListCopy", false, true, "copy"},
                      DropCase{"FileOnListMovePreferred", false, false, "move,copy"},
                      DropCase{"FolderOnListMoveOnly", false, true, "move"},
                      DropCase{"FileOnTreeCopy", true, false, "copy"},
                      DropCase{"FolderOnTreeCopy", true, true, "copy"},
                      DropCase{"FolderOnTreeMovePreferred", true, true, "move,copy"},
                      DropCase{"FileOnTreeMoveOnly", true, false, "move"}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// A source that offers its files only in the list a GNOME file manager
// gives (x-special/gnome-copied-files) has them added too.
TEST_F(ProgramDropDisplayTest, FilesOfferedAsAGnomeListAreAdded) {
  apptest::ProgramDrag drag;
  drag.paths = {Source("a.txt"), Source("b c.txt")};
  drag.offer = "gnome-copied-files";
  const apptest::ProgramDragResult result =
      apptest::DragFromAnotherProgram(drag, Middle(child_->FileList()));
  ASSERT_TRUE(result.dragged) << result.why;
  EXPECT_EQ(result.action, "copy");
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return Entries() == std::vector<std::string>{"a.txt", "b c.txt"};
      },
      5000));
}

// A track that is a physical image takes no files: the file list and the
// tree both refuse the drop, also after the track list (which takes files)
// was shown, and nobody is told of a failure.
TEST_F(ProgramDropDisplayTest, APhysicalImageTrackRefusesDropsOnTheListAndTheTree) {
  const fs::path image = sources_ / "track.iso";
  std::ofstream(image).close();
  fs::resize_file(image, 300 * 2048);
  ASSERT_TRUE(doc_->NewExternalTrack(image.string(), 1, 1, 2048, 0, 0, 300, true));
  project::CViewImageTree* tree = child_->Tree();
  ASSERT_TRUE(tree->SelectTrackNode(1));
  ASSERT_TRUE(tree->SelectParentNode());
  EXPECT_TRUE(tree->AcceptsFiles()) << "the track list beside it takes files";
  ASSERT_TRUE(tree->SelectTrackNode(2));
  ASSERT_FALSE(doc_->IsVirtualTrack());
  for (ui::View* target :
       {static_cast<ui::View*>(tree), static_cast<ui::View*>(child_->FileList())}) {
    apptest::ProgramDrag drag;
    drag.paths = {Source("refused.txt")};
    const apptest::ProgramDragResult result = apptest::DragFromAnotherProgram(drag, Middle(target));
    ASSERT_TRUE(result.dragged) << result.why;
    EXPECT_EQ(result.action, "ignore");
  }
  EXPECT_TRUE(ui.boxes.shown.empty());
  EXPECT_EQ(doc_->GetTrackCount(), 2);
}

}  // namespace
}  // namespace shell
