/*
 * ListCtrl is a handle onto a ListControlWidget. Most calls look up the widget behind the handle
 * and return -1, 0, false or an empty value when there is none. Otherwise they forward to the
 * widget, its ListModel, or its report QTreeView. Items either live as cells in the model (a plain
 * list) or come from a ListRowSource (owner data), and the setters that write cells or item data
 * fail on the latter. Item rectangles, hit tests and drag images are built from the cell
 * rectangles of whichever view is current.
 */
#include <kelnui/listctrl.h>
#include <kelnui/wnd.h>

#include <QHeaderView>

#include <algorithm>

#include "listctrlwidget.h"

namespace ui {

namespace {
// The methods below treat a null result as having no list to work on.
ListControlWidget* list(const CtrlHandle& h) {
  return controlOf<ListControlWidget>(h.widget());
}

// The cell of an item's column, made when the item has none yet; null for
// a row or a column the list does not have, and in an owner-data list.
ListModel::Cell* cellOf(const CtrlHandle& h, int row, int subItem) {
  ListControlWidget* l = list(h);
  return l ? l->model()->cell(row, subItem) : nullptr;
}
// This is the width a new column gets when InsertColumn is passed a negative width.
constexpr int kDefaultColumnWidth = 100;
}  // namespace

// With a non-null parent, Qt deletes the widget together with its parent. The id is kept as a
// dynamic property on the widget, and the owner's handle is handed to the widget.
ListCtrl ListCtrl::Create(QWidget* parent, const Wnd& owner, int id, Style style) {
  auto* l = new ListControlWidget(parent, style);
  l->setProperty(kCtrlIdProperty, id);
  l->setOwner(owner.Handle());
  return ListCtrl(l);
}

// ---------------------------------------------------------------- styles

int ListCtrl::GetView() const {
  auto* l = list(*this);
  return l ? l->view() : -1;
}

bool ListCtrl::SetView(int view) {
  auto* l = list(*this);
  // Only values from LV_VIEW_ICON through LV_VIEW_LIST are accepted. Anything else leaves the view
  // unchanged and returns false.
  if (!l || view < LV_VIEW_ICON || view > LV_VIEW_LIST)
    return false;
  l->setView(view);
  return true;
}

void ListCtrl::SetIconSpacing(int cx, int cy) {
  // If either dimension is zero or negative, an empty QSize is passed instead of the pair.
  if (auto* l = list(*this))
    l->setIconSpacing(cx > 0 && cy > 0 ? QSize(cx, cy) : QSize());
}

Style ListCtrl::GetStyle() const {
  auto* l = list(*this);
  return l ? l->style() : 0;
}

void ListCtrl::ModifyStyle(Style remove, Style add) {
  // The remove bits are cleared before the add bits are set, so a bit named in both ends up set:
  // remove 0x4 with add 0x4 keeps 0x4.
  if (auto* l = list(*this))
    l->setStyle((l->style() & ~remove) | add);
}

UINT ListCtrl::GetExtendedStyle() const {
  auto* l = list(*this);
  return l ? l->exStyle() : 0;
}

void ListCtrl::SetExtendedStyle(UINT styles) {
  if (auto* l = list(*this))
    l->setExStyle(styles);
}

ImageList ListCtrl::SetImageList(const ImageList& images, int which) {
  auto* l = list(*this);
  if (!l)
    return {};
  ImageList old = l->model()->images(which);
  l->model()->setImages(which, images);
  // The views size their pictures by the lists they show.
  l->setView(l->view());
  return old;
}

ImageList ListCtrl::GetImageList(int which) const {
  auto* l = list(*this);
  return l ? l->model()->images(which) : ImageList();
}

// ---------------------------------------------------------------- columns

int ListCtrl::InsertColumn(int col, const std::string& heading, int format, int width) {
  auto* l = list(*this);
  if (!l)
    return -1;
  // The model clamps an out-of-range position to the end, so the index it actually used is the one
  // sized and returned.
  col = l->model()->insertColumn(col, QString::fromStdString(heading), format);
  l->report()->setColumnWidth(col, width >= 0 ? width : kDefaultColumnWidth);
  return col;
}

bool ListCtrl::DeleteColumn(int col) {
  auto* l = list(*this);
  return l && l->model()->removeColumn(col);
}

int ListCtrl::GetColumnCount() const {
  auto* l = list(*this);
  return l ? l->model()->columns() : 0;
}

int ListCtrl::GetColumnWidth(int col) const {
  auto* l = list(*this);
  // A list without columns still shows one column, so max(1, 0) makes column 0 valid there.
  if (!l || col < 0 || col >= std::max(1, l->model()->columns()))
    return 0;
  return l->report()->columnWidth(col);
}

bool ListCtrl::SetColumnWidth(int col, int width) {
  auto* l = list(*this);
  if (!l || col < 0 || col >= std::max(1, l->model()->columns()))
    return false;
  QTreeView* view = l->report();
  // There are three cases. LVSCW_AUTOSIZE_USEHEADER fits the content and, for the last column,
  // also stretches to fill the viewport. Any other negative width only fits the content. A
  // non-negative width is set as given.
  if (width == LVSCW_AUTOSIZE_USEHEADER) {
    // The report view's own fit takes the heading into account.
    view->resizeColumnToContents(col);
    int fits = view->columnWidth(col);
    const int last = std::max(1, l->model()->columns()) - 1;
    if (col == last) {
      int others = 0;
      for (int c = 0; c < last; ++c)
        others += view->header()->isSectionHidden(c) ? 0 : view->columnWidth(c);
      // The last column takes at least what the visible columns before it leave. With a 500-pixel
      // viewport and others of 120 and 180 pixels, it gets at least 200 pixels.
      fits = std::max(fits, view->viewport()->width() - others);
    }
    view->setColumnWidth(col, fits);
  } else if (width < 0) {
    view->resizeColumnToContents(col);
  } else {
    view->setColumnWidth(col, width);
  }
  return true;
}

std::string ListCtrl::GetColumnText(int col) const {
  auto* l = list(*this);
  ListModel::Column* c = l ? l->model()->column(col) : nullptr;
  return c ? c->heading.toStdString() : std::string();
}

bool ListCtrl::SetColumnText(int col, const std::string& heading) {
  auto* l = list(*this);
  ListModel::Column* c = l ? l->model()->column(col) : nullptr;
  if (!c)
    return false;
  c->heading = QString::fromStdString(heading);
  // Only the stored heading changes in the model, so this signal is what makes the header read it
  // again.
  emit l->model()->headerDataChanged(Qt::Horizontal, col, col);
  return true;
}

// ---------------------------------------------------------------- items

int ListCtrl::InsertItem(int row, const std::string& text, int image) {
  auto* l = list(*this);
  return l ? l->insertItem(row, QString::fromStdString(text), image) : -1;
}

bool ListCtrl::DeleteItem(int row) {
  auto* l = list(*this);
  return l && l->removeItem(row);
}

bool ListCtrl::DeleteAllItems() {
  auto* l = list(*this);
  if (!l)
    return false;
  l->removeAll();
  return true;
}

int ListCtrl::GetItemCount() const {
  auto* l = list(*this);
  return l ? l->model()->count() : 0;
}

bool ListCtrl::SetItemText(int row, int subItem, const std::string& text) {
  // cellOf makes the cell on demand but returns null in an owner-data list, where texts come from
  // the row source, so the call fails there.
  ListModel::Cell* cell = cellOf(*this, row, subItem);
  if (!cell)
    return false;
  const QString t = QString::fromStdString(text);
  // Unchanged texts are left alone: lists that refresh often stay still.
  if (cell->text != t) {
    cell->text = t;
    // Only this one cell is reported as changed.
    list(*this)->model()->touch(row, subItem);
  }
  return true;
}

std::string ListCtrl::GetItemText(int row, int subItem) const {
  auto* l = list(*this);
  return l ? l->model()->text(row, subItem).toStdString() : std::string();
}

bool ListCtrl::SetItemData(int row, LPARAM data) {
  auto* l = list(*this);
  // Owner-data rows keep no item data of their own; GetItemData asks the row source for it
  // instead.
  ListModel::Row* it = l && !l->ownerData() ? l->model()->row(row) : nullptr;
  if (!it)
    return false;
  it->data = data;
  return true;
}

LPARAM ListCtrl::GetItemData(int row) const {
  auto* l = list(*this);
  return l ? l->model()->rowParam(row) : 0;
}

bool ListCtrl::SetItemImage(int row, int subItem, int image) {
  ListModel::Cell* cell = cellOf(*this, row, subItem);
  if (!cell)
    return false;
  // As with SetItemText, an unchanged image sends no change signal.
  if (cell->image != image) {
    cell->image = image;
    list(*this)->model()->touch(row, subItem);
  }
  return true;
}

int ListCtrl::GetItemImage(int row, int subItem) const {
  auto* l = list(*this);
  return l ? l->model()->image(row, subItem) : -1;
}

bool ListCtrl::SetItemState(int row, UINT state, UINT mask) {
  auto* l = list(*this);
  // Row -1 is passed on to the widget as it is; any other row must exist.
  if (!l || (row != -1 && !l->model()->row(row)))
    return false;
  l->setState(row, state, mask);
  return true;
}

UINT ListCtrl::GetItemState(int row, UINT mask) const {
  auto* l = list(*this);
  return l ? l->state(row) & mask : 0;
}

bool ListCtrl::SetCheck(int row, bool checked) {
  // State image 2 marks checked and 1 unchecked. The mask limits the write to the state-image
  // bits, so other state bits stay as they were.
  return SetItemState(row, INDEXTOSTATEIMAGEMASK(checked ? 2 : 1), LVIS_STATEIMAGEMASK);
}

bool ListCtrl::GetCheck(int row) const {
  // Any state image other than 2, including none at all, reads as unchecked.
  return GetItemState(row, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}

// ---------------------------------------------------------------- finding

int ListCtrl::GetNextItem(int start, UINT flags) const {
  auto* l = list(*this);
  return l ? l->nextItem(start, flags) : -1;
}

int ListCtrl::GetSelectedCount() const {
  auto* l = list(*this);
  return l ? l->selectedCount() : 0;
}

int ListCtrl::GetSelectionMark() const {
  auto* l = list(*this);
  if (!l)
    return -1;
  // Until the program sets one, the mark is where the user's selection started.
  return l->selectionMark() >= 0 ? l->selectionMark() : l->selection()->currentIndex().row();
}

int ListCtrl::SetSelectionMark(int row) {
  auto* l = list(*this);
  if (!l)
    return -1;
  // The old mark is read through GetSelectionMark, so the returned value includes the fallback to
  // the current row.
  int old = GetSelectionMark();
  l->setSelectionMark(row);
  return old;
}

int ListCtrl::FindItem(const std::string& text, int start) const {
  const QString wanted = QString::fromStdString(text);
  // The search begins after start, so start -1 searches from row 0. Column-0 texts must match the
  // whole wanted text, ignoring case.
  for (int r = std::max(0, start + 1); r < GetItemCount(); ++r) {
    if (QString::fromStdString(GetItemText(r, 0)).compare(wanted, Qt::CaseInsensitive) == 0)
      return r;
  }
  return -1;
}

int ListCtrl::FindItemData(LPARAM data, int start) const {
  for (int r = std::max(0, start + 1); r < GetItemCount(); ++r) {
    // Item data compares by value; in an owner-data list the value comes from the row source.
    if (GetItemData(r) == data)
      return r;
  }
  return -1;
}

bool ListCtrl::SortItems(PFNLVCOMPARE compare, LPARAM param) {
  if (!compare)
    return false;
  // The C-style callback is wrapped together with its extra argument, so both overloads share one
  // sort path.
  return SortItems([compare, param](LPARAM a, LPARAM b) { return compare(a, b, param); });
}

bool ListCtrl::SortItems(const std::function<int(LPARAM, LPARAM)>& compare) {
  auto* l = list(*this);
  // Returns false without a list, with an empty function, or when the widget reports that sorting
  // failed.
  return l && compare && l->sortBy(compare);
}

// ---------------------------------------------------------------- owner data

bool ListCtrl::SetRowSource(ListRowSource* source) {
  auto* l = list(*this);
  return l && l->setRowSource(source);
}

ListRowSource* ListCtrl::GetRowSource() const {
  auto* l = list(*this);
  return l ? l->rowSource() : nullptr;
}

bool ListCtrl::SetItemCount(int count) {
  return SetItemCountEx(count, 0);
}

bool ListCtrl::SetItemCountEx(int count, UINT flags) {
  auto* l = list(*this);
  if (!l)
    return false;
  // A plain list needs no room made ahead.
  if (l->ownerData())
    l->setCount(count, !(flags & LVSICF_NOINVALIDATEALL));
  return true;
}

bool ListCtrl::RowsReset() {
  auto* l = list(*this);
  if (!l || !l->rowSource())
    return false;
  l->setCount(0, true);
  return true;
}

bool ListCtrl::RedrawItems(int first, int last) {
  auto* l = list(*this);
  // First must be at least 0 and no greater than last. The model then clips last to the final row,
  // so RedrawItems(5, 1000) on 10 rows redraws rows 5 to 9.
  if (!l || first < 0 || first > last)
    return false;
  l->model()->redraw(first, last);
  return true;
}

bool ListCtrl::RowsInserted(int first, int count) {
  auto* l = list(*this);
  return l && l->rowsInserted(first, count);
}

bool ListCtrl::RowsRemoved(int first, int count) {
  auto* l = list(*this);
  return l && l->rowsRemoved(first, count);
}

bool ListCtrl::RowsMoved(const std::vector<int>& order) {
  auto* l = list(*this);
  return l && l->rowsMoved(order);
}

// ---------------------------------------------------------------- places

bool ListCtrl::EnsureVisible(int row, bool partialOK) {
  auto* l = list(*this);
  if (!l || !l->model()->row(row))
    return false;
  const QModelIndex i = l->model()->index(row, 0);
  // With partialOK, a row whose rectangle overlaps the viewport at all counts as visible, and
  // nothing scrolls.
  if (partialOK && l->current()->viewport()->rect().intersects(l->current()->visualRect(i)))
    return true;
  l->current()->scrollTo(i, QAbstractItemView::EnsureVisible);
  return true;
}

int ListCtrl::GetTopIndex() const {
  auto* l = list(*this);
  if (!l || l->model()->count() == 0)
    return 0;
  // This asks for the row under a point just inside the top-left corner; a negative answer is
  // reported as row 0.
  const int row = l->rowAt(QPoint(1, 1));
  return row >= 0 ? row : 0;
}

int ListCtrl::GetCountPerPage() const {
  auto* l = list(*this);
  if (!l)
    return 0;
  // In the details view, this is the viewport height divided by the first row's height hint, at
  // least 1. For example, 300 pixels of 20-pixel rows gives 15.
  const int h = l->report()->sizeHintForRow(0);
  if (l->view() == LV_VIEW_DETAILS && h > 0)
    return std::max(1, l->viewport()->height() / h);
  // The other views: every item that lies wholly in the client area.
  int n = 0;
  for (int r = 0; r < l->model()->count(); ++r)
    n += l->viewport()->rect().contains(l->cellRect(r, 0));
  return n;
}

QRect ListCtrl::GetItemRect(int row, int code) const {
  auto* l = list(*this);
  if (!l || !l->model()->row(row))
    return {};
  QRect first = l->cellRect(row, 0);
  const int icon = l->current()->iconSize().width();
  const bool hasIcon = l->model()->image(row, 0) >= 0;
  if (code == LVIR_BOUNDS) {
    // In views other than details, the first cell is the whole item. In details, the bounds are
    // the union of every column's cell.
    if (l->view() != LV_VIEW_DETAILS)
      return first;
    QRect r = first;
    for (int c = 1; c < l->model()->columns(); ++c)
      r |= l->cellRect(row, c);
    return r;
  }
  if (l->view() == LV_VIEW_ICON) {
    // The picture above the label.
    QRect pic(first.left(), first.top(), first.width(), std::min(first.height(), icon + 4));
    return code == LVIR_ICON ? pic : first.adjusted(0, pic.height(), 0, 0);
  }
  // In the other views the picture sits on the left. With a 16-pixel icon and a cell starting at
  // x=10, the icon rect spans 10..29 and the label starts at 30. A row without an image gets an
  // empty icon rect, and its label is the whole cell.
  const int split = first.left() + (hasIcon ? icon + 4 : 0);
  if (code == LVIR_ICON)
    return QRect(first.left(), first.top(), split - first.left(), first.height());
  return QRect(split, first.top(), first.right() - split + 1, first.height());
}

QRect ListCtrl::GetSubItemRect(int row, int subItem, int code) const {
  auto* l = list(*this);
  if (!l)
    return {};
  // For subitem 0, LVIR_ICON and LVIR_LABEL split the item as GetItemRect does. Subitem 0's
  // bounds, and every other column, are just the plain cell.
  if (subItem == 0 && code != LVIR_BOUNDS)
    return GetItemRect(row, code);
  if (subItem < 0 || subItem >= std::max(1, l->model()->columns()))
    return {};
  return l->cellRect(row, subItem);
}

int ListCtrl::HitTest(QPoint point, UINT* flags) const {
  int sub = -1;
  // The subitem is collected here and then discarded.
  return SubItemHitTest(point, &sub, flags);
}

int ListCtrl::SubItemHitTest(QPoint point, int* subItem, UINT* flags) const {
  auto* l = list(*this);
  // The outputs are reset first, so every early return leaves them meaning "nowhere".
  if (subItem)
    *subItem = -1;
  if (flags)
    *flags = LVHT_NOWHERE;
  if (!l)
    return -1;
  const QModelIndex at = l->current()->indexAt(point);
  if (!at.isValid()) {
    // A point below the last item's bounds gives LVHT_BELOW, and in details a point to the right
    // of it gives LVHT_TORIGHT. Anything else stays LVHT_NOWHERE, and an empty list reports
    // nothing more.
    if (flags && l->model()->count() > 0) {
      const QRect last = GetItemRect(l->model()->count() - 1, LVIR_BOUNDS);
      if (point.y() > last.bottom())
        *flags = LVHT_BELOW;
      else if (l->view() == LV_VIEW_DETAILS && point.x() > last.right())
        *flags = LVHT_TORIGHT;
    }
    return -1;
  }
  if (subItem)
    *subItem = l->view() == LV_VIEW_DETAILS ? at.column() : 0;
  if (flags) {
    const QRect icon = GetItemRect(at.row(), LVIR_ICON);
    *flags = (at.column() == 0 && icon.contains(point)) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
  }
  return at.row();
}

int ListCtrl::GetHotItem() const {
  auto* l = list(*this);
  return l ? l->model()->hot() : -1;
}

int ListCtrl::SetHotItem(int row) {
  auto* l = list(*this);
  if (!l)
    return -1;
  int old = l->model()->hot();
  // The model turns a row it does not have into -1.
  l->model()->setHot(row);
  return old;
}

QPixmap ListCtrl::CreateDragImage(int row) const {
  auto* l = list(*this);
  if (!l || !l->model()->row(row))
    return {};
  // The grabbed area joins the icon rect with the label rect in details, which leaves the other
  // columns out, or with the whole item in the other views.
  return l->viewport()->grab(
      GetItemRect(row, l->view() == LV_VIEW_DETAILS ? LVIR_LABEL : LVIR_BOUNDS) |
      GetItemRect(row, LVIR_ICON));
}

bool ListCtrl::EditLabel(int row) {
  auto* l = list(*this);
  return l && l->editLabel(row);
}

EditCtrl ListCtrl::GetEditControl() const {
  auto* l = list(*this);
  return EditCtrl(l ? l->editor() : nullptr);
}

bool ListCtrl::CancelEditLabel() {
  auto* l = list(*this);
  // Cancelling needs an open editor; with none, nothing happens and false is returned.
  if (!l || !l->editor())
    return false;
  l->finishEdit(true);
  return true;
}

}  // namespace ui
