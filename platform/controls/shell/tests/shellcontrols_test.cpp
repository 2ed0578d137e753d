// The shell folder tree and file list in a dialog, offscreen, over a
// temporary folder: reading on demand, following changes on disk, the
// tree driving the list, filters and labels of the program's own.
#include <controls/shell/shellfilelist.h>
#include <controls/shell/shellfoldertree.h>
#include <gtest/gtest.h>
#include <kelnui/dialog.h>
#include <kelnui/testing/scriptedui.h>

#include <QApplication>
#include <QDate>
#include <QFont>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <filesystem>
#include <fstream>

namespace {

using namespace keln::controls;
namespace fs = std::filesystem;

const ui::DialogTemplate& ExplorerTemplate() {
  static const ui::DialogTemplate t{
      9501,
      "Explorer",
      300,
      160,
      0,
      8,
      {{ui::Ctl::TreeView, 5076, "", 5, 5, 140, 150, ui::TVS_HASBUTTONS | ui::TVS_LINESATROOT},
       {ui::Ctl::ListView, 5074, "", 150, 5, 145, 150, 0}}};
  return t;
}

class Explorer : public ui::Dialog {
 public:
  Explorer() : ui::Dialog(ExplorerTemplate()) {
    On(ui::TVN_SELCHANGED, 5076, [this] { ++selections; });
    On(ui::TVN_ITEMEXPANDING, 5076, [this] { ++expansions; });
  }
  int selections = 0;
  int expansions = 0;
};

class ShellTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    root = fs::path(tmp.path().toStdString());
    fs::create_directories(root / "a" / "a1");
    fs::create_directories(root / "b");
    std::ofstream(root / "file.txt") << "text";
    ASSERT_TRUE(dlg.Create());
    dlg.ShowWindow(true);
    tree = std::make_unique<ShellFolderTree>(dlg.Tree(5076));
    list = std::make_unique<ShellFileList>(dlg.ListView(5074));
  }
  // The names of an item's children, in order.
  std::vector<std::string> children(ui::HTREEITEM item) {
    std::vector<std::string> out;
    ui::TreeCtrl& t = tree->Tree();
    for (ui::HTREEITEM c = t.GetChildItem(item); c; c = t.GetNextSiblingItem(c))
      out.push_back(t.GetItemText(c));
    return out;
  }
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (int r = 0; r < list->List().GetItemCount(); ++r)
      out.push_back(list->List().GetItemText(r, 0));
    return out;
  }
  // Waits for the file watcher to report, for at most ten seconds.
  template <class F>
  bool eventually(F condition) {
    return QTest::qWaitFor(condition, 10000);
  }

  ui::testing::ScopedServices services;
  QTemporaryDir tmp;
  fs::path root;
  Explorer dlg;
  std::unique_ptr<ShellFolderTree> tree;
  std::unique_ptr<ShellFileList> list;
};

// The tree lists the folders (no files) of its root, reads a folder's
// subfolders when it opens, and follows folders made and removed on disk.
TEST_F(ShellTest, FolderTreeListsATemporaryFolderAndFollowsAChange) {
  ASSERT_TRUE(tree->SetRoot(root.string()));
  ui::TreeCtrl& t = tree->Tree();
  ui::HTREEITEM top = t.GetRootItem();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(tree->GetItemPath(top), root.string());
  EXPECT_EQ(children(top), (std::vector<std::string>{"a", "b"}));
  ui::HTREEITEM a = tree->FindItem((root / "a").string());
  ui::HTREEITEM b = tree->FindItem((root / "b").string());
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(t.ItemHasChildren(a)) << "a holds a folder: a button before it is read";
  EXPECT_FALSE(t.ItemHasChildren(b));
  EXPECT_EQ(t.GetChildItem(a), nullptr) << "not read before it opens";
  ASSERT_TRUE(t.Expand(a));
  EXPECT_EQ(children(a), (std::vector<std::string>{"a1"}));

  fs::create_directories(root / "c");
  EXPECT_TRUE(eventually([&] {
    return children(top) == std::vector<std::string>{"a", "b", "c"};
  })) << "a folder made on disk shows";
  fs::remove(root / "b");
  EXPECT_TRUE(eventually([&] { return children(top) == std::vector<std::string>{"a", "c"}; }));
  fs::create_directories(root / "a" / "a0");
  EXPECT_TRUE(eventually([&] {
    return children(a) == std::vector<std::string>{"a0", "a1"};
  })) << "an open folder is watched too";
  EXPECT_EQ(tree->GetItemPath(t.GetChildItem(a)), (root / "a" / "a0").string());

  // A refresh by hand reads the same.
  tree->Refresh();
  EXPECT_EQ(children(top), (std::vector<std::string>{"a", "c"}));
}

