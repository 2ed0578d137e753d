#include "listctrlmodel.h"

#include <kelnui/listctrl.h>

namespace ui {

std::vector<int> StableOrder(int count, const std::function<int(int, int)>& compare) {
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

int ListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

int ListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(1, columns());
}

const ListModel::Item* ListModel::item(int row) const {
  return row >= 0 && row < count() ? &items_[static_cast<size_t>(row)] : nullptr;
}

ListModel::Item* ListModel::item(int row) {
  return row >= 0 && row < count() ? &items_[static_cast<size_t>(row)] : nullptr;
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
  const Item* it = item(index.row());
  if (!it)
    return {};
  const int col = index.column();
  const Cell* cell =
      col < static_cast<int>(it->cells.size()) ? &it->cells[static_cast<size_t>(col)] : nullptr;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return cell ? cell->text : QString();
    case Qt::DecorationRole: {
      if (!cell || cell->image < 0)
        return {};
      QIcon icon = (iconView_ ? normal_ : small_).GetIcon(cell->image);
      return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case Qt::TextAlignmentRole: {
      if (col >= columns())
        return {};
      int f = columns_[static_cast<size_t>(col)].format;
      Qt::Alignment a = f == LVCFMT_RIGHT    ? Qt::AlignRight
                        : f == LVCFMT_CENTER ? Qt::AlignHCenter
                                             : Qt::AlignLeft;
      return QVariant::fromValue(a | Qt::AlignVCenter);
    }
    case Qt::CheckStateRole:
      if (!checkBoxes_ || col != 0)
        return {};
      return ((it->state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2)) ? Qt::Checked
                                                                             : Qt::Unchecked;
    case kStateImageRole: {
      if (checkBoxes_ || col != 0)
        return {};
      int image = static_cast<int>((it->state & LVIS_STATEIMAGEMASK) >> 12);
      QIcon icon = image > 0 ? state_.GetIcon(image - 1) : QIcon();
      return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case kCutRole:
      return (it->state & LVIS_CUT) != 0;
    case kDropHiliteRole:
      return (it->state & LVIS_DROPHILITED) != 0;
    case kHotRole:
      return index.row() == hot_;
    default:
      return {};
  }
}

bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  Item* it = item(index.row());
  if (!it || role != Qt::CheckStateRole || !checkBoxes_)
    return false;
  const UINT old = it->state;
  const int image = value.toInt() == Qt::Checked ? 2 : 1;
  it->state = (it->state & ~LVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(image);
  touch(index.row(), 0);
  if (old != it->state && onStateImage)
    onStateImage(index.row(), old, it->state);
  return true;
}

QVariant ListModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || section < 0 || section >= columns())
    return {};
  if (role == Qt::DisplayRole)
    return columns_[static_cast<size_t>(section)].heading;
  if (role == Qt::TextAlignmentRole) {
    int f = columns_[static_cast<size_t>(section)].format;
    Qt::Alignment a = f == LVCFMT_RIGHT    ? Qt::AlignRight
                      : f == LVCFMT_CENTER ? Qt::AlignHCenter
                                           : Qt::AlignLeft;
    return QVariant::fromValue(a | Qt::AlignVCenter);
  }
  return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
  if (!item(index.row()))
    return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (index.column() == 0 && editable_)
    f |= Qt::ItemIsEditable;
  if (index.column() == 0 && checkBoxes_)
    f |= Qt::ItemIsUserCheckable;
  return f;
}

int ListModel::insertItem(int row, const QString& text, int image) {
  if (row < 0 || row > count())
    row = count();
  Item it;
  it.cells.resize(static_cast<size_t>(std::max(1, columns())));
  it.cells[0].text = text;
  it.cells[0].image = image;
  if (checkBoxes_)
    it.state = INDEXTOSTATEIMAGEMASK(1);
  beginInsertRows(QModelIndex(), row, row);
  items_.insert(items_.begin() + row, std::move(it));
  if (hot_ >= row)
    ++hot_;
  endInsertRows();
  return row;
}

bool ListModel::removeItem(int row) {
  if (!item(row))
    return false;
  beginRemoveRows(QModelIndex(), row, row);
  items_.erase(items_.begin() + row);
  if (hot_ == row)
    hot_ = -1;
  else if (hot_ > row)
    --hot_;
  endRemoveRows();
  return true;
}

