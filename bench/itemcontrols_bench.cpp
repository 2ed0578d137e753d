// Lists and trees of 100,000 rows: the window layer's list control (plain,
// filled by appending, at the top and in the middle; and owner-data over a
// row source) and its tree control, each beside a bare Qt view over the same
// data, in one run. Fills, sorts, scrolls and deleting every row from the
// top are timed with the first layout and a paint included, and the ratio
// to bare Qt is printed. The goals: the owner-data list within about 2x of
// the bare view, plain inserts at the top or in the middle no slower than
// appending, and deleting every row no slower than appending. A plain
// program: each step runs once on fresh windows, as a user's list would be
// filled once.
#include <bench/benchsupport.h>
#include <kelnui/listctrl.h>
#include <kelnui/treectrl.h>
#include <kelnui/wnd.h>

#include <QAbstractScrollArea>
#include <QAbstractTableModel>
#include <QApplication>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using keln::bench::Need;

constexpr int kRows = 100000;
constexpr int kColumns = 4;
constexpr int kScrollSteps = 200;
// Each step is timed this many times on fresh windows and the best time
// kept: the first run also pays for fonts and caches.
constexpr int kRuns = 5;

// The rows every contestant shows: a name, a size, a type and a date, and
// the size as the item data the sorts compare.
struct Rows {
  std::vector<std::array<std::string, kColumns>> cells;
  std::vector<int64_t> keys;
};

Rows makeRows() {
  Rows r;
  r.cells.resize(kRows);
  r.keys.resize(kRows);
  uint64_t seed = 88172645463325252ull;
  for (int i = 0; i < kRows; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    const int64_t size = static_cast<int64_t>(seed % 5'000'000'000ull);
    char name[32];
    std::snprintf(name, sizeof name, "file%06d.dat", i);
    r.cells[static_cast<size_t>(i)] = {name, std::to_string(size) + " bytes", "Data file",
                                       "2024-01-" + std::to_string(1 + i % 28)};
    r.keys[static_cast<size_t>(i)] = size;
  }
  return r;
}

double secondsOf(const std::function<void()>& step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Lays out and paints what the step left, as the event loop would.
void settle(QAbstractScrollArea* view) {
  QApplication::processEvents();
  view->viewport()->repaint();
}

void scrollThrough(QAbstractScrollArea* view) {
  QScrollBar* bar = view->verticalScrollBar();
  const int max = bar->maximum();
  for (int step = 0; step <= kScrollSteps; ++step) {
    bar->setValue(static_cast<int>(static_cast<int64_t>(max) * step / kScrollSteps));
    view->viewport()->repaint();
  }
}

// ---------------------------------------------------------------- bare Qt

class BareTableModel : public QAbstractTableModel {
 public:
  explicit BareTableModel(const Rows& rows) : rows_(rows) {}
  void fill() {
    beginResetModel();
    order_.resize(rows_.cells.size());
    std::iota(order_.begin(), order_.end(), 0);
    first_ = 0;
    endResetModel();
  }
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(order_.size() - first_);
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : kColumns;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole)
      return {};
    const size_t row = static_cast<size_t>(order_[first_ + static_cast<size_t>(index.row())]);
    return QString::fromStdString(rows_.cells[row][static_cast<size_t>(index.column())]);
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
      return {};
    return QString("Column %1").arg(section);
  }
  // The top row leaves: the rows start one further on.
  void dropFirst() {
    beginRemoveRows(QModelIndex(), 0, 0);
    ++first_;
    endRemoveRows();
  }
  void sortByKey() {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> before = order_;
    std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) {
      return rows_.keys[static_cast<size_t>(a)] < rows_.keys[static_cast<size_t>(b)];
    });
    std::vector<int> rowOf(order_.size());
    for (size_t i = 0; i < order_.size(); ++i)
      rowOf[static_cast<size_t>(order_[i])] = static_cast<int>(i);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    for (const QModelIndex& i : from)
      to << index(rowOf[static_cast<size_t>(before[static_cast<size_t>(i.row())])], i.column());
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }

 private:
  const Rows& rows_;
  std::vector<int> order_;
  size_t first_ = 0;  // rows dropped from the top (sorts come before)
};

struct Timing {
  double fill = 1e9, sort = 1e9, scroll = 1e9, erase = 1e9;
};

