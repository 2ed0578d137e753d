// The list control through its handle and its owner's message map:
// selection rules, label editing, sorting by item data, the four views,
// hit tests, check boxes, tips and drags.
#include <gtest/gtest.h>
#include <kelnui/listctrl.h>

#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <random>

#include "controlsdialog.h"
#include "showntext.h"

namespace {

using namespace controls;
using ui::LPARAM;
using ui::LRESULT;
using ui::LVIS_FOCUSED;
using ui::LVIS_SELECTED;
using ui::UINT;

void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held) {
  QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Selecting a row of a single-selection list replaces the selection, for
// the program and the user alike; the row that loses is told first.
TEST_F(ControlsTest, SelectingInASingleSelectionListReplacesTheSelection) {
  ui::ListCtrl list = dlg.ListView(kSingle);
  Fill(list, {"a", "b", "c"});
  EXPECT_TRUE(list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED));
  dlg.seen.clear();
  EXPECT_TRUE(list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_EQ(list.GetSelectedCount(), 1);
  EXPECT_EQ(list.GetNextSelected(), 2);
  const auto changes = dlg.Seen(ui::LVN_ITEMCHANGED, kSingle);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].item, 0);
  EXPECT_EQ(changes[0].oldState, LVIS_SELECTED);
  EXPECT_EQ(changes[0].newState, 0u);
  EXPECT_EQ(changes[1].item, 2);
  EXPECT_EQ(changes[1].newState, LVIS_SELECTED);

  sendMouse(list.Viewport(), QEvent::MouseButtonPress, list.GetItemRect(1).center(), Qt::LeftButton,
            Qt::LeftButton);
  sendMouse(list.Viewport(), QEvent::MouseButtonRelease, list.GetItemRect(1).center(),
            Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(list.GetSelectedCount(), 1);
  EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED | LVIS_FOCUSED);
  ASSERT_FALSE(dlg.Seen(ui::NM_CLICK, kSingle).empty());
  EXPECT_EQ(dlg.Seen(ui::NM_CLICK, kSingle).back().item, 1);

  // A list of several rows keeps what it had.
  ui::ListCtrl multi = dlg.ListView(kMulti);
  Fill(multi, {"a", "b"});
  EXPECT_TRUE(multi.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_TRUE(multi.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_EQ(multi.GetSelectedCount(), 2);
  EXPECT_TRUE(multi.SetItemState(-1, 0, LVIS_SELECTED));
  EXPECT_EQ(multi.GetSelectedCount(), 0) << "row -1 stands for every row";
}

struct EditCase {
  const char* name;
  bool refuseBegin;
  LRESULT endAnswer;
  bool escape;
  const char* expectedText;
};

class LabelEdit : public ControlsTest, public testing::WithParamInterface<EditCase> {};

// The owner decides: a refused begin opens no editor; an end answered 0
// keeps the old text; Escape ends without a text.
TEST_P(LabelEdit, OwnerAcceptsOrRefuses) {
  const EditCase& c = GetParam();
  ui::ListCtrl list = dlg.ListView(kMulti);
  Fill(list, {"old"});
  EXPECT_TRUE(list.SetItemData(0, 77));
  dlg.answer[ui::LVN_BEGINLABELEDIT] = [&](ui::NotifyInfo& n) {
    n.result = c.refuseBegin ? 1 : 0;
    list.GetEditControl().LimitText(7);
  };
  dlg.answer[ui::LVN_ENDLABELEDIT] = [&](ui::NotifyInfo& n) { n.result = c.endAnswer; };

  EXPECT_EQ(list.EditLabel(0), !c.refuseBegin);
  const auto begins = dlg.Seen(ui::LVN_BEGINLABELEDIT, kMulti);
  ASSERT_EQ(begins.size(), 1u);
  EXPECT_EQ(begins[0].lParam, 77);
  EXPECT_EQ(begins[0].text.value_or(""), "old");
  if (c.refuseBegin) {
    EXPECT_FALSE(list.GetEditControl().exists());
    EXPECT_TRUE(dlg.Seen(ui::LVN_ENDLABELEDIT, kMulti).empty());
    EXPECT_EQ(list.GetItemText(0, 0), "old");
    return;
  }
  QWidget* editor = list.GetEditControl().widget();
  ASSERT_NE(editor, nullptr);
  list.GetEditControl().SetSel(0, -1);
  QTest::keyClicks(editor, "renamed-and-more");
  EXPECT_EQ(list.GetEditControl().GetWindowText(), "renamed") << "the owner's limit holds";
  QTest::keyClick(editor, c.escape ? Qt::Key_Escape : Qt::Key_Return);
  QApplication::processEvents();
  const auto ends = dlg.Seen(ui::LVN_ENDLABELEDIT, kMulti);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].text.has_value(), !c.escape);
  if (!c.escape) {
    EXPECT_EQ(*ends[0].text, "renamed");
  }
  EXPECT_EQ(list.GetItemText(0, 0), c.expectedText);
}

