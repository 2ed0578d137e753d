/*
 * ListModel shows a list control's rows to Qt views as a flat table. row() and count() guard every
 * index, and text(), image() and rowParam() read either the stored cells or the ListRowSource.
 * roleData() turns a row's state bits into the roles the views and the delegate ask for. Every
 * change to rows, columns, images or states is announced through begin/end pairs or dataChanged,
 * so views and the selection model stay in step. A list with no columns still presents one, which
 * is why many bounds use max(1, columns()).
 */
#include "listctrlmodel.h"

#include <kelnui/listctrl.h>

namespace ui {

namespace {

Qt::Alignment alignmentOf(int format) {
  // Anything other than LVCFMT_RIGHT or LVCFMT_CENTER aligns left, and text is always centred
  // vertically.
  const Qt::Alignment a = format == LVCFMT_RIGHT    ? Qt::AlignRight
                          : format == LVCFMT_CENTER ? Qt::AlignHCenter
                                                    : Qt::AlignLeft;
  return a | Qt::AlignVCenter;
}

}  // namespace

int ListModel::rowCount(const QModelIndex& parent) const {
  // A table has no children, so any valid parent has zero rows.
  return parent.isValid() ? 0 : count();
}

int ListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(1, columns());
}

const ListModel::Row* ListModel::row(int r) const {
  // Returns null for any index outside 0..count-1, so callers can check existence and fetch the
  // row in one step.
  return r >= 0 && r < count() ? &rows_[r] : nullptr;
}

ListModel::Row* ListModel::row(int r) {
  return r >= 0 && r < count() ? &rows_[r] : nullptr;
}

QString ListModel::text(int r, int col) const {
  const Row* it = row(r);
  if (!it || col < 0 || col >= std::max(1, columns()))
    return {};
  // An owner-data list asks its source for every text, and only after the row and column bounds
  // have passed.
  if (source_)
    return QString::fromStdString(source_->Text(r, col));
  // A plain row may hold fewer cells than there are columns; a missing cell reads as empty text.
  return col < static_cast<int>(it->cells.size()) ? it->cells[static_cast<size_t>(col)].text
                                                  : QString();
}

int ListModel::image(int r, int col) const {
  const Row* it = row(r);
  if (!it || col < 0 || col >= std::max(1, columns()))
    return -1;
  if (source_)
    return source_->Image(r, col);
  return col < static_cast<int>(it->cells.size()) ? it->cells[static_cast<size_t>(col)].image : -1;
}

LPARAM ListModel::rowParam(int r) const {
  const Row* it = row(r);
  if (!it)
    return 0;
  return source_ ? source_->Data(r) : it->data;
}

ListModel::Cell* ListModel::cell(int r, int col) {
  // Owner-data lists get null because their cells belong to the source. A plain row that is too
  // short grows up to col, so writing column 3 of a one-cell row creates cells 1 to 3.
  Row* it = source_ ? nullptr : row(r);
  if (!it || col < 0 || col >= std::max(1, columns()))
    return nullptr;
  if (static_cast<int>(it->cells.size()) <= col)
    it->cells.resize(static_cast<size_t>(col) + 1);
  return &it->cells[static_cast<size_t>(col)];
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
  const Row* it = row(index.row());
  return it ? roleData(index, *it, role) : QVariant();
}

void ListModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const {
  // The delegate asks several roles of a cell at once: one row lookup.
  const Row* it = row(index.row());
  for (QModelRoleData& d : roleDataSpan)
    d.setData(it ? roleData(index, *it, d.role()) : QVariant());
}

