// The tree control through its handle and its owner's message map:
// navigation, expanding on demand with the owner's refusal, selection with
// the owner's refusal, label edits, the drop highlight and hit tests.
#include <gtest/gtest.h>
#include <kelnui/treectrl.h>

#include <QScrollBar>
#include <QTreeView>

#include <random>
#include <set>

#include "controlsdialog.h"

namespace {

using namespace controls;
using ui::HTREEITEM;
using ui::UINT;

class TreeTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    tree = dlg.Tree(kTree);
    view = dlg.GetDlgItem(kTree)->findChild<QTreeView*>();
    ASSERT_NE(view, nullptr);
  }
  // A key on the tree's view, as the user gives it.
  void key(Qt::Key k) { QTest::keyClick(view, k); }
  bool shownExpanded(HTREEITEM item) {
    return view->isExpanded(view->indexAt(tree.GetItemRect(item, false).center()));
  }
  ui::TreeCtrl tree;
  QTreeView* view = nullptr;
};

TEST_F(TreeTest, NavigationByParentChildAndSibling) {
  HTREEITEM root = tree.InsertItem("Volume");
  HTREEITEM t1 = tree.InsertItem("Track 1", root);
  HTREEITEM a = tree.InsertItem("Dir A", t1);
  HTREEITEM b = tree.InsertItem("Dir B", t1);
  HTREEITEM t2 = tree.InsertItem("Track 2", root);
  struct Case {
    const char* what;
    HTREEITEM got, want;
  } cases[] = {
      {"root", tree.GetRootItem(), root},
      {"first child", tree.GetChildItem(root), t1},
      {"next sibling", tree.GetNextSiblingItem(t1), t2},
      {"previous sibling", tree.GetPrevSiblingItem(t2), t1},
      {"parent", tree.GetParentItem(b), t1},
      {"parent of the root", tree.GetParentItem(root), nullptr},
      {"no next sibling", tree.GetNextSiblingItem(t2), nullptr},
      {"no child", tree.GetChildItem(t2), nullptr},
      {"TVGN_NEXT", tree.GetNextItem(a, ui::TVGN_NEXT), b},
      {"TVGN_PARENT", tree.GetNextItem(a, ui::TVGN_PARENT), t1},
      {"TVGN_ROOT", tree.GetNextItem(nullptr, ui::TVGN_ROOT), root},
      {"collapsed: nothing visible below", tree.GetNextVisibleItem(root), nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_EQ(tree.GetCount(), 5);

  EXPECT_TRUE(tree.Expand(root, ui::TVE_EXPAND));
  EXPECT_TRUE(tree.Expand(t1, ui::TVE_EXPAND));
  EXPECT_EQ(tree.GetNextVisibleItem(root), t1);
  EXPECT_EQ(tree.GetNextVisibleItem(t1), a);
  EXPECT_EQ(tree.GetPrevVisibleItem(t2), b);

  // Insertion places and sorting without regard to case.
  HTREEITEM first = tree.InsertItem("zz first", root, ui::TVI_FIRST);
  EXPECT_EQ(tree.GetChildItem(root), first);
  HTREEITEM c = tree.InsertItem("dir c", t1);
  EXPECT_TRUE(tree.SortChildren(t1));
  EXPECT_EQ(tree.GetChildItem(t1), a);
  EXPECT_EQ(tree.GetNextSiblingItem(b), c);
  HTREEITEM sorted = tree.InsertItem("Dir Aa", t1, ui::TVI_SORT);
  EXPECT_EQ(tree.GetNextSiblingItem(a), sorted);

  // Deleting an item takes its children; their handles answer nothing.
  EXPECT_TRUE(tree.DeleteItem(t1));
  EXPECT_EQ(tree.GetCount(), 3);
  EXPECT_EQ(tree.GetItemText(a), "");
  EXPECT_EQ(tree.GetParentItem(a), nullptr);
}

// An item promised children (cChildren) is expanded only when the owner
// lets it; its children may be made while it asks. The program's first
// expanding asks too, later ones do not.
// A label wider than the control is shown whole: a horizontal scroll bar
// reaches it, as in a tree control, instead of its end being cut off. A
// tree whose labels fit has no scroll bar, and the item's row still spans
// the control's width.
TEST_F(TreeTest, LongLabelsShowWholeBehindAHorizontalScrollBar) {
  HTREEITEM root = tree.InsertItem("Storage Element");
  const std::string longText =
      "Slot 1: medium present (DVD+RW, 4.7 GB, appendable) " + std::string(40, 'x');
  HTREEITEM slot = tree.InsertItem("Slot 2: empty", root);
  EXPECT_TRUE(tree.Expand(root, ui::TVE_EXPAND));
  QApplication::processEvents();
  EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
  EXPECT_GE(view->columnWidth(0), view->viewport()->width());

  EXPECT_TRUE(tree.SetItemText(slot, longText));
  QApplication::processEvents();
  const int textWidth = view->fontMetrics().horizontalAdvance(QString::fromStdString(longText));
  EXPECT_GT(view->columnWidth(0), textWidth);
  EXPECT_GT(view->horizontalScrollBar()->maximum(), 0);

  EXPECT_TRUE(tree.DeleteItem(slot));
  QApplication::processEvents();
  EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << "the width follows the labels back";
}

TEST_F(TreeTest, ExpandingAsksTheOwnerWhoMayRefuse) {
  HTREEITEM folder = tree.InsertItem("Folder");
  EXPECT_TRUE(tree.SetItemChildren(folder, 1));
  EXPECT_TRUE(tree.ItemHasChildren(folder));
  bool refuse = true;
  HTREEITEM made = nullptr;
  dlg.answer[ui::TVN_ITEMEXPANDING] = [&](ui::NotifyInfo& n) {
    const bool expanding = n.action == static_cast<int>(ui::TVE_EXPAND);
    EXPECT_EQ(tree.GetItemState(n.hItem, ui::TVIS_EXPANDED), expanding ? 0u : ui::TVIS_EXPANDED)
        << "asked before it changes";
    n.result = refuse ? 1 : 0;
    if (!refuse && !made)
      made = tree.InsertItem("Sub", n.hItem);
  };
  EXPECT_TRUE(tree.SelectItem(folder));
  view->setFocus();
  key(Qt::Key_Right);
  auto asked = dlg.Seen(ui::TVN_ITEMEXPANDING, kTree);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].hItem, folder);
  EXPECT_EQ(asked[0].action, static_cast<int>(ui::TVE_EXPAND));
  EXPECT_EQ(tree.GetItemState(folder, ui::TVIS_EXPANDED), 0u);
  EXPECT_FALSE(view->isExpanded(view->currentIndex()));
  EXPECT_TRUE(dlg.Seen(ui::TVN_ITEMEXPANDED, kTree).empty());

  refuse = false;
  key(Qt::Key_Right);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(tree.GetItemState(folder, ui::TVIS_EXPANDED), 0u);
  EXPECT_TRUE(shownExpanded(folder));
  EXPECT_EQ(tree.GetNextVisibleItem(folder), made);
  EXPECT_EQ(dlg.Seen(ui::TVN_ITEMEXPANDED, kTree).size(), 1u);

  // Collapsing is asked too.
  refuse = true;
  EXPECT_TRUE(tree.SelectItem(folder));
  key(Qt::Key_Left);
  EXPECT_EQ(dlg.Seen(ui::TVN_ITEMEXPANDING, kTree).back().action,
            static_cast<int>(ui::TVE_COLLAPSE));
  EXPECT_TRUE(shownExpanded(folder)) << "the refusal keeps it open";

  // The program: its first expanding asks (and can be refused), later ones not.
  HTREEITEM other = tree.InsertItem("Other");
  tree.InsertItem("child", other);
  const size_t before = dlg.Seen(ui::TVN_ITEMEXPANDING, kTree).size();
  EXPECT_FALSE(tree.Expand(other));
  refuse = false;
  EXPECT_TRUE(tree.Expand(other));
  EXPECT_TRUE(tree.Expand(other, ui::TVE_COLLAPSE));
  EXPECT_TRUE(tree.Expand(other));
  EXPECT_EQ(dlg.Seen(ui::TVN_ITEMEXPANDING, kTree).size(), before + 2);

  // A promise that brings no children loses its button.
  HTREEITEM empty = tree.InsertItem("Empty");
  EXPECT_TRUE(tree.SetItemChildren(empty, 1));
  EXPECT_FALSE(tree.Expand(empty));
  EXPECT_FALSE(tree.ItemHasChildren(empty));
}