INSTANTIATE_TEST_SUITE_P(ListControl, LabelEdit,
                         testing::Values(EditCase{"Accepted", false, 1, false, "renamed"},
                                         EditCase{"RefusedAtTheEnd", false, 0, false, "old"},
                                         EditCase{"EndedWithEscape", false, 1, true, "old"},
                                         EditCase{"RefusedAtTheBegin", true, 0, false, "old"}),
                         [](const testing::TestParamInfo<EditCase>& i) {
                           return std::string(i.param.name);
                         });

int compareData(LPARAM a, LPARAM b, LPARAM direction) {
  return static_cast<int>(direction) * ((a > b) - (a < b));
}

// Item data are 64 bits wide here; a sort compares them whole, keeps rows
// of equal data in their order and carries texts, data and states along.
TEST_F(ControlsTest, SortByItemDataComparesSixtyFourBitValues) {
  ui::ListCtrl list = dlg.ListView(kMulti);
  struct Row {
    const char* name;
    LPARAM data;
  };
  // 0x1'8000'0000 reads as the most negative 32-bit value when cut short.
  const Row rows[] = {{"big", 5'000'000'000LL},
                      {"neg", -3},
                      {"huge", 0x180000000LL},
                      {"zero", 0},
                      {"big2", 5'000'000'000LL}};
  Fill(list, {});
  for (const Row& r : rows) {
    const int at = list.InsertItem(list.GetItemCount(), r.name);
    EXPECT_TRUE(list.SetItemData(at, r.data));
    EXPECT_TRUE(list.SetItemText(at, 1, std::to_string(r.data)));
  }
  EXPECT_TRUE(list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
  dlg.seen.clear();

  auto names = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetItemCount(); ++i) {
      out.push_back(list.GetItemText(i, 0));
      EXPECT_EQ(list.GetItemText(i, 1), std::to_string(list.GetItemData(i)));
    }
    return out;
  };
  ASSERT_TRUE(list.SortItems(compareData, 1));
  EXPECT_EQ(names(), (std::vector<std::string>{"neg", "zero", "big", "big2", "huge"}));
  EXPECT_EQ(list.GetItemState(0, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED | LVIS_FOCUSED)
      << "the selected row moved with its item";
  EXPECT_TRUE(dlg.Seen(ui::LVN_ITEMCHANGED, kMulti).empty());

  EXPECT_TRUE(list.SortItems(compareData, -1));
  EXPECT_EQ(names(), (std::vector<std::string>{"huge", "big", "big2", "zero", "neg"}));

  // A comparison that contradicts itself orders somehow and loses nothing.
  EXPECT_TRUE(list.SortItems([](LPARAM, LPARAM) { return -1; }));
  std::vector<std::string> after = names();
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, (std::vector<std::string>{"big", "big2", "huge", "neg", "zero"}));
}

// Rows going in at the top or in the middle, and rows going out, move the
// others with their states; nothing is told, and what is told later starts
// from the state each row really had.
TEST_F(ControlsTest, InsertsAndDeletesMoveStatesWithTheirRows) {
  ui::ListCtrl list = dlg.ListView(kMulti);
  Fill(list, {"a", "b", "c", "d", "e"});
  EXPECT_TRUE(list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_TRUE(list.SetItemState(3, LVIS_FOCUSED, LVIS_FOCUSED));
  EXPECT_TRUE(list.SetItemState(4, ui::LVIS_CUT, ui::LVIS_CUT));
  dlg.seen.clear();

  EXPECT_EQ(list.InsertItem(0, "x"), 0);
  EXPECT_EQ(list.InsertItem(3, "y"), 3);
  const std::vector<std::string> order = {"x", "a", "b", "y", "c", "d", "e"};
  for (int row = 0; row < list.GetItemCount(); ++row)
    EXPECT_EQ(list.GetItemText(row, 0), order[static_cast<size_t>(row)]) << row;
  const UINT all = LVIS_SELECTED | LVIS_FOCUSED | ui::LVIS_CUT;
  EXPECT_EQ(list.GetItemState(2, all), LVIS_SELECTED) << "b";
  EXPECT_EQ(list.GetItemState(5, all), LVIS_FOCUSED) << "d";
  EXPECT_EQ(list.GetItemState(6, all), ui::LVIS_CUT) << "e";
  EXPECT_EQ(list.GetItemState(0, all) | list.GetItemState(3, all), 0u) << "new rows";
  EXPECT_EQ(list.GetNextSelected(), 2);
  EXPECT_EQ(list.GetNextItem(-1, ui::LVNI_FOCUSED), 5);
  EXPECT_TRUE(dlg.Seen(ui::LVN_ITEMCHANGED, kMulti).empty()) << "an insert changes no state";

  EXPECT_TRUE(list.SetItemState(2, 0, LVIS_SELECTED));
  auto changes = dlg.Seen(ui::LVN_ITEMCHANGED, kMulti);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].item, 2);
  EXPECT_EQ(changes[0].oldState, LVIS_SELECTED);
  EXPECT_EQ(changes[0].newState, 0u);

  // The focused row goes: the focus passes to the row above without a word,
  // and that row's next change starts from the focus it took.
  dlg.seen.clear();
  ASSERT_TRUE(list.DeleteItem(5));
  EXPECT_TRUE(dlg.Seen(ui::LVN_ITEMCHANGED, kMulti).empty());
  EXPECT_EQ(list.GetNextItem(-1, ui::LVNI_FOCUSED), 4);
  EXPECT_TRUE(list.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED));
  changes = dlg.Seen(ui::LVN_ITEMCHANGED, kMulti);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].oldState, LVIS_FOCUSED);
  EXPECT_EQ(changes[0].newState, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(list.GetItemState(5, all), ui::LVIS_CUT) << "e moved up";
}