Timing timeBareList(const Rows& rows) {
  Timing t;
  QTreeView view;
  view.setRootIsDecorated(false);
  view.setUniformRowHeights(true);
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  view.resize(800, 600);
  view.show();
  BareTableModel model(rows);
  view.setModel(&model);
  t.fill = secondsOf([&] {
    model.fill();
    settle(&view);
  });
  view.selectionModel()->select(model.index(kRows / 2, 0),
                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
  t.sort = secondsOf([&] {
    model.sortByKey();
    settle(&view);
  });
  t.scroll = secondsOf([&] { scrollThrough(&view); });
  // The view is told nothing of the focus each removal moves, as our list
  // does: a view told of it lays out every row, each time.
  t.erase = secondsOf([&] {
    const QSignalBlocker quiet(view.selectionModel());
    while (model.rowCount(QModelIndex()) > 0)
      model.dropFirst();
    settle(&view);
  });
  return t;
}

// ---------------------------------------------------------------- our list

class Owner : public ui::Wnd {
 public:
  Owner() {
    AttachWidget(new QWidget);
    GetSafeHwnd()->resize(800, 600);
  }
};

QAbstractScrollArea* scrollAreaOf(const ui::ListCtrl& list) {
  return qobject_cast<QAbstractScrollArea*>(list.Viewport()->parentWidget());
}

ui::ListCtrl makeList(Owner& owner, ui::Style style) {
  ui::ListCtrl list = ui::ListCtrl::Create(owner.GetSafeHwnd(), owner, 1000, style);
  list.MoveWindow(QRect(0, 0, 800, 600));
  static const char* const kHeadings[kColumns] = {"Name", "Size", "Type", "Date"};
  for (int c = 0; c < kColumns; ++c)
    list.InsertColumn(c, kHeadings[c], ui::LVCFMT_LEFT, 150);
  owner.GetSafeHwnd()->show();
  return list;
}

int compareKeys(ui::LPARAM a, ui::LPARAM b, ui::LPARAM) {
  return (a > b) - (a < b);
}

// The middle row selected, the rows sorted by their item data, then
// scrolled through.
void sortAndScroll(ui::ListCtrl& list, Timing& t) {
  Need(list.SetItemState(kRows / 2, ui::LVIS_SELECTED, ui::LVIS_SELECTED), "selecting a row");
  t.sort = secondsOf([&] {
    Need(list.SortItems(compareKeys, 0), "sorting the rows");
    settle(scrollAreaOf(list));
  });
  t.scroll = secondsOf([&] { scrollThrough(scrollAreaOf(list)); });
}

enum class Place { End, Top, Middle };

Timing timePlainList(const Rows& rows, Place place) {
  Timing t;
  Owner owner;
  ui::ListCtrl list = makeList(owner, 0);
  t.fill = secondsOf([&] {
    for (int n = 0; n < kRows; ++n) {
      // At the end and at the top the rows end in the same order; in the
      // middle each goes in at the middle row of those so far.
      int i = n, at = n;
      if (place == Place::Top) {
        i = kRows - 1 - n;
        at = 0;
      } else if (place == Place::Middle) {
        at = n / 2;
      }
      const auto& cells = rows.cells[static_cast<size_t>(i)];
      const int row = list.InsertItem(at, cells[0]);
      for (int c = 1; c < kColumns; ++c)
        Need(list.SetItemText(row, c, cells[static_cast<size_t>(c)]), "a cell's text");
      Need(list.SetItemData(row, rows.keys[static_cast<size_t>(i)]), "a row's data");
    }
    settle(scrollAreaOf(list));
  });
  if (place != Place::Middle && list.GetItemText(kRows / 2, 0) != rows.cells[kRows / 2][0]) {
    std::fprintf(stderr, "the plain list's rows are out of order\n");
    std::exit(1);
  }
  sortAndScroll(list, t);
  // Every row deleted, one at a time from the top, the selected one among them.
  t.erase = secondsOf([&] {
    while (list.GetItemCount() > 0)
      Need(list.DeleteItem(0), "deleting a row");
    settle(scrollAreaOf(list));
  });
  return t;
}

// An owner-data list over the rows, as the program's lists over their
// snapshots are: texts made on request, a sort that reorders an index.
class BenchRows : public ui::ListRowSource {
 public:
  explicit BenchRows(const Rows& rows) : rows_(rows), order_(rows.cells.size()) {
    std::iota(order_.begin(), order_.end(), 0);
  }
  int RowCount() const override { return static_cast<int>(order_.size()); }
  std::string Text(int row, int column) const override {
    return rows_.cells[at(row)][static_cast<size_t>(column)];
  }
  ui::LPARAM Data(int row) const override { return rows_.keys[at(row)]; }
  [[nodiscard]] bool Reorder(const std::vector<int>& order) override {
    std::vector<int> moved(order.size());
    for (size_t i = 0; i < order.size(); ++i)
      moved[i] = order_[static_cast<size_t>(order[i])];
    order_ = std::move(moved);
    return true;
  }

 private:
  size_t at(int row) const { return static_cast<size_t>(order_[static_cast<size_t>(row)]); }
  const Rows& rows_;
  std::vector<int> order_;
};

Timing timeOwnerDataList(const Rows& rows) {
  Timing t;
  Owner owner;
  ui::ListCtrl list = makeList(owner, ui::LVS_OWNERDATA);
  BenchRows source(rows);
  t.fill = secondsOf([&] {
    Need(list.SetRowSource(&source), "the row source");
    settle(scrollAreaOf(list));
  });
  if (list.GetItemCount() != kRows || list.GetItemText(kRows / 2, 0) != rows.cells[kRows / 2][0]) {
    std::fprintf(stderr, "the owner-data list does not show the rows\n");
    std::exit(1);
  }
  sortAndScroll(list, t);
  return t;
}

// Keeps the best time of each step.
void keepBest(Timing& best, const Timing& t) {
  best.fill = std::min(best.fill, t.fill);
  best.sort = std::min(best.sort, t.sort);
  best.scroll = std::min(best.scroll, t.scroll);
  best.erase = std::min(best.erase, t.erase);
}

// ---------------------------------------------------------------- trees

// A parent with every row as its child, filled by appending or at the
// front, walked as a program walks children, sorted by name and scrolled.
Timing timeOurTree(const Rows& rows, bool atFront) {
  Timing t;
  Owner owner;
  ui::TreeCtrl tree = ui::TreeCtrl::Create(owner.GetSafeHwnd(), owner, 1001,
                                           ui::TVS_HASBUTTONS | ui::TVS_LINESATROOT);
  tree.MoveWindow(QRect(0, 0, 800, 600));
  owner.GetSafeHwnd()->show();
  auto* view = qobject_cast<QAbstractScrollArea*>(tree.Viewport()->parentWidget());
  ui::HTREEITEM parent = tree.InsertItem("All files");
  t.fill = secondsOf([&] {
    (void)tree.Expand(parent, ui::TVE_EXPAND);  // still childless: opens nothing yet
    for (int n = 0; n < kRows; ++n) {
      // Names in reverse, so the sort has work to do.
      const int i = atFront ? n : kRows - 1 - n;
      tree.InsertItem(rows.cells[static_cast<size_t>(i)][0], parent,
                      atFront ? ui::TVI_FIRST : ui::TVI_LAST);
    }
    Need(tree.Expand(parent, ui::TVE_EXPAND), "expanding the parent");
    settle(view);
    int seen = 0;
    for (ui::HTREEITEM c = tree.GetChildItem(parent); c; c = tree.GetNextSiblingItem(c))
      ++seen;
    if (seen != kRows) {
      std::fprintf(stderr, "the tree lost children\n");
      std::exit(1);
    }
  });
  t.sort = secondsOf([&] {
    Need(tree.SortChildren(parent), "sorting the children");
    settle(view);
  });
  t.scroll = secondsOf([&] { scrollThrough(view); });
  return t;
}

Timing timeBareTree(const Rows& rows) {
  Timing t;
  QTreeView view;
  view.setUniformRowHeights(true);
  view.resize(800, 600);
  view.show();
  QStandardItemModel model;
  view.setModel(&model);
  auto* parent = new QStandardItem("All files");
  model.appendRow(parent);
  t.fill = secondsOf([&] {
    view.expand(parent->index());
    for (int i = kRows - 1; i >= 0; --i)
      parent->appendRow(
          new QStandardItem(QString::fromStdString(rows.cells[static_cast<size_t>(i)][0])));
    settle(&view);
  });
  t.sort = secondsOf([&] {
    parent->sortChildren(0);
    settle(&view);
  });
  t.scroll = secondsOf([&] { scrollThrough(&view); });
  return t;
}

void printRow(const char* what, double ours, double bare) {
  std::printf("%-34s %9.3f s %9.3f s %7.2fx\n", what, ours, bare, bare > 0 ? ours / bare : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qt(argc, argv);
  const Rows rows = makeRows();

  // The contestants take turns, so a machine busy for a while slows them alike.
  Timing bare, ownerData, append, top, middle, bareTree, treeEnd, treeFront;
  for (int run = 0; run < kRuns; ++run) {
    keepBest(bare, timeBareList(rows));
    keepBest(ownerData, timeOwnerDataList(rows));
    keepBest(append, timePlainList(rows, Place::End));
    keepBest(top, timePlainList(rows, Place::Top));
    keepBest(middle, timePlainList(rows, Place::Middle));
    keepBest(bareTree, timeBareTree(rows));
    keepBest(treeEnd, timeOurTree(rows, false));
    keepBest(treeFront, timeOurTree(rows, true));
  }

  std::printf("%d rows, %d columns, best of %d    ours        bare Qt   ratio\n", kRows, kColumns,
              kRuns);
  printRow("owner-data list: fill", ownerData.fill, bare.fill);
  printRow("owner-data list: sort", ownerData.sort, bare.sort);
  printRow("owner-data list: scroll", ownerData.scroll, bare.scroll);
  printRow("plain list: fill, appending", append.fill, bare.fill);
  printRow("plain list: fill, at the top", top.fill, bare.fill);
  printRow("plain list: fill, in the middle", middle.fill, bare.fill);
  printRow("plain list: sort", append.sort, bare.sort);
  printRow("plain list: scroll", append.scroll, bare.scroll);
  printRow("plain list: delete every row from the top", append.erase, bare.erase);
  std::printf("plain list: top / append %.2fx, middle / append %.2fx, delete / append %.2fx\n",
              top.fill / append.fill, middle.fill / append.fill, append.erase / append.fill);

  printRow("tree, one parent: fill, appending", treeEnd.fill, bareTree.fill);
  printRow("tree, one parent: fill, at the front", treeFront.fill, bareTree.fill);
  printRow("tree, one parent: sort", treeEnd.sort, bareTree.sort);
  printRow("tree, one parent: scroll", treeEnd.scroll, bareTree.scroll);
  return 0;
}
