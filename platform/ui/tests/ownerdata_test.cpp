// The owner-data list (LVS_OWNERDATA): rows asked of a row source or of the
// owner (LVN_GETDISPINFO) instead of kept, only the rows painted asked for,
// and the rows' states kept by the list through refreshes, inserts,
// removals and moves, told as any list tells them.
#include <gtest/gtest.h>
#include <kelnui/listctrl.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "controlsdialog.h"

namespace {

using namespace controls;
using ui::LPARAM;
using ui::LVIS_FOCUSED;
using ui::LVIS_SELECTED;
using ui::UINT;

// Rows over a vector, as the program's sources over their snapshots are,
// remembering which rows the list asked for and the hints it gave.
class VectorRows : public ui::ListRowSource {
 public:
  struct Row {
    std::string name;
    LPARAM data;
  };
  std::vector<Row> rows;
  bool sorts = true;
  mutable std::set<int> asked;
  std::vector<std::pair<int, int>> hints;

  static VectorRows Numbered(int count) {
    VectorRows r;
    for (int i = 0; i < count; ++i)
      r.rows.push_back({"row " + std::to_string(i), i});
    return r;
  }
  int RowCount() const override { return static_cast<int>(rows.size()); }
  std::string Text(int row, int column) const override {
    asked.insert(row);
    const Row& r = rows.at(static_cast<size_t>(row));
    return column == 0 ? r.name : std::to_string(r.data);
  }
  int Image(int row, int column) const override { return column == 0 ? row % 3 : -1; }
  LPARAM Data(int row) const override { return rows.at(static_cast<size_t>(row)).data; }
  [[nodiscard]] bool Reorder(const std::vector<int>& order) override {
    if (!sorts)
      return false;
    std::vector<Row> moved;
    for (int from : order)
      moved.push_back(rows.at(static_cast<size_t>(from)));
    rows = std::move(moved);
    return true;
  }
  void CacheHint(int first, int last) override { hints.emplace_back(first, last); }
};

class OwnerDataTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    list = dlg.ListView(kOwnerData);
    list.InsertColumn(0, "Name", ui::LVCFMT_LEFT, 120);
    list.InsertColumn(1, "Data", ui::LVCFMT_RIGHT, 60);
  }
  // The rows selected, and the focused one, by name.
  std::vector<std::string> Selected() const {
    std::vector<std::string> names;
    for (int r = list.GetNextSelected(); r >= 0; r = list.GetNextSelected(r))
      names.push_back(list.GetItemText(r, 0));
    return names;
  }
  std::string Focused() const {
    const int r = list.GetNextItem(-1, ui::LVNI_FOCUSED);
    return r < 0 ? std::string() : list.GetItemText(r, 0);
  }
  ui::ListCtrl list;
};

// The list shows the source's rows and keeps no cells: the calls that would
// store one are refused, and a plain list takes no source.
TEST_F(OwnerDataTest, RowsComeFromTheSource) {
  VectorRows rows = VectorRows::Numbered(5);
  ASSERT_TRUE(list.SetRowSource(&rows));
  EXPECT_EQ(list.GetRowSource(), &rows);
  EXPECT_EQ(list.GetItemCount(), 5);
  EXPECT_EQ(list.GetItemText(2, 0), "row 2");
  EXPECT_EQ(list.GetItemText(2, 1), "2");
  EXPECT_EQ(list.GetItemText(2, 7), "") << "no such column";
  EXPECT_EQ(list.GetItemImage(4, 0), 1);
  EXPECT_EQ(list.GetItemData(3), 3);
  EXPECT_EQ(list.FindItem("ROW 4"), 4);

  EXPECT_EQ(list.InsertItem(0, "x"), -1);
  EXPECT_FALSE(list.SetItemText(0, 0, "x"));
  EXPECT_FALSE(list.SetItemImage(0, 0, 2));
  EXPECT_FALSE(list.SetItemData(0, 99));
  EXPECT_FALSE(list.DeleteItem(0));
  EXPECT_EQ(list.GetItemCount(), 5);
  EXPECT_EQ(list.GetItemText(0, 0), "row 0");

  ui::ListCtrl plain = dlg.ListView(kMulti);
  EXPECT_FALSE(plain.SetRowSource(&rows));
  EXPECT_FALSE(plain.RowsInserted(0, 1));
  EXPECT_TRUE(plain.SetItemCount(1000)) << "a plain list takes the count as a hint";
  EXPECT_EQ(plain.GetItemCount(), 0);
  EXPECT_TRUE(list.SetRowSource(nullptr));
}