// Deleting the focused row far above what the user looks at passes the
// focus on and keeps the list scrolled where it was. A view that followed
// the moving focus would jump to the top, and would lay out every row on
// each deletion, which made emptying a long list from the top take the
// square of its rows.
TEST_F(ControlsTest, DeletingTheFocusedTopRowLeavesTheListWhereItIsScrolled) {
  ui::ListCtrl list = dlg.ListView(kSingle);
  Fill(list, {});
  for (int r = 0; r < 600; ++r)
    list.InsertItem(r, "row " + std::to_string(r));
  EXPECT_TRUE(list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED));
  EXPECT_TRUE(list.SetItemState(400, LVIS_SELECTED, LVIS_SELECTED));
  ASSERT_TRUE(list.EnsureVisible(450));
  QApplication::processEvents();
  const int top = list.GetTopIndex();
  ASSERT_GT(top, 300);
  dlg.seen.clear();

  for (int n = 0; n < 3; ++n)
    ASSERT_TRUE(list.DeleteItem(0));
  QApplication::processEvents();

  EXPECT_EQ(list.GetTopIndex(), top);
  EXPECT_EQ(list.GetItemText(0, 0), "row 3");
  EXPECT_EQ(list.GetNextItem(-1, ui::LVNI_FOCUSED), 0);
  EXPECT_EQ(list.GetNextSelected(), 397) << "the selection moved up with its row";
  EXPECT_TRUE(dlg.Seen(ui::LVN_ITEMCHANGED, kSingle).empty());
}