QVariant ListModel::roleData(const QModelIndex& index, const Row& it, int role) const {
  const int col = index.column();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return text(index.row(), col);
    case Qt::DecorationRole: {
      const int i = image(index.row(), col);
      if (i < 0)
        return {};
      // The icon view draws from the normal list and every other view from the small one. A null
      // icon is reported as no decoration.
      QIcon icon = (iconView_ ? normal_ : small_).GetIcon(i);
      return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case Qt::TextAlignmentRole:
      // The implicit column of a column-less list has no format, so it keeps the view's default
      // alignment.
      if (col >= columns())
        return {};
      return QVariant::fromValue(alignmentOf(columns_[static_cast<size_t>(col)].format));
    case Qt::CheckStateRole:
      if (!checkBoxes_ || col != 0)
        return {};
      // With check boxes on, state image 2 reads as Checked and anything else as Unchecked.
      return ((it.state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2)) ? Qt::Checked
                                                                            : Qt::Unchecked;
    case kStateImageRole: {
      if (checkBoxes_ || col != 0)
        return {};
      // Without check boxes, the state-image bits pick an image from the state list, counting from
      // one: field value 3 picks image 2, and 0 shows nothing.
      int i = static_cast<int>((it.state & LVIS_STATEIMAGEMASK) >> 12);
      QIcon icon = i > 0 ? state_.GetIcon(i - 1) : QIcon();
      return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case kCutRole:
      return (it.state & LVIS_CUT) != 0;
    case kDropHiliteRole:
      return (it.state & LVIS_DROPHILITED) != 0;
    case kHotRole:
      return index.row() == hot_;
    default:
      return {};
  }
}

bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  Row* it = row(index.row());
  // Only the check state is written here, and only while check boxes are on; any other role
  // returns false.
  if (!it || role != Qt::CheckStateRole || !checkBoxes_)
    return false;
  const UINT old = it->state;
  // Any value other than Qt::Checked, including partially checked, unchecks the row.
  const int i = value.toInt() == Qt::Checked ? 2 : 1;
  it->state = (it->state & ~LVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(i);
  touch(index.row(), 0);
  // The views are told either way, but the callback fires only when the state really changed.
  if (old != it->state && onStateImage)
    onStateImage(index.row(), old, it->state);
  return true;
}

QVariant ListModel::headerData(int section, Qt::Orientation o, int role) const {
  // Only horizontal headers of real columns have data, so the column-less list's single column
  // shows no heading.
  if (o != Qt::Horizontal || section < 0 || section >= columns())
    return {};
  if (role == Qt::DisplayRole)
    return columns_[static_cast<size_t>(section)].heading;
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(alignmentOf(columns_[static_cast<size_t>(section)].format));
  return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
  if (!row(index.row()))
    return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (index.column() == 0 && editable_)
    f |= Qt::ItemIsEditable;
  if (index.column() == 0 && checkBoxes_)
    f |= Qt::ItemIsUserCheckable;
  return f;
}

ListModel::Row ListModel::newRow() const {
  Row r;
  // With check boxes on, a new row starts unchecked (state image 1) rather than with no state
  // image.
  if (checkBoxes_)
    r.state = INDEXTOSTATEIMAGEMASK(1);
  // told starts equal to state, so a new row's initial state counts as already reported.
  r.told = r.state;
  return r;
}

int ListModel::insertItem(int r, const QString& text, int image) {
  // Any position outside 0..count appends the item at the end.
  if (r < 0 || r > count())
    r = count();
  Row it = newRow();
  it.cells.resize(static_cast<size_t>(std::max(1, columns())));
  it.cells[0].text = text;
  it.cells[0].image = image;
  beginInsertRows(QModelIndex(), r, r);
  rows_.insert(r, std::move(it));
  // A hot row at or after the insert point moves down along with its row.
  if (hot_ >= r)
    ++hot_;
  endInsertRows();
  return r;
}

void ListModel::setSource(ListRowSource* source) {
  beginResetModel();
  source_ = source;
  rows_.clear();
  // One blank row is made per source row, and a negative count gives none. The old rows and their
  // states are dropped inside the reset.
  if (source_)
    rows_.insert(0, std::max(0, source_->RowCount()), newRow());
  hot_ = -1;
  endResetModel();
}

void ListModel::addRows(int first, int n) {
  // Bad ranges are ignored; first may equal count, which appends.
  if (n <= 0 || first < 0 || first > count())
    return;
  beginInsertRows(QModelIndex(), first, first + n - 1);
  rows_.insert(first, n, newRow());
  if (hot_ >= first)
    hot_ += n;
  endInsertRows();
}

void ListModel::redraw(int first, int last) {
  first = std::max(first, 0);
  // The range is clipped to existing rows. On an empty model last becomes -1 and nothing is
  // emitted.
  last = std::min(last, count() - 1);
  if (first <= last)
    emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

bool ListModel::dropRows(int first, int n) {
  // The whole range must exist; otherwise nothing is removed and false is returned.
  if (n <= 0 || first < 0 || first + n > count())
    return false;
  beginRemoveRows(QModelIndex(), first, first + n - 1);
  rows_.erase(first, n);
  // A hot row inside the removed range is lost, and one after it moves up by n: removing 2 rows at
  // 3 takes hot row 7 to 5.
  if (hot_ >= first && hot_ < first + n)
    hot_ = -1;
  else if (hot_ >= first + n)
    hot_ -= n;
  endRemoveRows();
  return true;
}

void ListModel::clear() {
  // An already empty model sends no signal, since beginRemoveRows would otherwise get the range
  // 0..-1.
  if (rows_.empty())
    return;
  beginRemoveRows(QModelIndex(), 0, count() - 1);
  rows_.clear();
  hot_ = -1;
  endRemoveRows();
}

void ListModel::touch(int r, int col) {
  if (!row(r))
    return;
  // A col of -1 reports the whole row as changed.
  QModelIndex a = index(r, col < 0 ? 0 : col);
  QModelIndex b = index(r, col < 0 ? columnCount() - 1 : col);
  emit dataChanged(a, b);
}

int ListModel::insertColumn(int col, const QString& heading, int format) {
  if (col < 0 || col > columns())
    col = columns();
  // The first column of a list without columns already shows as one.
  const bool first = columns() == 0;
  // When the first real column takes over from the implicit one, the column count views see stays
  // at 1. So no column insert is announced, only a header change.
  if (!first)
    beginInsertColumns(QModelIndex(), col, col);
  columns_.insert(columns_.begin() + col, Column{heading, format});
  if (!first) {
    // Rows without cells, such as owner-data rows, stay empty. Other rows get an empty cell at
    // col, or at their end if they are shorter than that.
    rows_.forEach([col](Row& it) {
      if (!it.cells.empty())
        it.cells.insert(it.cells.begin() + std::min<size_t>(col, it.cells.size()), Cell{});
    });
    endInsertColumns();
  } else {
    emit headerDataChanged(Qt::Horizontal, 0, 0);
  }
  return col;
}

bool ListModel::removeColumn(int col) {
  if (col < 0 || col >= columns())
    return false;
  // Removing the last real column leaves the implicit one, so views still see one column and only
  // the header changes.
  const bool last = columns() == 1;
  if (!last)
    beginRemoveColumns(QModelIndex(), col, col);
  columns_.erase(columns_.begin() + col);
  if (!last) {
    rows_.forEach([col](Row& it) {
      // Rows whose cells stop before col have nothing to remove.
      if (col < static_cast<int>(it.cells.size()))
        it.cells.erase(it.cells.begin() + col);
    });
    endRemoveColumns();
  } else {
    emit headerDataChanged(Qt::Horizontal, 0, 0);
  }
  return true;
}

ListModel::Column* ListModel::column(int col) {
  return col >= 0 && col < columns() ? &columns_[static_cast<size_t>(col)] : nullptr;
}

bool ListModel::sortBy(const std::function<int(LPARAM, LPARAM)>& compare) {
  // Fewer than two rows are already in order.
  if (count() < 2)
    return true;
  // The item data once each, not twice a comparison.
  std::vector<LPARAM> keys(static_cast<size_t>(count()));
  for (int r = 0; r < count(); ++r)
    keys[static_cast<size_t>(r)] = rowParam(r);
  // order[i] is the old row that moves to position i.
  const std::vector<int> order = StableOrder(count(), [&](int a, int b) {
    return compare(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)]);
  });
  // The source must reorder its own data first; if it refuses, the rows stay as they were.
  if (source_ && !source_->Reorder(order))
    return false;
  reorderRows(order);
  return true;
}

