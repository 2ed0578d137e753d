// The guide's two views (platform/ui/guide), run as the README shows them:
// a child frame with the folder tree and the file list side by side.
#include <gtest/gtest.h>
#include <kelnui/doctemplate.h>
#include <kelnui/mdichildwnd.h>
#include <kelnui/mdiframewnd.h>
#include <kelnui/splitterwnd.h>
#include <kelnui/testing/activewindow.h>
#include <kelnui/testing/scriptedui.h>

#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <fstream>

#include <guide/filelistview.h>
#include <guide/foldertreeview.h>

namespace {

using namespace guide;

class CGuideFrame : public ui::MDIChildWnd {
 public:
  bool OnCreateClient(const ui::CreateContext& ctx) override {
    // A static splitter of one row and two columns, holding the tree at (0,0) and the file list at
    // (0,1).
    EXPECT_TRUE(splitter.CreateStatic(ClientArea(), 1, 2));
    treeId = splitter.AddView(0, 0, std::make_unique<CFolderTreeView>(), ctx);
    listId = splitter.AddView(0, 1, std::make_unique<CFileListView>(), ctx);
    // An id of 0 counts as failure, so creation succeeds only when both views were added.
    return treeId && listId;
  }
  // Both accessors cast the splitter's view back to the type added under that id.
  CFolderTreeView* Tree() { return static_cast<CFolderTreeView*>(splitter.GetView(treeId)); }
  CFileListView* List() { return static_cast<CFileListView*>(splitter.GetView(listId)); }
  ui::SplitterWnd splitter;
  int treeId = 0, listId = 0;
};

class GuideTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(main.LoadFrame("Guide"));
    main.MainWindow()->resize(700, 400);
    tmpl.SetMainFrame(&main);
    // The main frame must be loaded, sized and handed to the template before the open; the open
    // builds the child frame inside it.
    doc = static_cast<CGuideDoc*>(tmpl.OpenDocumentFile(""));
    ASSERT_NE(doc, nullptr);
    // The document's first frame is the CGuideFrame made by the frame factory.
    frame = static_cast<CGuideFrame*>(tmpl.FramesOf(doc).front());
    frame->SubWindow()->showMaximized();
    list = frame->List()->GetListCtrl();
    tree = frame->Tree()->GetTreeCtrl();
  }
  void TearDown() override { tmpl.CloseAllDocuments(); }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (int r = 0; r < list.GetItemCount(); ++r)
      out.push_back(list.GetItemText(r, 0));
    return out;
  }

  ui::testing::ScopedServices services;
  ui::MDIFrameWnd main;
  ui::MultiDocTemplate tmpl{1, "Guide",
                            [] {
                              auto d = std::make_unique<CGuideDoc>();
                              // Two of the root's sizes, 5,000,000,000 and 4,500,000,000, are
                              // above what 32 bits can hold; the sort check below depends on them.
                              d->AddFile("\\", {"b.wav", 5'000'000'000ULL});
                              d->AddFile("\\", {"a.txt", 10});
                              d->AddFile("\\", {"c.iso", 4'500'000'000ULL});
                              d->AddFolder("\\MUSIC");
                              d->AddFolder("\\MUSIC\\LIVE");
                              d->AddFile("\\MUSIC", {"song.wav", 44});
                              return d;
                            },
                            [] { return std::make_unique<CGuideFrame>(); },
                            [] { return std::make_unique<CFileListView>(); }};
  CGuideDoc* doc = nullptr;
  CGuideFrame* frame = nullptr;
  ui::ListCtrl list;
  ui::TreeCtrl tree;
};

// The list view: filled from the document, renamed in place (a name the
// document refuses keeps the old one), sorted by size with a second click
// turning the order round, and files dropped from the desktop added.
TEST_F(GuideTest, ListViewRenamesSortsAndTakesDrops) {
  // The list starts in the order the files were added.
  EXPECT_EQ(names(), (std::vector<std::string>{"b.wav", "a.txt", "c.iso"}));
  // The first row starts out selected.
  EXPECT_EQ(list.GetItemState(0, ui::LVIS_SELECTED), ui::LVIS_SELECTED);

  auto rename = [&](int row, const char* text) {
    ASSERT_TRUE(list.EditLabel(row));
    list.GetEditControl().SetWindowText(text);
    QTest::keyClick(list.GetEditControl().widget(), Qt::Key_Return);
    // Pending events are handled before returning, so the checks that follow see the committed
    // name.
    QApplication::processEvents();
  };
  rename(0, "bee.wav");
  EXPECT_EQ(doc->Files("\\")[0].name, "bee.wav");
  EXPECT_EQ(list.GetItemText(0, 0), "bee.wav");
  rename(0, "a.txt");
  // "a.txt" already exists in the folder, so the document refuses the name and the row keeps
  // "bee.wav".
  EXPECT_EQ(list.GetItemText(0, 0), "bee.wav") << "a taken name is refused";

  auto* header = list.widget()->findChild<QHeaderView*>();
  ASSERT_NE(header, nullptr);
  auto clickSize = [&] {
    // The click lands 5 pixels into section 1, the size column, at half the header's height.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
  };
  clickSize();
  // Ascending sizes: 10, then 4,500,000,000, then 5,000,000,000.
  EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "c.iso", "bee.wav"}))
      << "sizes above 4 GiB compare whole";
  // A second click on the same column turns the order round.
  clickSize();
  EXPECT_EQ(names(), (std::vector<std::string>{"bee.wav", "c.iso", "a.txt"}));

  QTemporaryDir host;
  const std::string dropped = (host.path() + "/dropped.wav").toStdString();
  // Eight bytes are written, so the size column of the dropped file reads "8".
  std::ofstream(dropped) << "RIFF0000";
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(dropped))});
  // As the desktop drops: the drag enters, then the files fall.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list.Viewport(), &enter);
  // The drop below is sent only after the list has accepted the drag's entry.
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list.Viewport(), &drop);
  // The dropped file is appended as the fourth row.
  ASSERT_EQ(list.GetItemCount(), 4);
  EXPECT_EQ(list.GetItemText(3, 0), "dropped.wav");
  EXPECT_EQ(list.GetItemText(3, 1), "8");
}

