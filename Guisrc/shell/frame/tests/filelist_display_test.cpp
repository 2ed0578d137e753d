// A data project's file list in the main window on a real X display (a
// private Xvfb): drops from another program (onto the tree beside the list
// too), the rename keys, Delete in the name editor and the keyboard's
// context menu need an active window and the frame's own keys.
#include <gtest/gtest.h>
#include <kelnui/splitterwnd.h>
#include <kelnui/testing/scriptedui.h>
#include <resource/commands.h>
#include <testsupport/hermetic.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDrag>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include <app/testing/pointerdrag.h>
#include <app/testing/programdrag.h>
#include <app/testing/xdndsource.h>
#include <controls/shell/shellfilelist.h>
#include <project/model/kelndoc.h>
#include <project/views/datachildframe.h>
#include <project/views/formviewexplorerlist.h>
#include <project/views/viewimagefilelist.h>
#include <project/views/viewimagetree.h>
#include <shell/frame/tests/mainframe_fixture.h>

namespace shell {
namespace {

namespace fs = std::filesystem;

class FileListDisplayTest : public test::MainFrameTest {
 protected:
  void SetUp() override {
    keln_ = std::make_unique<CKelnGuiApp>(services());
    ASSERT_TRUE(keln_->InitInstance());
    ASSERT_TRUE(test::NewProject(*keln_, 12, "Shown"));
    frame_ = keln_->MainFrame();
    auto* child = dynamic_cast<project::CDataChildFrame*>(frame_->MDIGetActive());
    ASSERT_NE(child, nullptr);
    list_ = child->FileList();
    ASSERT_NE(list_, nullptr);
    doc_ = list_->GetKelnDoc();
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

  // The item view the list shows now, with the keyboard.
  QAbstractItemView* FocusedList() {
    for (auto* v : list_->GetSafeHwnd()->findChildren<QAbstractItemView*>()) {
      if (v->isVisible()) {
        v->setFocus();
        if (QTest::qWaitFor([v] { return v->hasFocus(); }))
          return v;
      }
    }
    return nullptr;
  }
  std::string Source(const std::string& name, const std::string& text = "x") {
    const fs::path p = sources_ / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
    return p.string();
  }
  // The names of the project folder's entries, as the engine lists them.
  std::vector<std::string> Entries() {
    std::vector<std::string> names;
    FileInfo_t info{};
    for (bool more = doc_->GetFirstFile(info); more; more = doc_->GetNextFile(info))
      names.push_back(info.FileName);
    std::sort(names.begin(), names.end());
    return names;
  }
  void SelectOnly(const std::string& name) {
    ui::ListCtrl l = list_->GetListCtrl();
    for (int row = 0; row < l.GetItemCount(); ++row)
      EXPECT_TRUE(l.SetItemState(
          row, l.GetItemText(row, 0) == name ? ui::LVIS_SELECTED | ui::LVIS_FOCUSED : 0,
          ui::LVIS_SELECTED | ui::LVIS_FOCUSED));
  }
  // The name editor once F2 has opened it.
  QLineEdit* RenameWithF2(QAbstractItemView* view) {
    QTest::keyClick(view, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    const bool opened = QTest::qWaitFor([&] {
      editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      return editor != nullptr;
    });
    return opened ? editor : nullptr;
  }

  project::CDataChildFrame* Child() {
    return dynamic_cast<project::CDataChildFrame*>(frame_->MDIGetActive());
  }
  // The middle of a view's client area on the screen.
  static QPoint Middle(ui::View* view) {
    QWidget* w = view->GetSafeHwnd();
    return w->mapToGlobal(w->rect().center());
  }

  fs::path sources_ = keln::test::freshFolder("sources");
  std::unique_ptr<CKelnGuiApp> keln_;
  CMainFrame* frame_ = nullptr;
  project::CViewImageFileList* list_ = nullptr;
  project::CKelnDoc* doc_ = nullptr;
};

// Files and a folder dragged from another program (as a desktop file
// manager drags them) land in the project's current folder.
TEST_F(FileListDisplayTest, DropFromAnotherProgramAddsFilesAndFolders) {
  const std::string one = Source("one.txt");
  const std::string two = Source("with space.txt");
  Source("Pics/p.jpg");
  std::string uris;
  for (const QString& path : {QString::fromStdString(one), QString::fromStdString(two),
                              QString::fromStdString((sources_ / "Pics").string()) + "/"})
    uris += QUrl::fromLocalFile(path).toEncoded().toStdString() + "\r\n";
  QWidget* target = list_->GetSafeHwnd();
  const QPoint at = target->mapToGlobal(target->rect().center());
  ASSERT_TRUE(apptest::DropFilesFromOutside(frame_->MainWindow()->winId(), at.x(), at.y(), uris,
                                            [] { QCoreApplication::processEvents(); }));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Pics", "one.txt", "with space.txt"}))
      << "a folder dropped with a trailing separator keeps its name";
  EXPECT_EQ(list_->GetListCtrl().GetItemCount(), 3);
}

// A file dragged from the explorer list above the project and dropped on
// the file list lands in the project's current folder.
TEST_F(FileListDisplayTest, DragFromTheExplorerListAddsToTheProject) {
  const std::string file = Source("dragged.txt");
  auto* child = Child();
  ASSERT_NE(child, nullptr);
  project::CFormViewExplorerList* explorer = child->ExplorerList();
  keln::controls::ShellFileList* files = explorer->Files();
  ASSERT_TRUE(files->SetFolder(sources_.string()));
  ui::ListCtrl rows = files->List();
  int row = -1;
  for (int r = 0; r < rows.GetItemCount(); ++r)
    if (files->GetItemPath(r) == file)
      row = r;
  ASSERT_GE(row, 0);
  EXPECT_TRUE(rows.SetItemState(row, ui::LVIS_SELECTED | ui::LVIS_FOCUSED,
                                ui::LVIS_SELECTED | ui::LVIS_FOCUSED));
  QCoreApplication::processEvents();
  const QPoint from = rows.ClientToScreen(rows.GetItemRect(row).center());
  QWidget* target = list_->GetSafeHwnd();
  const QPoint to = target->mapToGlobal(target->rect().center());

  apptest::PointerDrag hand(from.x(), from.y(), to.x(), to.y());
  if (!hand.ok())
    GTEST_SKIP() << "the display has no test extension";
  // Asked inside the drag's own loop too: the hand moves on once it sees it.
  QWidget* source = explorer->GetSafeHwnd();
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!source->findChildren<QDrag*>().isEmpty())
      hand.Started();
  });
  watch.start(0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return hand.Done(); }, 20000));
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return Entries() == std::vector<std::string>{"dragged.txt"}; }, 5000))
      << "the dragged file is in the project";
}