// Thousands of rows put in and taken out anywhere (across the blocks the
// list keeps its rows in), then sorted: every row keeps its text, data and
// selection, as a plain vector of the same rows has them.
TEST_F(ControlsTest, ManyRowsKeepTheirPlaceWhereverTheyGo) {
  ui::ListCtrl list = dlg.ListView(kMulti);
  Fill(list, {});
  struct Row {
    std::string text;
    LPARAM data;
    bool selected;
  };
  std::vector<Row> rows;
  std::mt19937 random(20240611);
  auto check = [&](const char* phase) {
    SCOPED_TRACE(phase);
    ASSERT_EQ(list.GetItemCount(), static_cast<int>(rows.size()));
    int selected = 0;
    for (int r = 0; r < list.GetItemCount(); ++r) {
      const Row& want = rows[static_cast<size_t>(r)];
      ASSERT_EQ(list.GetItemText(r, 0), want.text) << r;
      ASSERT_EQ(list.GetItemText(r, 1), std::to_string(want.data)) << r;
      ASSERT_EQ(list.GetItemData(r), want.data) << r;
      ASSERT_EQ(list.GetItemState(r, LVIS_SELECTED) != 0, want.selected) << r;
      selected += want.selected;
    }
    EXPECT_EQ(list.GetSelectedCount(), selected);
  };
  auto insert = [&](int at, int n) {
    const LPARAM data = static_cast<LPARAM>(random() % 1000);
    const std::string text = "row " + std::to_string(n);
    ASSERT_EQ(list.InsertItem(at, text), at);
    EXPECT_TRUE(list.SetItemText(at, 1, std::to_string(data)));
    EXPECT_TRUE(list.SetItemData(at, data));
    const bool select = n % 7 == 0;
    if (select) {
      EXPECT_TRUE(list.SetItemState(at, LVIS_SELECTED, LVIS_SELECTED));
    }
    rows.insert(rows.begin() + at, {text, data, select});
  };
  for (int n = 0; n < 3000; ++n) {
    const int count = static_cast<int>(rows.size());
    const int place = n % 4;
    insert(place == 0   ? 0
           : place == 1 ? count
           : place == 2 ? count / 2
                        : static_cast<int>(random() % static_cast<unsigned>(count + 1)),
           n);
  }
  check("after the inserts");
  for (int n = 0; n < 2000; ++n) {
    const int at = n % 3 == 0 ? 0 : static_cast<int>(random() % rows.size());
    ASSERT_TRUE(list.DeleteItem(at));
    rows.erase(rows.begin() + at);
  }
  check("after the deletes");
  ASSERT_TRUE(list.SortItems(compareData, 1));
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a.data < b.data; });
  check("after the sort");
}

// Switching among the four views keeps the items, their states and texts,
// tells no change, and hit tests find the items in every view.
TEST_F(ControlsTest, ViewSwitchKeepsItemsAndSelection) {
  ui::ListCtrl list = dlg.ListView(kMulti);
  Fill(list, {"a", "b", "c"});
  EXPECT_TRUE(list.SetItemText(1, 1, "2 KB"));
  EXPECT_TRUE(list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_TRUE(list.SetItemState(2, LVIS_FOCUSED, LVIS_FOCUSED));
  dlg.seen.clear();
  for (int view :
       {ui::LV_VIEW_ICON, ui::LV_VIEW_SMALLICON, ui::LV_VIEW_LIST, ui::LV_VIEW_DETAILS}) {
    SCOPED_TRACE(view);
    ASSERT_TRUE(list.SetView(view));
    EXPECT_EQ(list.GetView(), view);
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED);
    EXPECT_EQ(list.GetItemState(2, LVIS_SELECTED | LVIS_FOCUSED), LVIS_FOCUSED);
    EXPECT_EQ(list.GetItemText(1, 1), "2 KB");
    const QRect r = list.GetItemRect(1);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(list.HitTest(r.center()), 1);
  }
  EXPECT_TRUE(dlg.Seen(ui::LVN_ITEMCHANGED, kMulti).empty()) << "a switch changes no item";
  list.ModifyStyle(ui::LVS_TYPEMASK, ui::LVS_SMALLICON);
  EXPECT_EQ(list.GetView(), ui::LV_VIEW_SMALLICON) << "the style's view bits are the view";
}