// Children put in at the front, at the end and after any sibling, then
// taken out and sorted: the siblings are where a plain vector of them has
// them, walked forwards and backwards.
TEST_F(TreeTest, ChildrenKeepTheirPlaceWhereverTheyGo) {
  HTREEITEM parent = tree.InsertItem("parent");
  std::vector<HTREEITEM> kids;
  std::mt19937 random(7);
  auto check = [&](const char* phase) {
    SCOPED_TRACE(phase);
    HTREEITEM c = tree.GetChildItem(parent);
    for (size_t i = 0; i < kids.size(); ++i, c = tree.GetNextSiblingItem(c))
      ASSERT_EQ(c, kids[i]) << i;
    EXPECT_EQ(c, nullptr);
    c = kids.empty() ? nullptr : kids.back();
    for (size_t i = kids.size(); i-- > 0; c = tree.GetPrevSiblingItem(c))
      ASSERT_EQ(c, kids[i]) << i;
    EXPECT_EQ(tree.GetCount(), static_cast<int>(kids.size()) + 1);
  };
  for (int n = 0; n < 2000; ++n) {
    const std::string name = "child " + std::to_string(random() % 100000);
    const int place = n % 3;
    if (place == 0 || kids.empty()) {
      kids.insert(kids.begin(), tree.InsertItem(name, parent, ui::TVI_FIRST));
    } else if (place == 1) {
      kids.push_back(tree.InsertItem(name, parent, ui::TVI_LAST));
    } else {
      const size_t after = random() % kids.size();
      kids.insert(kids.begin() + static_cast<std::ptrdiff_t>(after) + 1,
                  tree.InsertItem(name, parent, kids[after]));
    }
  }
  check("after the inserts");
  for (int n = 0; n < 1200; ++n) {
    const size_t at = n % 2 == 0 ? 0 : random() % kids.size();
    ASSERT_TRUE(tree.DeleteItem(kids[at]));
    kids.erase(kids.begin() + static_cast<std::ptrdiff_t>(at));
  }
  check("after the deletes");
  ASSERT_TRUE(tree.SortChildren(parent));
  std::stable_sort(kids.begin(), kids.end(), [&](HTREEITEM a, HTREEITEM b) {
    return QString::fromStdString(tree.GetItemText(a))
               .compare(QString::fromStdString(tree.GetItemText(b)), Qt::CaseInsensitive) < 0;
  });
  check("after the sort");
  EXPECT_TRUE(tree.Expand(parent));
  EXPECT_EQ(tree.GetNextVisibleItem(parent), kids.front());
  EXPECT_EQ(tree.GetNextVisibleItem(kids[5]), kids[6]);
}