void ListModel::reorderRows(const std::vector<int>& order) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // This inverts order: with order {2,0,1}, old row 2 goes to 0, row 0 to 1 and row 1 to 2, so
  // newRowOf is {1,2,0}.
  std::vector<int> newRowOf(order.size());
  for (size_t i = 0; i < order.size(); ++i)
    newRowOf[static_cast<size_t>(order[i])] = static_cast<int>(i);
  rows_.reorder(order);
  if (hot_ >= 0)
    hot_ = newRowOf[static_cast<size_t>(hot_)];
  // Persistent indexes, which the selection model holds, are moved to their rows' new places
  // between the two layout signals.
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& i : before)
    after << index(newRowOf[static_cast<size_t>(i.row())], i.column());
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListModel::setImages(int which, const ImageList& list) {
  // Any which other than normal or small sets the state list.
  if (which == LVSIL_NORMAL)
    normal_ = list;
  else if (which == LVSIL_SMALL)
    small_ = list;
  else
    state_ = list;
  // Every cell is repainted, since any of them may show a picture from the new list.
  if (count() > 0)
    emit dataChanged(index(0, 0), index(count() - 1, columnCount() - 1));
}

ImageList ListModel::images(int which) const {
  return which == LVSIL_NORMAL ? normal_ : which == LVSIL_SMALL ? small_ : state_;
}

void ListModel::setCheckBoxes(bool on) {
  // Setting the same value again does nothing.
  if (on == checkBoxes_)
    return;
  checkBoxes_ = on;
  rows_.forEach([on](Row& it) {
    // Turning check boxes on gives each row that has no state image the unchecked one. Turning
    // them off clears every row's state-image bits, including any other state image.
    if (on && !(it.state & LVIS_STATEIMAGEMASK))
      it.state |= INDEXTOSTATEIMAGEMASK(1);
    if (!on)
      it.state &= ~LVIS_STATEIMAGEMASK;
  });
  if (count() > 0)
    emit dataChanged(index(0, 0), index(count() - 1, 0));
}

void ListModel::setHot(int r) {
  int old = hot_;
  // A row that does not exist clears the hot item. Both the old and the new hot rows are
  // repainted.
  hot_ = row(r) ? r : -1;
  if (old >= 0)
    touch(old);
  if (hot_ >= 0)
    touch(hot_);
}

}  // namespace ui