// A label under its picture wraps at about ten characters: a short name
// keeps its words whole on at most two lines, never one word a line.
TEST_F(ControlsTest, IconViewLabelsWrapAtWordsNotAtThePicture) {
  ui::ListCtrl list = dlg.ListView(kMulti);
  ASSERT_TRUE(list.SetView(ui::LV_VIEW_ICON));
  Fill(list, {"CD-ROM (ISO)", "Multiple copies to multiple devices"});
  const QFontMetrics metrics(list.widget()->font());
  const int picture = 32;
  const QRect shortName = list.GetItemRect(0);
  EXPECT_LT(shortName.height(), picture + 3 * metrics.lineSpacing());
  EXPECT_GE(shortName.width(), metrics.horizontalAdvance("CD-ROM"));
  const QRect longName = list.GetItemRect(1);
  EXPECT_GE(longName.width(), metrics.horizontalAdvance("Multiple"));
  EXPECT_LT(longName.height(), picture + 5 * metrics.lineSpacing());
}

// In the report view a point finds row and column; right of the last
// column and below the last row there is no item.
TEST_F(ControlsTest, HitTestsFindRowAndColumn) {
  ui::ListCtrl list = dlg.ListView(kSingle);
  Fill(list, {"a", "b"});
  EXPECT_TRUE(list.SetItemText(1, 1, "x"));
  const QRect cell = list.GetSubItemRect(1, 1);
  int sub = -1;
  UINT flags = 0;
  EXPECT_EQ(list.SubItemHitTest(cell.center(), &sub, &flags), 1);
  EXPECT_EQ(sub, 1);
  EXPECT_EQ(flags, ui::LVHT_ONITEMLABEL);
  ASSERT_LT(cell.right() + 10, list.GetClientRect().width());
  EXPECT_EQ(list.SubItemHitTest(QPoint(cell.right() + 10, cell.center().y()), &sub, &flags), -1);
  EXPECT_EQ(sub, -1);
  EXPECT_EQ(flags, ui::LVHT_TORIGHT);
  EXPECT_EQ(list.HitTest(QPoint(5, cell.bottom() + 30), &flags), -1);
  EXPECT_EQ(flags, ui::LVHT_BELOW);
  EXPECT_EQ(list.GetItemRect(1, ui::LVIR_BOUNDS).right(), cell.right())
      << "the bounds of a row run across its columns";
}

// Check boxes are state images 1 and 2; a change by the program or the
// user is an item change.
TEST_F(ControlsTest, CheckBoxesAreStateImages) {
  ui::ListCtrl list = dlg.ListView(kMulti);
  list.SetExtendedStyle(ui::LVS_EX_CHECKBOXES);
  Fill(list, {"a", "b"});
  EXPECT_FALSE(list.GetCheck(0));
  EXPECT_EQ(list.GetItemState(0, ui::LVIS_STATEIMAGEMASK), ui::INDEXTOSTATEIMAGEMASK(1));
  dlg.seen.clear();
  EXPECT_TRUE(list.SetCheck(0, true));
  EXPECT_TRUE(list.GetCheck(0));
  auto changes = dlg.Seen(ui::LVN_ITEMCHANGED, kMulti);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].oldState & ui::LVIS_STATEIMAGEMASK, ui::INDEXTOSTATEIMAGEMASK(1));
  EXPECT_EQ(changes[0].newState & ui::LVIS_STATEIMAGEMASK, ui::INDEXTOSTATEIMAGEMASK(2));

  EXPECT_TRUE(list.SetItemState(1, LVIS_FOCUSED, LVIS_FOCUSED));
  QWidget* view = list.Viewport()->parentWidget();
  QTest::keyClick(view, Qt::Key_Space);
  EXPECT_TRUE(list.GetCheck(1)) << "Space ticks the focused row";
}