// Items whose owner says whether they have children are asked once each,
// only when the tree lays them out: nothing under a closed parent. An item
// that said yes opens on demand; asking again takes setting the flag again.
TEST_F(TreeTest, ChildrenCallbackAsksOnlyForItemsLaidOut) {
  HTREEITEM folder = tree.InsertItem("folder");
  std::vector<HTREEITEM> subs;
  for (int i = 0; i < 300; ++i) {
    subs.push_back(tree.InsertItem("sub " + std::to_string(i), folder));
    EXPECT_TRUE(tree.SetItemData(subs.back(), i));
    EXPECT_TRUE(tree.SetItemChildren(subs.back(), ui::I_CHILDRENCALLBACK));
  }
  std::vector<HTREEITEM> asked;
  dlg.answer[ui::TVN_GETDISPINFO] = [&](ui::NotifyInfo& n) {
    EXPECT_EQ(n.mask & ui::TVIF_CHILDREN, ui::TVIF_CHILDREN);
    asked.push_back(n.hItem);
    n.cChildren = n.lParam % 2 == 0 ? 1 : 0;  // the even ones have subfolders
  };
  view->viewport()->repaint();
  EXPECT_TRUE(asked.empty()) << "the folder is closed";
  EXPECT_EQ(tree.GetItemChildren(subs[0]), ui::I_CHILDRENCALLBACK);

  ASSERT_TRUE(tree.Expand(folder));
  view->viewport()->repaint();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(std::set<HTREEITEM>(asked.begin(), asked.end()).size(), asked.size())
      << "each item asked once";
  const size_t before = asked.size();
  EXPECT_TRUE(tree.ItemHasChildren(subs[2]));
  EXPECT_FALSE(tree.ItemHasChildren(subs[3]));
  view->viewport()->repaint();
  EXPECT_EQ(asked.size(), before) << "the answers are kept";

  // Opened by the user, the item is filled on demand.
  dlg.answer[ui::TVN_ITEMEXPANDING] = [&](ui::NotifyInfo& n) {
    if (n.action == static_cast<int>(ui::TVE_EXPAND) && !tree.GetChildItem(n.hItem))
      tree.InsertItem("deeper", n.hItem);
  };
  EXPECT_TRUE(tree.SelectItem(subs[2]));
  view->setFocus();
  key(Qt::Key_Right);
  EXPECT_TRUE(shownExpanded(subs[2]));
  EXPECT_EQ(tree.GetItemText(tree.GetNextVisibleItem(subs[2])), "deeper");

  // Set again, the flag is asked again, and the button it brings works at once.
  dlg.answer[ui::TVN_GETDISPINFO] = [&](ui::NotifyInfo& n) {
    asked.push_back(n.hItem);
    n.cChildren = 1;
  };
  EXPECT_TRUE(tree.SetItemChildren(subs[3], ui::I_CHILDRENCALLBACK));
  EXPECT_TRUE(tree.ItemHasChildren(subs[3]));
  EXPECT_EQ(asked.back(), subs[3]);
  EXPECT_TRUE(tree.SelectItem(subs[3]));
  key(Qt::Key_Right);
  EXPECT_TRUE(shownExpanded(subs[3]));
}

