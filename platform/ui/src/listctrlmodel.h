#pragma once
// Internal: the items of a list control as a Qt table model. Row r is
// item r; each item keeps its cells (text and image), its data and the
// states the model owns (cut, drop highlight, state image); selection and
// focus are the selection model's.
#include <kelnui/imagelist.h>
#include <kelnui/wintypes.h>

#include <QAbstractTableModel>

#include <functional>
#include <vector>

#include "itemviews.h"

namespace ui {

class ListModel : public QAbstractTableModel {
 public:
  struct Cell {
    QString text;
    int image = -1;
  };
  struct Item {
    std::vector<Cell> cells;
    LPARAM data = 0;
    UINT state = 0;  // LVIS_CUT, LVIS_DROPHILITED, the state image bits
  };
  struct Column {
    QString heading;
    int format = 0;
  };

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  int insertItem(int row, const QString& text, int image);
  bool removeItem(int row);
  void clear();
  Item* item(int row);
  const Item* item(int row) const;
  int count() const { return static_cast<int>(items_.size()); }
  // Tells the views that a row's cells or states changed.
  void touch(int row, int col = -1);

  int insertColumn(int col, const QString& heading, int format);
  bool removeColumn(int col);
  Column* column(int col);
  int columns() const { return static_cast<int>(columns_.size()); }

  // Reorders the rows stably by `less`; selection and focus follow their rows.
  void sortBy(const std::function<int(LPARAM, LPARAM)>& compare);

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
  std::vector<Item> items_;
  std::vector<Column> columns_;
  ImageList normal_, small_, state_;
  bool iconView_ = false;
  bool checkBoxes_ = false;
  bool editable_ = false;
  int hot_ = -1;
};

// Stable merge sort of indexes by a three-way comparison; any comparison,
// even one that contradicts itself, gives a permutation.
std::vector<int> StableOrder(int count, const std::function<int(int, int)>& compare);

}  // namespace ui