// A paint asks for the rows shown and no others, after telling the source
// which rows they are; scrolling far down asks for the rows there.
TEST_F(OwnerDataTest, OnlyTheRowsShownAreAsked) {
  VectorRows rows = VectorRows::Numbered(20000);
  ASSERT_TRUE(list.SetRowSource(&rows));
  rows.asked.clear();
  rows.hints.clear();
  list.Viewport()->repaint();
  ASSERT_FALSE(rows.hints.empty());
  const auto [first, last] = rows.hints.back();
  EXPECT_EQ(first, 0);
  EXPECT_GE(last, list.GetCountPerPage() - 1);
  EXPECT_LT(last, 100);
  ASSERT_FALSE(rows.asked.empty());
  EXPECT_LE(*rows.asked.rbegin(), last) << "no row below the page";

  EXPECT_TRUE(list.EnsureVisible(15000));
  rows.asked.clear();
  list.Viewport()->repaint();
  const auto [top, bottom] = rows.hints.back();
  EXPECT_LE(top, 15000);
  EXPECT_GE(bottom, 15000);
  for (int row : rows.asked)
    EXPECT_TRUE(row == 0 || (row >= top && row <= bottom)) << row;  // row 0 sizes the rows
  EXPECT_TRUE(list.SetRowSource(nullptr));
}