// Files and folders dragged from another program (a real drag of a second
// process, carried by the display's pointer) onto the file list or the tree
// beside it.
struct DropCase {
  const char* name;
  bool onTree;
  bool folder;
  const char* actions;
};

class ProgramDropCases : public FileListDisplayTest,
                         public ::testing::WithParamInterface<DropCase> {};

TEST_P(ProgramDropCases, FilesAreAddedAsACopyOrTheDropIsRefused) {
  const DropCase& c = GetParam();
  const std::string path = c.folder ? (Source("Pics/p.jpg"), (sources_ / "Pics").string())
                                    : Source("one file #1 \xC3\xA9.txt");
  ui::View* target =
      c.onTree ? static_cast<ui::View*>(Child()->Tree()) : static_cast<ui::View*>(list_);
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
TEST_F(FileListDisplayTest, FilesOfferedAsAGnomeListAreAdded) {
  apptest::ProgramDrag drag;
  drag.paths = {Source("a.txt"), Source("b c.txt")};
  drag.offer = "gnome-copied-files";
  const apptest::ProgramDragResult result = apptest::DragFromAnotherProgram(drag, Middle(list_));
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
TEST_F(FileListDisplayTest, APhysicalImageTrackRefusesDropsOnTheListAndTheTree) {
  const fs::path image = sources_ / "track.iso";
  std::ofstream(image).close();
  fs::resize_file(image, 300 * 2048);
  ASSERT_TRUE(doc_->NewExternalTrack(image.string(), 1, 1, 2048, 0, 0, 300, true));
  project::CViewImageTree* tree = Child()->Tree();
  ASSERT_TRUE(tree->SelectTrackNode(1));
  ASSERT_TRUE(tree->SelectParentNode());
  EXPECT_TRUE(tree->AcceptsFiles()) << "the track list beside it takes files";
  ASSERT_TRUE(tree->SelectTrackNode(2));
  ASSERT_FALSE(doc_->IsVirtualTrack());
  for (ui::View* target : {static_cast<ui::View*>(tree), static_cast<ui::View*>(list_)}) {
    apptest::ProgramDrag drag;
    drag.paths = {Source("refused.txt")};
    const apptest::ProgramDragResult result = apptest::DragFromAnotherProgram(drag, Middle(target));
    ASSERT_TRUE(result.dragged) << result.why;
    EXPECT_EQ(result.action, "ignore");
  }
  EXPECT_TRUE(ui.boxes.shown.empty());
  EXPECT_EQ(doc_->GetTrackCount(), 2);
}

// F2 opens the name editor on the selected row; Esc leaves the name as it
// was, Enter renames the entry.
TEST_F(FileListDisplayTest, F2RenamesEscKeepsEnterTakes) {
  ASSERT_TRUE(doc_->CopyFileToImage(Source("a.txt")));
  doc_->RefreshListView();
  SelectOnly("a.txt");
  QAbstractItemView* view = FocusedList();
  ASSERT_NE(view, nullptr);

  QLineEdit* editor = RenameWithF2(view);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "a.txt");
  editor->selectAll();
  QTest::keyClicks(editor, "b.txt");
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !list_->IsEditingLabel(); }));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a.txt"}));

  view = FocusedList();
  ASSERT_NE(view, nullptr);
  editor = RenameWithF2(view);
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "c.txt");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !list_->IsEditingLabel(); }));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"c.txt"}));
  EXPECT_TRUE(ui.boxes.shown.empty());
}