// Shift+F10 opens the list's menu at the selected row; Delete there, and
// the Delete key, remove files through the view's command.
TEST_F(GuideTest, ListViewContextMenuAndDeleteKey) {
  // The test needs an active window for keyboard focus and is skipped where none can be made.
  if (!ui::testing::ShowActive(main.MainWindow()))
    GTEST_SKIP() << "no window can be made active on this platform";
  frame->List()->SetFocus();
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  // The scripted menu answers ID_FILE_DELETE when shown.
  services.menus.choices = {ID_FILE_DELETE};
  QTest::keyClick(focus, Qt::Key_F10, Qt::ShiftModifier);
  ASSERT_EQ(services.menus.shown.size(), 1u);
  // The menu opens at the centre of the selected row 0's label, in screen coordinates.
  EXPECT_EQ(services.menus.shown[0].at,
            list.ClientToScreen(list.GetItemRect(0, ui::LVIR_LABEL).center()));
  EXPECT_EQ(services.menus.shown[0].Find(ID_FILE_DELETE)->text, "D&elete\tDel");
  // The menu's Delete removed the selected first row, "bee.wav", once "b.wav".
  EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "c.iso"}));

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
  // The Delete key then removes "a.txt", leaving "c.iso".
  EXPECT_EQ(names(), std::vector<std::string>{"c.iso"});
  // The list stays the active view after both deletions.
  EXPECT_EQ(main.GetActiveView(), frame->List());
}

// The tree view: subfolders made when a folder first opens; selecting a
// folder shows its files in the list; "Up one level" is off at the top.
TEST_F(GuideTest, TreeViewOpensFoldersOnDemandAndDrivesTheList) {
  ui::HTREEITEM root = tree.GetRootItem();
  ASSERT_NE(root, nullptr);
  ui::HTREEITEM music = tree.GetChildItem(root);
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(tree.GetItemText(music), "MUSIC");
  EXPECT_TRUE(tree.ItemHasChildren(music));
  // MUSIC reports children while having no child items yet; they are made when it is expanded.
  EXPECT_EQ(tree.GetChildItem(music), nullptr) << "made when it opens";
  // "Up one level" is disabled while the root is the current folder.
  EXPECT_FALSE(frame->Tree()->QueryCommand(ID_UP_ONE_LEVEL).enabled);

  ASSERT_TRUE(tree.Expand(music));
  ASSERT_NE(tree.GetChildItem(music), nullptr);
  EXPECT_EQ(tree.GetItemText(tree.GetChildItem(music)), "LIVE");

  ASSERT_TRUE(tree.SelectItem(music));
  // Selecting a folder makes it the document's current folder and fills the list with that
  // folder's files.
  EXPECT_EQ(doc->GetCurrentFolder(), "\\MUSIC");
  EXPECT_EQ(names(), std::vector<std::string>{"song.wav"});
  EXPECT_TRUE(frame->Tree()->QueryCommand(ID_UP_ONE_LEVEL).enabled);
  // The command moves the selection to the parent, the root, and the list shows the root's three
  // files again.
  EXPECT_TRUE(frame->Tree()->RouteCommand(ID_UP_ONE_LEVEL));
  EXPECT_EQ(tree.GetSelectedItem(), root);
  EXPECT_EQ(names().size(), 3u);
}

}  // namespace