void ListModel::clear() {
  if (items_.empty())
    return;
  beginRemoveRows(QModelIndex(), 0, count() - 1);
  items_.clear();
  hot_ = -1;
  endRemoveRows();
}

void ListModel::touch(int row, int col) {
  if (!item(row))
    return;
  QModelIndex a = index(row, col < 0 ? 0 : col);
  QModelIndex b = index(row, col < 0 ? columnCount() - 1 : col);
  emit dataChanged(a, b);
}

int ListModel::insertColumn(int col, const QString& heading, int format) {
  if (col < 0 || col > columns())
    col = columns();
  // The first column of a list without columns already shows as one.
  const bool first = columns() == 0;
  if (!first)
    beginInsertColumns(QModelIndex(), col, col);
  columns_.insert(columns_.begin() + col, Column{heading, format});
  for (Item& it : items_) {
    if (first)
      continue;
    it.cells.insert(it.cells.begin() + std::min<size_t>(col, it.cells.size()), Cell{});
  }
  if (!first)
    endInsertColumns();
  else
    emit headerDataChanged(Qt::Horizontal, 0, 0);
  return col;
}

bool ListModel::removeColumn(int col) {
  if (col < 0 || col >= columns())
    return false;
  const bool last = columns() == 1;
  if (!last)
    beginRemoveColumns(QModelIndex(), col, col);
  columns_.erase(columns_.begin() + col);
  for (Item& it : items_) {
    if (last)
      continue;
    if (col < static_cast<int>(it.cells.size()))
      it.cells.erase(it.cells.begin() + col);
  }
  if (!last)
    endRemoveColumns();
  else
    emit headerDataChanged(Qt::Horizontal, 0, 0);
  return true;
}

ListModel::Column* ListModel::column(int col) {
  return col >= 0 && col < columns() ? &columns_[static_cast<size_t>(col)] : nullptr;
}

void ListModel::sortBy(const std::function<int(LPARAM, LPARAM)>& compare) {
  if (items_.size() < 2)
    return;
  const std::vector<int> order = StableOrder(count(), [&](int a, int b) {
    return compare(items_[static_cast<size_t>(a)].data, items_[static_cast<size_t>(b)].data);
  });
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<int> newRowOf(order.size());
  std::vector<Item> sorted;
  sorted.reserve(items_.size());
  for (size_t i = 0; i < order.size(); ++i) {
    newRowOf[static_cast<size_t>(order[i])] = static_cast<int>(i);
    sorted.push_back(std::move(items_[static_cast<size_t>(order[i])]));
  }
  items_ = std::move(sorted);
  if (hot_ >= 0)
    hot_ = newRowOf[static_cast<size_t>(hot_)];
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  for (const QModelIndex& i : before)
    after << index(newRowOf[static_cast<size_t>(i.row())], i.column());
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListModel::setImages(int which, const ImageList& list) {
  if (which == LVSIL_NORMAL)
    normal_ = list;
  else if (which == LVSIL_SMALL)
    small_ = list;
  else
    state_ = list;
  if (count() > 0)
    emit dataChanged(index(0, 0), index(count() - 1, columnCount() - 1));
}

ImageList ListModel::images(int which) const {
  return which == LVSIL_NORMAL ? normal_ : which == LVSIL_SMALL ? small_ : state_;
}

void ListModel::setCheckBoxes(bool on) {
  if (on == checkBoxes_)
    return;
  checkBoxes_ = on;
  for (Item& it : items_) {
    if (on && !(it.state & LVIS_STATEIMAGEMASK))
      it.state |= INDEXTOSTATEIMAGEMASK(1);
    if (!on)
      it.state &= ~LVIS_STATEIMAGEMASK;
  }
  if (count() > 0)
    emit dataChanged(index(0, 0), index(count() - 1, 0));
}

void ListModel::setHot(int row) {
  int old = hot_;
  hot_ = item(row) ? row : -1;
  if (old >= 0)
    touch(old);
  if (hot_ >= 0)
    touch(hot_);
}

}  // namespace ui