// Delete inside the name editor takes one character of the name; the entry
// stays. Outside the editor the same key removes the selected entry.
TEST_F(FileListDisplayTest, DeleteInTheNameEditorEditsTheName) {
  ASSERT_TRUE(doc_->CopyFileToImage(Source("keep.txt")));
  doc_->RefreshListView();
  SelectOnly("keep.txt");
  QAbstractItemView* view = FocusedList();
  ASSERT_NE(view, nullptr);
  QLineEdit* editor = RenameWithF2(view);
  ASSERT_NE(editor, nullptr);
  editor->setCursorPosition(0);
  QTest::keyClick(editor, Qt::Key_Delete);
  EXPECT_EQ(editor->text(), "eep.txt");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"keep.txt"}));
  QTest::keyClick(editor, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !list_->IsEditingLabel(); }));

  view = FocusedList();
  ASSERT_NE(view, nullptr);
  SelectOnly("keep.txt");
  QTest::keyClick(view, Qt::Key_Delete);
  EXPECT_TRUE(Entries().empty());
}

// Ctrl+F makes a folder whose name is open for editing at once: what the
// user types straight after the keys names it, whether the track keeps
// names as typed or upper-cases them (ISO names), as the engine stores them.
TEST_F(FileListDisplayTest, NameTypedRightAfterCtrlFNamesTheNewFolder) {
  const struct {
    const char* name;
    uint32_t nameHandling;
    const char* entry;
  } cases[] = {
      {"names as typed", 1, "docs"},
      {"ISO names, upper-cased by the engine", 4, "DOCS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrackParams_t params{};
    ASSERT_TRUE(doc_->GetTrackParams(params));
    params.IsoJolietHandling = c.nameHandling;
    TKError_t err{};
    ASSERT_TRUE(doc_->TrackImage()->mf_SetParams(params, &err)) << err.ErrorText;
    doc_->RefreshTrackInfo();
    doc_->RefreshListView();
    QAbstractItemView* view = FocusedList();
    ASSERT_NE(view, nullptr);
    // Typed as one burst: no wait between the command and the name.
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "docs");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list_->IsEditingLabel(); }));
    EXPECT_EQ(Entries(), (std::vector<std::string>{c.entry}));
    for (const std::string& entry : Entries())
      ASSERT_TRUE(doc_->DeleteTree(entry)) << entry;
    doc_->RefreshListView();
  }
}

// The menu key opens the context menu at the list's top-left corner when no
// row is selected; its commands act on the list.
TEST_F(FileListDisplayTest, MenuKeyOpensTheContextMenu) {
  QAbstractItemView* view = FocusedList();
  ASSERT_NE(view, nullptr);
  SelectOnly("");
  ui.menus.choices = {res::ID_EDIT_NEW_FOLDER};
  QTest::keyClick(view, Qt::Key_Menu);
  ASSERT_EQ(ui.menus.shown.size(), 1u);
  EXPECT_EQ(ui.menus.shown[0].at, list_->GetListCtrl().ClientToScreen(QPoint(0, 0)));
  EXPECT_NE(ui.menus.shown[0].Find(res::ID_EDIT_RENAME_FILE), nullptr);
  // The new folder's name editor opens; Esc keeps the name it was given.
  if (QLineEdit* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
    QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Folder"}));

  // Shift+F10 is the same key.
  SelectOnly("Folder");
  view = FocusedList();
  ASSERT_NE(view, nullptr);
  QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ(ui.menus.shown.size(), 2u);
}

// F6 takes the keyboard to the next pane of the project window, in reading
// order and round from the last pane to the first; Shift+F6 goes back.
TEST_F(FileListDisplayTest, F6AndShiftF6WalkThePanes) {
  auto* child = Child();
  ASSERT_NE(child, nullptr);
  ASSERT_NE(FocusedList(), nullptr);
  ASSERT_EQ(child->GetActiveView(), list_);
  ui::SplitterWnd& panes = child->Splitter();
  // The view the pane shows when the keys arrive: the keys arriving in the
  // folder tree select its first folder, and the pane beside it follows.
  auto keyboardIn = [&](int pane) {
    return QTest::qWaitFor([&] {
      ui::View* view = panes.GetPane(pane / 2, pane % 2);
      QWidget* focus = QApplication::focusWidget();
      return view && child->GetActiveView() == view && focus &&
             view->GetSafeHwnd()->isAncestorOf(focus);
    });
  };
  for (int pane = 0; pane < 4; ++pane) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_TRUE(keyboardIn(pane)) << "pane " << pane;
  }
  EXPECT_EQ(panes.GetPane(1, 1), list_);
  for (int back = 2; back >= 0; --back) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(keyboardIn(back)) << "pane " << back;
  }
}

}  // namespace
}  // namespace shell