// Selecting a path opens the folders above it; a path outside the root or
// one that is gone is refused; a selected folder removed on disk leaves its
// parent selected.
TEST_F(ShellTest, SelectPathOpensTheFoldersAboveIt) {
  ASSERT_TRUE(tree->SetRoot(root.string()));
  EXPECT_TRUE(tree->SelectPath((root / "a" / "a1").string()));
  EXPECT_EQ(tree->GetSelectedPath(), (root / "a" / "a1").string());
  EXPECT_GE(dlg.selections, 1) << "the owner hears the selection";
  EXPECT_FALSE(tree->SelectPath("/definitely/not/under/the/root"));
  EXPECT_FALSE(tree->SelectPath((root / "a" / "nothing").string()));
  EXPECT_EQ(tree->GetSelectedPath(), (root / "a" / "a1").string());

  fs::remove(root / "a" / "a1");
  tree->RefreshFolder((root / "a").string());
  EXPECT_EQ(tree->GetSelectedPath(), (root / "a").string());
  EXPECT_FALSE(tree->SetRoot((root / "missing").string()));
}

// Several top folders (the host's and a drive's, which may lie below it):
// a path is found and selected under the top folder that holds it most
// closely, a missing top folder is left out, and a change below the second
// top folder shows there.
TEST_F(ShellTest, SeveralTopFoldersEachShowTheirOwnFolders) {
  const fs::path drive = root / "a" / "a1";
  fs::create_directories(drive / "disc");
  ASSERT_TRUE(tree->SetRoots(
      {(root / "b").string(), (root / "gone").string(), root.string(), drive.string()}));
  ui::TreeCtrl& t = tree->Tree();
  std::vector<std::string> tops;
  for (ui::HTREEITEM top = t.GetRootItem(); top; top = t.GetNextSiblingItem(top))
    tops.push_back(tree->GetItemPath(top));
  EXPECT_EQ(tops, (std::vector<std::string>{(root / "b").string(), root.string(), drive.string()}));
  EXPECT_EQ(tree->GetRoot(), (root / "b").string());

  ASSERT_TRUE(tree->SelectPath((drive / "disc").string()));
  ui::HTREEITEM selected = t.GetSelectedItem();
  EXPECT_EQ(tree->GetItemPath(t.GetParentItem(selected)), drive.string())
      << "under the drive's own top folder, not three levels down the host's";
  EXPECT_FALSE(tree->SelectPath("/definitely/not/under/a/root"));

  fs::create_directories(drive / "more");
  tree->RefreshFolder(drive.string());
  EXPECT_NE(tree->FindItem((drive / "more").string()), nullptr);
  EXPECT_FALSE(tree->SetRoots({(root / "gone").string()}));

  // The drives' folders first and the host's last, the host's open: the
  // drives stay in sight above the host's folders.
  ASSERT_TRUE(tree->SetRoots({drive.string(), root.string()}, 1));
  EXPECT_EQ(tree->GetRoot(), root.string());
  EXPECT_EQ(tree->GetItemPath(t.GetRootItem()), drive.string());
  EXPECT_EQ(t.GetItemState(t.GetRootItem(), ui::TVIS_EXPANDED), 0u);
  const ui::HTREEITEM host = t.GetNextSiblingItem(t.GetRootItem());
  EXPECT_NE(t.GetItemState(host, ui::TVIS_EXPANDED), 0u);
  tree->SetShowHidden(true);
  EXPECT_EQ(tree->GetRoot(), root.string()) << "built again, the same root is open";
}

