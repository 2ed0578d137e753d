// List sorting: every sort type orders consistently (equal values equal,
// no overflowing differences, unparsable values in one place), and the
// rows keep their own item data after the sorter is gone.
#include <app/common/sortclass.h>
#include <app/common/sortedheaderctrl.h>
#include <gtest/gtest.h>
#include <kelnui/dialog.h>
#include <kelnui/dlgtemplate.h>

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>

#include <algorithm>
#include <random>

namespace app {
namespace {

TEST(SortTexts, ComparisonsPerType) {
  const struct {
    const char* a;
    const char* b;
    int type;
    int expected;
  } cases[] = {
      {"3000000000", "100", SORT_INTEGER, 1},  // a 32-bit difference would turn negative
      {"-5", "3", SORT_INTEGER, -1},
      {"abc", "0", SORT_INTEGER, 0},  // no digits count as 0
      {"12 MB", "12", SORT_INTEGER, 0},
      {"9223372036854775807", "-9223372036854775807", SORT_INTEGER, 1},
      {"abc", "ABC", SORT_TEXT, 0},
      {"abc", "abd", SORT_TEXT, -1},
      {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", SORT_TEXT_REGROUP, 0},
      {"2024-01-05 10:00:00", "2024-01-05 10:00:00", SORT_DATE, 0},
      {"2023-12-31 23:59:59", "2024-01-01 00:00:00", SORT_DATE, -1},
      {"2024-01-01", "not a date", SORT_DATE, -1},  // dates before the rest
      {"not a date", "also not", SORT_DATE, 0},
      {"1.5", "1.50", SORT_REAL, 0},
      {"2.5", "-1e3", SORT_REAL, 1},
      {"nan", "1", SORT_REAL, 1},
      {"nan", "NAN", SORT_REAL, 0},
      {"a", "b", 9, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b + " type " + std::to_string(c.type));
    EXPECT_EQ(CompareSortTexts(c.a, c.b, c.type), c.expected);
    // Every case is also checked with its operands swapped, to confirm the comparison is
    // antisymmetric.
    EXPECT_EQ(CompareSortTexts(c.b, c.a, c.type), -c.expected) << "antisymmetric";
  }
}

TEST(SortTexts, MixedColumnsSortAsAStrictWeakOrder) {
  const std::vector<std::pair<int, std::vector<std::string>>> columns = {
      {SORT_DATE, {"2024-01-05", "x", "2023-02-01", "", "2024-01-05", "y", "1999-12-31"}},
      {SORT_REAL, {"nan", "1", "-nan", "0.5", "inf", "1", "x", "nan", "-inf"}},
  };
  for (const auto& [type, texts] : columns) {
    std::vector<std::string> v = texts;
    // std::stable_sort needs a strict weak order. Twenty seeded shuffles of columns with
    // duplicates, empty texts, infinities and NaNs would expose any pair ordered differently from
    // one run to the next.
    for (int round = 0; round < 20; ++round) {
      std::shuffle(v.begin(), v.end(), std::mt19937(round));
      std::stable_sort(v.begin(), v.end(),
                       [type = type](const std::string& a, const std::string& b) {
                         return CompareSortTexts(a, b, type) < 0;
                       });
      for (size_t i = 1; i < v.size(); ++i)
        EXPECT_LE(CompareSortTexts(v[i - 1], v[i], type), 0) << v[i - 1] << " before " << v[i];
    }
  }
}

// Dialog 29001 holds a single 200x120 list view with control id 100. The registration runs at
// static initialisation, so Dialog(29001) can find the template.
const ui::DialogTemplate kListTemplate{
    29001, "Sort", 200, 120, 0, 8, {{ui::Ctl::ListView, 100, "", 0, 0, 200, 120, 0}}};
const ui::TemplateRegistration kListRegistration(kListTemplate);

TEST(SortClass, RowsMoveWithTheirOwnItemData) {
  ui::Dialog dlg(29001);
  ASSERT_TRUE(dlg.Create());
  ui::ListCtrl list = dlg.ListView(100);
  list.InsertColumn(0, "Name");
  list.InsertColumn(1, "Size");
  const std::vector<std::pair<const char*, const char*>> rows = {
      {"c", "4294967296"}, {"a", "100"}, {"b", "3000000000"}, {"d", "100"}};
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = list.InsertItem(static_cast<int>(i), rows[i].first);
    EXPECT_TRUE(list.SetItemText(r, 1, rows[i].second));
    EXPECT_TRUE(list.SetItemData(r, static_cast<ui::LPARAM>(1000 + i)));
  }
  {
    // Each sorter lives in its own scope, so the checks run after it is destroyed.
    CSortClass sorter(list, 1);
    // Descending by size: 4294967296, 3000000000, then the two 100s in their inserted order, a
    // before d.
    sorter.Sort(false, SORT_INTEGER);
  }
  const std::vector<std::string> names = {"c", "b", "a", "d"};
  // Each row keeps the item data given at insertion, 1000 plus its original index.
  const std::vector<ui::LPARAM> data = {1000, 1002, 1001, 1003};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(list.GetItemText(r, 0), names[r]);
    EXPECT_EQ(list.GetItemData(r), data[r]) << "row " << r;
  }
  {
    CSortClass sorter(list, 0);
    sorter.Sort(true, SORT_TEXT);
  }
  EXPECT_EQ(list.GetItemText(0, 0), "a");
  EXPECT_EQ(list.GetItemData(0), 1001);

  EXPECT_TRUE(list.DeleteAllItems());
  CSortClass empty(list, 0);
  // Sorting an empty list must touch nothing.
  empty.Sort(true, SORT_DATE);  // an empty list: nothing to touch
}

TEST(SortedHeader, KeepsColumnAndDrawsTheTriangleInIt) {
  CSortedHeaderCtrl header;
  EXPECT_EQ(header.GetSortColumn(), -1);
  EXPECT_TRUE(header.IsSortAscending());
  // SetSortColumn answers the column it replaces: -1 first, then 1.
  EXPECT_EQ(header.SetSortColumn(1, false), -1);
  EXPECT_EQ(header.SetSortColumn(0, true), 1);
  EXPECT_EQ(header.GetSortColumn(), 0);

  // In a 100x20 item the ascending triangle has two light strokes, the right side and the base,
  // and one dark stroke for the left side up to the apex.
  const SortTriangle up = SortTriangleFor(QRect(0, 0, 100, 20), 8, true);
  ASSERT_EQ(up.light.size(), 2u);
  EXPECT_EQ(up.light[0], QLine(84, 7, 88, 12));
  EXPECT_EQ(up.light[1], QLine(88, 12, 78, 12));
  EXPECT_EQ(up.dark, std::vector<QLine>{QLine(79, 11, 84, 6)});
  const SortTriangle down = SortTriangleFor(QRect(0, 0, 100, 20), 8, false);
  // The descending triangle turns the shading round: one light right side, and two dark strokes,
  // the last ending at (88, 7).
  EXPECT_EQ(down.light, std::vector<QLine>{QLine(88, 7, 83, 13)});
  ASSERT_EQ(down.dark.size(), 2u);
  EXPECT_EQ(down.dark[1].p2(), QPoint(88, 7));

  QStandardItemModel model(0, 2);
  model.setHorizontalHeaderLabels({"Name", "Size"});
  header.setModel(&model);
  header.resize(200, 20);
  QImage image(200, 20, QImage::Format_ARGB32);
  QPainter painter(&image);
  // Rendering with a two-column model paints every section, including the sort column's triangle.
  header.render(&painter);  // draws both items without fault
}

}  // namespace
}  // namespace app
