#pragma once
// Internal: the rows of a list control as one Qt table model. A plain list
// keeps its rows' cells and item data here; an owner-data list asks its
// row source for them. Either way each row keeps here the states the model
// owns (cut, drop highlight, state image) and the state last told to the
// owner; selection and focus are the selection model's. Rows lie in a
// RowStore, so rows go in and out anywhere as cheaply as at the end.
#include <kelnui/imagelist.h>
#include <kelnui/listrowsource.h>
#include <kelnui/wintypes.h>

#include <QAbstractTableModel>

#include <functional>
#include <vector>

#include "itemviews.h"
#include "rowstore.h"

namespace ui {

class ListModel : public QAbstractTableModel {
 public:
  struct Cell {
    QString text;
    int image = -1;
  };
  struct Row {
    std::vector<Cell> cells;  // a plain list's; none in an owner-data list
    LPARAM data = 0;          // a plain list's
    UINT state = 0;           // LVIS_CUT, LVIS_DROPHILITED, the state image bits
    UINT told = 0;            // the state LVN_ITEMCHANGED told last (selection, focus too)
  };
  struct Column {
    QString heading;
    int format = 0;
  };

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // What a row shows, from the cells or from the source.
  QString text(int row, int col) const;
  int image(int row, int col) const;
  LPARAM rowParam(int row) const;

  // ---- Rows of a plain list
  int insertItem(int row, const QString& text, int image);
  // The cell of a row's column, made when the row has none yet; null for a
  // row or column the list does not have, and in an owner-data list.
  Cell* cell(int row, int col);

  // ---- Rows of an owner-data list: they come from the source, whose
  // owner tells the changes.
  bool ownerData() const { return source_ != nullptr; }
  ListRowSource* source() const { return source_; }
  // A new source: the rows are its, none with a state.
  void setSource(ListRowSource* source);
  // `count` new rows at `first`.
  void addRows(int first, int count);
  // Rows first to last show something else now.
  void redraw(int first, int last);

  // ---- Either
  [[nodiscard]] bool dropRows(int first, int count);
  // Row i is what row order[i] was; states, selection and focus follow.
  void reorderRows(const std::vector<int>& order);
  void clear();
  Row* row(int r);
  const Row* row(int r) const;
  int count() const { return rows_.size(); }
  // Tells the views that a row's cells or states changed.
  void touch(int row, int col = -1);

  int insertColumn(int col, const QString& heading, int format);
  [[nodiscard]] bool removeColumn(int col);
  Column* column(int col);
  int columns() const { return static_cast<int>(columns_.size()); }

  // Reorders the rows stably by the comparison of their item data;
  // selection and focus follow their rows. False when an owner-data
  // list's source does not sort.
  [[nodiscard]] bool sortBy(const std::function<int(LPARAM, LPARAM)>& compare);

  void setImages(int which, const ImageList& list);
  ImageList images(int which) const;
  void setIconView(bool icon) { iconView_ = icon; }
  void setCheckBoxes(bool on);
  bool checkBoxes() const { return checkBoxes_; }
  void setEditable(bool on) { editable_ = on; }
  void setHot(int row);
  int hot() const { return hot_; }

  // Called when the user (or the program through the check role) changes a
  // row's state image: old and new state bits.
  std::function<void(int row, UINT oldState, UINT newState)> onStateImage;

 private:
  QVariant roleData(const QModelIndex& index, const Row& row, int role) const;
  Row newRow() const;

  RowStore<Row> rows_;
  std::vector<Column> columns_;
  ListRowSource* source_ = nullptr;
  ImageList normal_, small_, state_;
  bool iconView_ = false;
  bool checkBoxes_ = false;
  bool editable_ = false;
  int hot_ = -1;
};

// Stable merge sort of the indexes 0..count-1 by a three-way comparison;
// any comparison, even one that contradicts itself, gives a permutation.
template <class Compare>
std::vector<int> StableOrder(int count, Compare compare) {
  std::vector<int> order(static_cast<size_t>(std::max(0, count)));
  for (int i = 0; i < count; ++i)
    order[static_cast<size_t>(i)] = i;
  // Bottom-up merge sort: every step only asks whether the right element
  // comes strictly before the left one, so equal items keep their order and
  // no index ever leaves the range, whatever the comparison answers.
  std::vector<int> buffer(order.size());
  for (size_t width = 1; width < order.size(); width *= 2) {
    for (size_t lo = 0; lo < order.size(); lo += 2 * width) {
      size_t mid = std::min(lo + width, order.size());
      size_t hi = std::min(lo + 2 * width, order.size());
      size_t a = lo, b = mid, out = lo;
      while (a < mid && b < hi)
        buffer[out++] = compare(order[b], order[a]) < 0 ? order[b++] : order[a++];
      while (a < mid)
        buffer[out++] = order[a++];
      while (b < hi)
        buffer[out++] = order[b++];
    }
    order.swap(buffer);
  }
  return order;
}

}  // namespace ui