// The list shows folders first, then the files the filter lets through,
// opens a folder on a double click, goes up a level and follows changes,
// keeping what was selected.
TEST_F(ShellTest, FileListShowsAFolderAndFollowsChanges) {
  std::ofstream(root / "song.WAV") << "RIFF";
  ASSERT_TRUE(list->SetFolder(root.string()));
  EXPECT_EQ(rows(), (std::vector<std::string>{"a", "b", "file.txt", "song.WAV"}));
  EXPECT_TRUE(list->IsFolder(0));
  EXPECT_EQ(list->List().GetItemText(2, 1), "1 KB");
  EXPECT_EQ(list->List().GetItemText(0, 1), "") << "a folder shows no size";
  EXPECT_FALSE(list->List().GetItemText(2, 2).empty()) << "the type's name";

  list->SetFilter("*.wav");
  EXPECT_EQ(rows(), (std::vector<std::string>{"a", "b", "song.WAV"}));
  EXPECT_TRUE(list->List().SetItemState(2, ui::LVIS_SELECTED, ui::LVIS_SELECTED));
  std::ofstream(root / "other.wav") << "RIFF";
  EXPECT_TRUE(eventually([&] { return rows().size() == 4; }));
  EXPECT_EQ(rows(), (std::vector<std::string>{"a", "b", "other.wav", "song.WAV"}));
  EXPECT_EQ(list->GetSelectedPaths(), std::vector<std::string>{(root / "song.WAV").string()});

  std::string opened;
  list->OnFolderOpened([&](const std::string& p) { opened = p; });
  // Whoever else hears the list: once the folder is open, its rows are the
  // new folder's, so the double click names none of them to the owner.
  std::vector<int> activated;
  list->List().AddNotifyHook(list.get(), [&](ui::NotifyInfo& n) {
    if (n.code == ui::LVN_ITEMACTIVATE)
      activated.push_back(n.item);
    return false;
  });
  QTest::mouseDClick(list->List().Viewport(), Qt::LeftButton, {},
                     list->List().GetItemRect(0).center());
  EXPECT_EQ(list->GetFolder(), (root / "a").string());
  EXPECT_EQ(opened, (root / "a").string());
  EXPECT_TRUE(activated.empty()) << "row " << activated.front() << " of the opened folder";
  EXPECT_EQ(rows(), (std::vector<std::string>{"a1"}));
  EXPECT_TRUE(list->UpOneLevel());
  EXPECT_EQ(list->GetFolder(), root.string());
  EXPECT_FALSE(list->SetFolder((root / "missing").string()));
  EXPECT_EQ(list->GetFolder(), root.string());
}

// The size, type and modified columns widen to show their texts whole at
// the list's font (here a large one, which the columns' first widths cut):
// a 2 GB file of today. A column is never made narrower than it was.
TEST_F(ShellTest, FileListColumnsShowTheirTextsWhole) {
  const fs::path big = root / "b" / "image.iso";
  std::ofstream(big).close();
  fs::resize_file(big, uint64_t{2} << 30);  // sparse: no 2 GB written
  QFont font = list->List().widget()->font();
  font.setPixelSize(24);
  list->List().widget()->setFont(font);
  EXPECT_TRUE(list->List().SetColumnWidth(2, 600));
  ASSERT_TRUE(list->SetFolder((root / "b").string()));
  ASSERT_EQ(rows(), std::vector<std::string>{"image.iso"});
  EXPECT_EQ(list->List().GetItemText(0, 1), "2097152 KB");
  EXPECT_EQ(list->List().GetItemText(0, 3).substr(0, 10),
            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString());

  auto* report = list->List().widget()->findChild<QTreeView*>();
  ASSERT_NE(report, nullptr);
  for (int column = 1; column <= 3; ++column) {
    const QModelIndex cell = report->model()->index(0, column);
    EXPECT_GE(report->columnWidth(column), report->sizeHintForIndex(cell).width())
        << "column " << column << " cuts " << cell.data().toString().toStdString();
  }
  EXPECT_EQ(list->List().GetColumnWidth(2), 600) << "a wider column stays as wide";
}

// The tree drives the list; the program's own labels show for the folders
// it names (drive labels).
TEST_F(ShellTest, TreeDrivesTheListAndLabelsOfTheProgram) {
  tree->SetFileList(list.get());
  ASSERT_TRUE(tree->SetRoot(root.string()));
  ASSERT_TRUE(tree->SelectPath((root / "a").string()));
  EXPECT_EQ(list->GetFolder(), (root / "a").string());
  const std::string b = (root / "b").string();
  auto labeller = [b](const std::string& path) -> std::optional<std::string> {
    if (path == b)
      return std::string("CD-R (Simulated recorder)");
    return std::nullopt;
  };
  tree->SetLabeller(labeller);
  EXPECT_EQ(tree->Tree().GetItemText(tree->FindItem(b)), "CD-R (Simulated recorder)");
  list->SetLabeller(labeller);
  EXPECT_TRUE(list->SetFolder(root.string()));
  EXPECT_EQ(rows()[1], "CD-R (Simulated recorder)");
  EXPECT_EQ(list->GetItemPath(1), b) << "a label changes what shows, not the path";
}

}  // namespace