// A selection change is asked first and told after, with the old and the
// new item and how it came; a refusal keeps the selection.
TEST_F(TreeTest, SelectionChangeCanBeRefused) {
  HTREEITEM a = tree.InsertItem("a");
  HTREEITEM b = tree.InsertItem("b");
  ASSERT_TRUE(tree.SelectItem(a));
  auto told = dlg.Seen(ui::TVN_SELCHANGED, kTree);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].hItem, a);
  EXPECT_EQ(told[0].hOldItem, nullptr);
  EXPECT_EQ(told[0].action, ui::TVC_UNKNOWN);

  dlg.answer[ui::TVN_SELCHANGING] = [](ui::NotifyInfo& n) { n.result = 1; };
  EXPECT_FALSE(tree.SelectItem(b));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, tree.GetItemRect(b, true).center());
  EXPECT_EQ(tree.GetSelectedItem(), a);
  EXPECT_EQ(tree.GetItemState(b, ui::TVIS_SELECTED), 0u);
  EXPECT_EQ(dlg.Seen(ui::TVN_SELCHANGED, kTree).size(), 1u);

  dlg.answer.erase(ui::TVN_SELCHANGING);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, tree.GetItemRect(b, true).center());
  EXPECT_EQ(tree.GetSelectedItem(), b);
  told = dlg.Seen(ui::TVN_SELCHANGED, kTree);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1].hItem, b);
  EXPECT_EQ(told[1].hOldItem, a);
  EXPECT_EQ(told[1].action, ui::TVC_BYMOUSE);

  // Deleting the selected item tells nothing; a neighbour is selected.
  dlg.seen.clear();
  EXPECT_TRUE(tree.DeleteItem(b));
  EXPECT_TRUE(dlg.Seen(ui::TVN_SELCHANGED, kTree).empty());
  EXPECT_EQ(tree.GetSelectedItem(), a);
}

// Label edits go to the owner as the list's do; the drop highlight sits
// on one item; hit tests tell label from button.
TEST_F(TreeTest, LabelEditDropHighlightAndHitTest) {
  HTREEITEM parent = tree.InsertItem("parent");
  HTREEITEM child = tree.InsertItem("child", parent);
  EXPECT_TRUE(tree.Expand(parent));
  dlg.answer[ui::TVN_ENDLABELEDIT] = [](ui::NotifyInfo& n) { n.result = n.text ? 1 : 0; };
  ASSERT_TRUE(tree.EditLabel(child));
  QWidget* editor = tree.GetEditControl().widget();
  ASSERT_NE(editor, nullptr);
  tree.GetEditControl().SetWindowText("renamed");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the editor commits once the key is done
  EXPECT_EQ(tree.GetItemText(child), "renamed");
  EXPECT_EQ(dlg.Seen(ui::TVN_ENDLABELEDIT, kTree).back().hItem, child);

  EXPECT_TRUE(tree.SelectDropTarget(child));
  EXPECT_EQ(tree.GetDropHilightItem(), child);
  EXPECT_NE(tree.GetItemState(child, ui::TVIS_DROPHILITED), 0u);
  EXPECT_TRUE(tree.SelectDropTarget(parent));
  EXPECT_EQ(tree.GetItemState(child, ui::TVIS_DROPHILITED), 0u);
  EXPECT_TRUE(tree.SelectDropTarget(nullptr));
  EXPECT_EQ(tree.GetDropHilightItem(), nullptr);

  UINT flags = 0;
  const QRect label = tree.GetItemRect(child, true);
  EXPECT_EQ(tree.HitTest(label.center(), &flags), child);
  EXPECT_EQ(flags, ui::TVHT_ONITEMLABEL);
  EXPECT_EQ(tree.HitTest(QPoint(2, tree.GetItemRect(parent, true).center().y()), &flags), parent);
  EXPECT_EQ(flags, ui::TVHT_ONITEMBUTTON);
  EXPECT_EQ(tree.HitTest(QPoint(2, label.bottom() + 40), &flags), nullptr);
}

}  // namespace