// With info tips the owner gives an item's tip; with label tips a cut-off
// text shows whole; a text that fits shows none.
TEST_F(ControlsTest, TipsFromTheOwnerAndForCutOffTexts) {
  ui::ListCtrl list = dlg.ListView(kMulti);
  list.InsertColumn(0, "Name", ui::LVCFMT_LEFT, 40);
  list.InsertItem(0, "a name far too long for its narrow column");
  list.InsertItem(1, "x");
  EXPECT_TRUE(list.SetItemData(1, 5));
  auto tipAt = [&](int row) {
    QToolTip::hideText();
    QApplication::processEvents();
    const QPoint at = list.GetItemRect(row, ui::LVIR_LABEL).center();
    QHelpEvent help(QEvent::ToolTip, at, list.ClientToScreen(at));
    QApplication::sendEvent(list.Viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
  };
  list.SetExtendedStyle(ui::LVS_EX_LABELTIP);
  // The text that fits first: a tip that has shown takes a moment to go.
  EXPECT_EQ(tipAt(1), "");
  EXPECT_EQ(tipAt(0), "a name far too long for its narrow column");

  // A text from outside that looks like markup shows as it is.
  EXPECT_TRUE(
      list.SetItemText(0, 0, std::string(uitest::kMarkupReply) + " and a lot more to cut it off"));
  EXPECT_EQ(uitest::shownText(QString::fromStdString(tipAt(0)), Qt::AutoText).toStdString(),
            std::string(uitest::kMarkupReply) + " and a lot more to cut it off");

  list.SetExtendedStyle(ui::LVS_EX_INFOTIP);
  dlg.answer[ui::LVN_GETINFOTIP] = [](ui::NotifyInfo& n) {
    n.text = "item data " + std::to_string(n.lParam);
  };
  EXPECT_EQ(tipAt(1), "item data 5");
  QToolTip::hideText();
}

// A press on an item and a move past the drag distance begin a drag,
// told once; the moves of the drag select nothing.
TEST_F(ControlsTest, PressAndMoveBeginADragOnce) {
  ui::ListCtrl list = dlg.ListView(kMulti);
  Fill(list, {"a", "b", "c"});
  QWidget* vp = list.Viewport();
  const QPoint from = list.GetItemRect(0).center();
  const QPoint to = list.GetItemRect(2).center();
  sendMouse(vp, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  sendMouse(vp, QEvent::MouseMove, from + QPoint(0, QApplication::startDragDistance() + 2),
            Qt::NoButton, Qt::LeftButton);
  sendMouse(vp, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  sendMouse(vp, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  const auto drags = dlg.Seen(ui::LVN_BEGINDRAG, kMulti);
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_EQ(drags[0].item, 0);
  EXPECT_EQ(list.GetSelectedCount(), 1);
  EXPECT_TRUE(dlg.Seen(ui::NM_CLICK, kMulti).empty()) << "a drag is no click";
}

// A header click and a double click tell their column and row.
TEST_F(ControlsTest, HeaderClickAndActivation) {
  ui::ListCtrl list = dlg.ListView(kMulti);
  Fill(list, {"a", "b"});
  auto* header = list.widget()->findChild<QHeaderView*>();
  ASSERT_NE(header, nullptr);
  const int x = header->sectionViewportPosition(1) + 5;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
  ASSERT_EQ(dlg.Seen(ui::LVN_COLUMNCLICK, kMulti).size(), 1u);
  EXPECT_EQ(dlg.Seen(ui::LVN_COLUMNCLICK, kMulti)[0].subItem, 1);

  QTest::mouseDClick(list.Viewport(), Qt::LeftButton, {}, list.GetItemRect(1).center());
  ASSERT_EQ(dlg.Seen(ui::NM_DBLCLK, kMulti).size(), 1u);
  EXPECT_EQ(dlg.Seen(ui::NM_DBLCLK, kMulti)[0].item, 1);
  ASSERT_EQ(dlg.Seen(ui::LVN_ITEMACTIVATE, kMulti).size(), 1u);
  EXPECT_EQ(dlg.Seen(ui::LVN_ITEMACTIVATE, kMulti)[0].item, 1);
}

// The right button tells NM_RCLICK and then asks for the context menu at
// the point; an answer of NM_RCLICK keeps the menu away.
TEST_F(ControlsTest, RightClickAsksForTheContextMenuUnlessRefused) {
  ui::ListCtrl list = dlg.ListView(kSingle);
  Fill(list, {"a"});
  const QPoint at = list.GetItemRect(0).center();
  QTest::mouseClick(list.Viewport(), Qt::RightButton, {}, at);
  ASSERT_EQ(dlg.menus.size(), 1u);
  EXPECT_EQ(dlg.menus[0].first, kSingle);
  EXPECT_EQ(dlg.menus[0].second, list.ClientToScreen(at));
  dlg.answer[ui::NM_RCLICK] = [](ui::NotifyInfo& n) { n.result = 1; };
  QTest::mouseClick(list.Viewport(), Qt::RightButton, {}, at);
  EXPECT_EQ(dlg.menus.size(), 1u);
}

}  // namespace