// Selection and focus belong to rows: a refresh that keeps the count keeps
// them, inserts, removals and moves carry them along, rows that go take
// theirs with them, and none of it is told. What the user or the program
// changes afterwards is told from the states the rows really had.
TEST_F(OwnerDataTest, StatesFollowTheirRowsThroughRefreshes) {
  VectorRows rows = VectorRows::Numbered(8);
  ASSERT_TRUE(list.SetRowSource(&rows));
  EXPECT_TRUE(list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_TRUE(list.SetItemState(5, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
  const auto told = dlg.Seen(ui::LVN_ITEMCHANGED, kOwnerData);
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back().item, 5);
  EXPECT_EQ(told.back().newState, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(told.back().lParam, 5) << "the source's item data";
  dlg.seen.clear();

  for (VectorRows::Row& r : rows.rows)
    r.name += " (new)";
  ASSERT_TRUE(list.RowsReset());
  EXPECT_EQ(list.GetItemText(2, 0), "row 2 (new)");
  EXPECT_EQ(Selected(), (std::vector<std::string>{"row 2 (new)", "row 5 (new)"}));
  EXPECT_EQ(Focused(), "row 5 (new)");

  rows.rows.insert(rows.rows.begin(), {{"top a", 100}, {"top b", 101}});
  ASSERT_TRUE(list.RowsInserted(0, 2));
  EXPECT_EQ(list.GetNextSelected(), 4);
  EXPECT_EQ(Focused(), "row 5 (new)");

  rows.rows.erase(rows.rows.begin() + 1, rows.rows.begin() + 3);  // "top b" and "row 0"
  ASSERT_TRUE(list.RowsRemoved(1, 2));
  EXPECT_EQ(Selected(), (std::vector<std::string>{"row 2 (new)", "row 5 (new)"}));

  std::vector<int> reversed(rows.rows.size());
  for (size_t i = 0; i < reversed.size(); ++i)
    reversed[i] = static_cast<int>(reversed.size() - 1 - i);
  std::reverse(rows.rows.begin(), rows.rows.end());
  ASSERT_TRUE(list.RowsMoved(reversed));
  EXPECT_EQ(Selected(), (std::vector<std::string>{"row 5 (new)", "row 2 (new)"}));
  EXPECT_FALSE(list.RowsMoved({0, 0, 1})) << "not a permutation of the rows";

  // The focused row goes with a shrinking refresh: the focus passes on.
  const int focused = list.GetNextItem(-1, ui::LVNI_FOCUSED);
  rows.rows.resize(static_cast<size_t>(focused));
  ASSERT_TRUE(list.SetItemCount(0));  // a source's own count holds
  EXPECT_EQ(list.GetItemCount(), focused);
  EXPECT_EQ(list.GetSelectedCount(), 0);
  EXPECT_TRUE(dlg.Seen(ui::LVN_ITEMCHANGED, kOwnerData).empty()) << "nothing told so far";

  const int now = list.GetNextItem(-1, ui::LVNI_FOCUSED);
  ASSERT_GE(now, 0);
  EXPECT_TRUE(list.SetItemState(now, LVIS_SELECTED, LVIS_SELECTED));
  const auto changes = dlg.Seen(ui::LVN_ITEMCHANGED, kOwnerData);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].item, now);
  EXPECT_EQ(changes[0].oldState, LVIS_FOCUSED);
  EXPECT_EQ(changes[0].newState, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(changes[0].lParam, rows.rows[static_cast<size_t>(now)].data);

  // A tell the source contradicts shows what the source has.
  rows.rows.push_back({"late", 7});
  EXPECT_FALSE(list.RowsInserted(0, 3));
  EXPECT_EQ(list.GetItemCount(), rows.RowCount());
  EXPECT_TRUE(list.SetRowSource(nullptr));
}

// A sort decides the order from the source's item data and has the source
// reorder; the states follow their rows. A source that does not sort
// refuses, and nothing moves.
TEST_F(OwnerDataTest, SortingHasTheSourceReorder) {
  VectorRows rows;
  rows.rows = {{"c", 30}, {"a", 10}, {"d", 40}, {"b", 20}};
  ASSERT_TRUE(list.SetRowSource(&rows));
  EXPECT_TRUE(list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED));  // "d"
  dlg.seen.clear();
  ASSERT_TRUE(list.SortItems([](LPARAM a, LPARAM b) { return (a > b) - (a < b); }));
  std::vector<std::string> names;
  for (int r = 0; r < list.GetItemCount(); ++r)
    names.push_back(list.GetItemText(r, 0));
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(Selected(), (std::vector<std::string>{"d"}));
  EXPECT_TRUE(dlg.Seen(ui::LVN_ITEMCHANGED, kOwnerData).empty());

  rows.sorts = false;
  EXPECT_FALSE(list.SortItems([](LPARAM a, LPARAM b) { return (b > a) - (b < a); }));
  EXPECT_EQ(list.GetItemText(0, 0), "a");
  EXPECT_EQ(Selected(), (std::vector<std::string>{"d"}));
  EXPECT_TRUE(list.SetRowSource(nullptr));
}

// Without a source the owner answers: LVN_GETDISPINFO for each cell asked,
// LVN_ODCACHEHINT before a paint, as many rows as SetItemCount said.
TEST_F(OwnerDataTest, WithoutASourceTheOwnerAnswers) {
  std::set<int> askedRows;
  dlg.answer[ui::LVN_GETDISPINFO] = [&](ui::NotifyInfo& n) {
    askedRows.insert(n.item);
    if (n.mask & ui::LVIF_TEXT)
      n.text = "item " + std::to_string(n.item) + "." + std::to_string(n.subItem);
    if (n.mask & ui::LVIF_IMAGE)
      n.image = n.item % 2;
  };
  ASSERT_TRUE(list.SetItemCount(5000));
  EXPECT_EQ(list.GetItemCount(), 5000);
  EXPECT_EQ(list.GetItemText(7, 1), "item 7.1");
  EXPECT_EQ(list.GetItemImage(3, 0), 1);
  EXPECT_EQ(list.GetRowSource(), nullptr);

  askedRows.clear();
  dlg.seen.clear();
  list.Viewport()->repaint();
  const auto hints = dlg.Seen(ui::LVN_ODCACHEHINT, kOwnerData);
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0].item, 0);
  EXPECT_LT(hints[0].itemTo, 100);
  ASSERT_FALSE(askedRows.empty());
  EXPECT_LE(*askedRows.rbegin(), hints[0].itemTo);
  list.Viewport()->repaint();
  EXPECT_EQ(dlg.Seen(ui::LVN_ODCACHEHINT, kOwnerData).size(), 1u) << "the same rows: no new hint";

  EXPECT_TRUE(list.SetItemState(4999, LVIS_SELECTED, LVIS_SELECTED));
  ASSERT_TRUE(list.RowsInserted(0, 10));
  EXPECT_EQ(list.GetItemCount(), 5010);
  EXPECT_EQ(list.GetNextSelected(), 5009);
  ASSERT_TRUE(list.RowsRemoved(0, 5000));
  EXPECT_EQ(list.GetItemCount(), 10);
  EXPECT_EQ(list.GetNextSelected(), 9);
  ASSERT_TRUE(list.DeleteAllItems());
  EXPECT_EQ(list.GetItemCount(), 0);
}

}  // namespace
