/*
 * Implements the TreeCtrl handle calls on top of TreeControlWidget and its TreeModel. Each call
 * first resolves the handle to the widget. For item calls it also checks that the HTREEITEM is in
 * that model's live set, so unknown items give null, zero or false instead of being used. Item
 * fields are written directly on TreeItem, followed by model()->touch to repaint. Selection,
 * expansion and drop highlight go through the widget, which notifies the owner and lets it refuse.
 * Sibling navigation reads the Siblings rows, while visible navigation asks the Qt view.
 */
#include <kelnui/treectrl.h>
#include <kelnui/wnd.h>

#include "treectrlwidget.h"

namespace ui {

namespace {

TreeControlWidget* tree(const CtrlHandle& h) {
  return controlOf<TreeControlWidget>(h.widget());
}

// The control and the node, when the handle is valid for this tree.
struct Node {
  TreeControlWidget* t = nullptr;
  TreeItem* n = nullptr;
  explicit operator bool() const { return t && n; }
};

// Converts to false when the handle has no tree or the item is not live in its model; every
// per-item call below starts here.
Node nodeOf(const CtrlHandle& h, HTREEITEM item) {
  TreeControlWidget* t = tree(h);
  if (!t || !t->model()->owns(item))
    return {};
  return {t, item};
}

// The parent a TVI_ROOT or an item stands for.
TreeItem* parentOf(TreeControlWidget* t, HTREEITEM item) {
  // Both TVI_ROOT and null mean the invisible root, so a null parent inserts a top-level item; an
  // item the model does not own gives null, and the caller fails.
  if (item == TVI_ROOT || item == nullptr)
    return t->model()->root();
  return t->model()->owns(item) ? item : nullptr;
}

}  // namespace

TreeCtrl TreeCtrl::Create(QWidget* parent, const Wnd& owner, int id, Style style) {
  auto* t = new TreeControlWidget(parent, style);
  t->setProperty(kCtrlIdProperty, id);
  t->setOwner(owner.Handle());
  return TreeCtrl(t);
}

Style TreeCtrl::GetStyle() const {
  auto* t = tree(*this);
  return t ? t->style() : 0;
}

void TreeCtrl::ModifyStyle(Style remove, Style add) {
  // Removal is applied before addition, so a bit named in both ends up set.
  if (auto* t = tree(*this))
    t->setStyle((t->style() & ~remove) | add);
}

ImageList TreeCtrl::SetImageList(const ImageList& list, int which) {
  auto* t = tree(*this);
  if (!t)
    return {};
  ImageList old = t->model()->images(which);
  t->model()->setImages(which, list);
  // Only a valid normal list resizes the view's icons; the old list is returned either way.
  if (which == TVSIL_NORMAL && list.IsValid())
    t->view()->setIconSize(list.GetImageSize());
  return old;
}

ImageList TreeCtrl::GetImageList(int which) const {
  auto* t = tree(*this);
  return t ? t->model()->images(which) : ImageList();
}

// ---------------------------------------------------------------- items

HTREEITEM TreeCtrl::InsertItem(const std::string& text, int image, int selectedImage,
                               HTREEITEM parent, HTREEITEM after) {
  auto* t = tree(*this);
  if (!t)
    return nullptr;
  TreeItem* p = parentOf(t, parent);
  if (!p)
    return nullptr;
  const QString label = QString::fromStdString(text);
  TreeItem* place = nullptr;  // the end
  // Passing the parent itself as place is read by TreeModel::insert as row 0.
  if (after == TVI_FIRST) {
    place = p;
  } else if (after == TVI_SORT) {
    // Before the first sibling that sorts after the new text.
    place = p;
    // Walks the siblings until one sorts after the new text, ignoring case; e.g. children "apple",
    // "Cherry" and new "banana": apple becomes place, Cherry breaks, so banana lands after apple.
    // Equal texts go after the existing ones.
    for (int i = 0; i < p->children.size(); ++i) {
      TreeItem* c = p->children.at(i);
      if (QString::compare(c->text, label, Qt::CaseInsensitive) > 0)
        break;
      place = c;
    }
  } else if (after != TVI_LAST && t->model()->owns(after) && after->parent == p) {
    place = after;
  }
  TreeItem* n = t->model()->insert(p, place, label);
  n->image = image;
  // A negative selected image means the same image is shown when selected.
  n->selectedImage = selectedImage < 0 ? image : selectedImage;
  return n;
}

bool TreeCtrl::DeleteItem(HTREEITEM item) {
  // TVI_ROOT stands for the whole tree.
  if (item == TVI_ROOT)
    return DeleteAllItems();
  Node x = nodeOf(*this, item);
  if (!x)
    return false;
  x.t->removeNode(x.n);
  return true;
}

bool TreeCtrl::DeleteAllItems() {
  auto* t = tree(*this);
  if (!t)
    return false;
  t->removeAll();
  return true;
}

int TreeCtrl::GetCount() const {
  auto* t = tree(*this);
  return t ? t->model()->count() : 0;
}

std::string TreeCtrl::GetItemText(HTREEITEM item) const {
  Node x = nodeOf(*this, item);
  return x ? x.n->text.toStdString() : std::string();
}

bool TreeCtrl::SetItemText(HTREEITEM item, const std::string& text) {
  Node x = nodeOf(*this, item);
  if (!x)
    return false;
  x.n->text = QString::fromStdString(text);
  x.t->model()->touch(x.n);
  return true;
}

LPARAM TreeCtrl::GetItemData(HTREEITEM item) const {
  Node x = nodeOf(*this, item);
  return x ? x.n->data : 0;
}

bool TreeCtrl::SetItemData(HTREEITEM item, LPARAM data) {
  Node x = nodeOf(*this, item);
  if (!x)
    return false;
  x.n->data = data;
  return true;
}

bool TreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
  Node x = nodeOf(*this, item);
  if (!x)
    return false;
  image = x.n->image;
  selectedImage = x.n->selectedImage;
  return true;
}

bool TreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
  Node x = nodeOf(*this, item);
  if (!x)
    return false;
  x.n->image = image;
  x.n->selectedImage = selectedImage;
  x.t->model()->touch(x.n);
  return true;
}

UINT TreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
  Node x = nodeOf(*this, item);
  if (!x)
    return 0;
  UINT s = x.n->state;
  // Selection is not kept in the item state; it is read from the widget, so only the selected item
  // reports TVIS_SELECTED.
  if (x.t->selected() == x.n)
    s |= TVIS_SELECTED;
  return s & mask;
}

bool TreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
  Node x = nodeOf(*this, item);
  if (!x)
    return false;
  // The owner may refuse the selection or the expansion when it is told
  // (TVN_SELCHANGING, TVN_ITEMEXPANDING): its own word, as for the user's.
  if (mask & TVIS_SELECTED) {
    if (state & TVIS_SELECTED)
      (void)x.t->select(x.n);
    else if (x.t->selected() == x.n)
      (void)x.t->select(nullptr);
  }
  if (mask & TVIS_DROPHILITED) {
    if (state & TVIS_DROPHILITED)
      x.t->setDropTarget(x.n);
    else if (x.t->dropTarget() == x.n)
      x.t->setDropTarget(nullptr);
  }
  if (mask & TVIS_EXPANDED)
    (void)x.t->expand(x.n, (state & TVIS_EXPANDED) ? TVE_EXPAND : TVE_COLLAPSE);
  // Only these bits are copied from state; selection, drop highlight and expansion were handled
  // through the widget above.
  const UINT own = mask & (TVIS_CUT | TVIS_BOLD | TVIS_EXPANDEDONCE | TVIS_STATEIMAGEMASK);
  x.n->state = (x.n->state & ~own) | (state & own);
  x.t->model()->touch(x.n);
  return true;
}

int TreeCtrl::GetItemChildren(HTREEITEM item) const {
  Node x = nodeOf(*this, item);
  if (!x)
    return 0;
  // Always gives 1, Never 0 and Asked I_CHILDRENCALLBACK; any other button setting reports whether
  // real children exist.
  switch (x.n->button) {
    case TreeButton::Always:
      return 1;
    case TreeButton::Never:
      return 0;
    case TreeButton::Asked:
      return I_CHILDRENCALLBACK;
    default:
      return x.n->children.empty() ? 0 : 1;
  }
}

bool TreeCtrl::SetItemChildren(HTREEITEM item, int cChildren) {
  Node x = nodeOf(*this, item);
  if (!x)
    return false;
  // Any positive count means Always; zero and negative values other than I_CHILDRENCALLBACK mean
  // Never. Resetting answer to -1 makes the model ask the owner again.
  x.n->button = cChildren == I_CHILDRENCALLBACK ? TreeButton::Asked
                : cChildren > 0                 ? TreeButton::Always
                                                : TreeButton::Never;
  x.n->answer = -1;
  // A fresh promise of children is asked for again on the next expanding.
  if (cChildren != 0 && x.n->children.empty())
    x.n->state &= ~(TVIS_EXPANDEDONCE | TVIS_EXPANDED);
  x.t->buttonChanged(x.n);
  return true;
}

bool TreeCtrl::ItemHasChildren(HTREEITEM item) const {
  Node x = nodeOf(*this, item);
  // Goes through the model, so an Asked item may call askChildren once and cache the answer.
  return x && x.t->model()->hasChildren(x.t->model()->indexOf(x.n));
}

bool TreeCtrl::GetCheck(HTREEITEM item) const {
  // State image index 2 counts as checked; SetCheck writes index 1 for unchecked.
  return GetItemState(item, TVIS_STATEIMAGEMASK) == (2u << 12);
}

bool TreeCtrl::SetCheck(HTREEITEM item, bool checked) {
  return SetItemState(item, (checked ? 2u : 1u) << 12, TVIS_STATEIMAGEMASK);
}

// ---------------------------------------------------------------- navigation

HTREEITEM TreeCtrl::GetRootItem() const {
  auto* t = tree(*this);
  // The first top-level item; the invisible root itself is never returned.
  return t ? t->model()->root()->children.front() : nullptr;
}

HTREEITEM TreeCtrl::GetParentItem(HTREEITEM item) const {
  Node x = nodeOf(*this, item);
  // Top-level items report no parent, since the invisible root is not an item.
  if (!x || x.n->parent == x.t->model()->root())
    return nullptr;
  return x.n->parent;
}

HTREEITEM TreeCtrl::GetChildItem(HTREEITEM item) const {
  auto* t = tree(*this);
  // With TVI_ROOT or null this gives the first top-level item.
  TreeItem* p = t ? parentOf(t, item) : nullptr;
  return p ? p->children.front() : nullptr;
}

HTREEITEM TreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
  Node x = nodeOf(*this, item);
  if (!x)
    return nullptr;
  const int row = x.t->model()->rowOf(x.n);
  const Siblings& siblings = x.n->parent->children;
  // The last sibling has no next one and gives null.
  return row + 1 < siblings.size() ? siblings.at(row + 1) : nullptr;
}

HTREEITEM TreeCtrl::GetPrevSiblingItem(HTREEITEM item) const {
  Node x = nodeOf(*this, item);
  if (!x)
    return nullptr;
  const int row = x.t->model()->rowOf(x.n);
  return row > 0 ? x.n->parent->children.at(row - 1) : nullptr;
}

HTREEITEM TreeCtrl::GetFirstVisibleItem() const {
  auto* t = tree(*this);
  if (!t)
    return nullptr;
  // The row under a point just inside the viewport's top-left corner; when no row is there, the
  // root item is returned.
  const QModelIndex i = t->view()->indexAt(QPoint(1, 1));
  return i.isValid() ? t->model()->node(i) : GetRootItem();
}

namespace {
// The item shown below (or above) one, as the open items lie.
HTREEITEM visibleNeighbour(const CtrlHandle& h, HTREEITEM item, bool below) {
  Node x = nodeOf(h, item);
  if (!x)
    return nullptr;
  const QModelIndex here = x.t->model()->indexOf(x.n);
  // Qt's indexBelow and indexAbove skip the children of collapsed items, so this follows the order
  // shown on screen.
  const QModelIndex i = below ? x.t->view()->indexBelow(here) : x.t->view()->indexAbove(here);
  return i.isValid() ? x.t->model()->node(i) : nullptr;
}
}  // namespace

HTREEITEM TreeCtrl::GetNextVisibleItem(HTREEITEM item) const {
  return visibleNeighbour(*this, item, true);
}

HTREEITEM TreeCtrl::GetPrevVisibleItem(HTREEITEM item) const {
  return visibleNeighbour(*this, item, false);
}

HTREEITEM TreeCtrl::GetSelectedItem() const {
  auto* t = tree(*this);
  return t ? t->selected() : nullptr;
}

HTREEITEM TreeCtrl::GetDropHilightItem() const {
  auto* t = tree(*this);
  return t ? t->dropTarget() : nullptr;
}

HTREEITEM TreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
  switch (code) {
    case TVGN_ROOT:
      return GetRootItem();
    case TVGN_NEXT:
      return GetNextSiblingItem(item);
    case TVGN_PREVIOUS:
      return GetPrevSiblingItem(item);
    case TVGN_PARENT:
      return GetParentItem(item);
    case TVGN_CHILD:
      return GetChildItem(item);
    case TVGN_FIRSTVISIBLE:
      return GetFirstVisibleItem();
    case TVGN_NEXTVISIBLE:
      return GetNextVisibleItem(item);
    case TVGN_PREVIOUSVISIBLE:
      return GetPrevVisibleItem(item);
    case TVGN_DROPHILITE:
      return GetDropHilightItem();
    case TVGN_CARET:
      return GetSelectedItem();
    default:
      return nullptr;
  }
}

int TreeCtrl::GetVisibleCount() const {
  auto* t = tree(*this);
  if (!t)
    return 0;
  // Every row is taken to be as tall as the first; e.g. a 200 px viewport with 18 px rows gives
  // 11. A zero height gives 0.
  const int h = t->view()->sizeHintForRow(0);
  return h > 0 ? t->view()->viewport()->height() / h : 0;
}

// ---------------------------------------------------------------- selection, places

bool TreeCtrl::SelectItem(HTREEITEM item) {
  auto* t = tree(*this);
  // A null item is passed on to the widget as the empty selection; the widget may still refuse.
  if (!t || (item && !t->model()->owns(item)))
    return false;
  return t->select(item);
}

bool TreeCtrl::SelectDropTarget(HTREEITEM item) {
  auto* t = tree(*this);
  if (!t || (item && !t->model()->owns(item)))
    return false;
  t->setDropTarget(item);
  return true;
}

bool TreeCtrl::Select(HTREEITEM item, UINT code) {
  switch (code) {
    case TVGN_CARET:
      return SelectItem(item);
    case TVGN_DROPHILITE:
      return SelectDropTarget(item);
    case TVGN_FIRSTVISIBLE:
      return SelectSetFirstVisible(item);
    default:
      return false;
  }
}

bool TreeCtrl::SelectSetFirstVisible(HTREEITEM item) {
  Node x = nodeOf(*this, item);
  if (!x)
    return false;
  // Scrolls so the item becomes the top row.
  x.t->view()->scrollTo(x.t->model()->indexOf(x.n), QAbstractItemView::PositionAtTop);
  return true;
}

bool TreeCtrl::Expand(HTREEITEM item, UINT code) {
  Node x = nodeOf(*this, item);
  return x && x.t->expand(x.n, code);
}

bool TreeCtrl::EnsureVisible(HTREEITEM item) {
  Node x = nodeOf(*this, item);
  if (!x)
    return false;
  // The parents open as needed to show the item.
  for (TreeItem* p = x.n->parent; p && p != x.t->model()->root(); p = p->parent)
    if (!(p->state & TVIS_EXPANDED))
      (void)x.t->expand(p, TVE_EXPAND);  // a parent its owner keeps closed stays so
  // Scrolls only as far as needed to show the item.
  x.t->view()->scrollTo(x.t->model()->indexOf(x.n));
  return true;
}

QRect TreeCtrl::GetItemRect(HTREEITEM item, bool textOnly) const {
  Node x = nodeOf(*this, item);
  if (!x)
    return {};
  QTreeView* v = x.t->view();
  const QModelIndex i = x.t->model()->indexOf(x.n);
  const QRect r = v->visualRect(i);
  if (!r.isValid())
    return {};
  if (!textOnly)
    return QRect(0, r.top(), v->viewport()->width(), r.height());
  // The label starts after the icon, whose width plus 4 px counts only when the item has an image,
  // and is the text width plus 6 px wide; e.g. rect left 40, a 16 px icon and 50 px of text give x
  // 60 and width 56.
  const int icon = i.data(Qt::DecorationRole).isNull() ? 0 : v->iconSize().width() + 4;
  const int text = v->fontMetrics().horizontalAdvance(x.n->text) + 6;
  return QRect(r.left() + icon, r.top(), text, r.height());
}

HTREEITEM TreeCtrl::HitTest(QPoint point, UINT* flags) const {
  auto* t = tree(*this);
  if (flags)
    *flags = TVHT_NOWHERE;
  if (!t)
    return nullptr;
  QTreeView* v = t->view();
  // The above and below flags are set before the lookup and stay when no row is found; a row hit
  // overwrites them.
  if (flags && point.y() < 0)
    *flags = TVHT_ABOVE;
  if (flags && point.y() >= v->viewport()->height())
    *flags = TVHT_BELOW;
  const QModelIndex i = v->indexAt(point);
  if (!i.isValid())
    return nullptr;
  TreeItem* n = t->model()->node(i);
  if (flags) {
    const QRect r = v->visualRect(i);
    const QRect label = GetItemRect(n, true);
    // Left of the item's rect is indentation, and its last indentation-wide strip counts as the
    // button only for items with children; e.g. indentation 20 and rect left 40 put the button at
    // x 20 to 39.
    if (point.x() < r.left())
      *flags = (point.x() >= r.left() - v->indentation() && ItemHasChildren(n)) ? TVHT_ONITEMBUTTON
                                                                                : TVHT_ONITEMINDENT;
    else if (point.x() < label.left())
      *flags = TVHT_ONITEMICON;
    else if (point.x() <= label.right())
      *flags = TVHT_ONITEMLABEL;
    else
      *flags = TVHT_ONITEMRIGHT;
  }
  return n;
}

QPixmap TreeCtrl::CreateDragImage(HTREEITEM item) const {
  Node x = nodeOf(*this, item);
  if (!x)
    return {};
  const QModelIndex i = x.t->model()->indexOf(x.n);
  // Grabs from the viewport the part of the item's visual rect that lies inside its full row.
  return x.t->view()->viewport()->grab(x.t->view()->visualRect(i) & GetItemRect(item, false));
}

// ---------------------------------------------------------------- sorting

bool TreeCtrl::SortChildren(HTREEITEM item) {
  auto* t = tree(*this);
  TreeItem* p = t ? parentOf(t, item) : nullptr;
  if (!p)
    return false;
  // Sorts by text, ignoring case.
  t->model()->sortChildren(p, [](TreeItem* a, TreeItem* b) {
    return QString::compare(a->text, b->text, Qt::CaseInsensitive);
  });
  return true;
}

bool TreeCtrl::SortChildrenCB(HTREEITEM item, PFNTVCOMPARE compare, LPARAM param) {
  auto* t = tree(*this);
  TreeItem* p = t ? parentOf(t, item) : nullptr;
  if (!p || !compare)
    return false;
  t->model()->sortChildren(
      p, [compare, param](TreeItem* a, TreeItem* b) { return compare(a->data, b->data, param); });
  return true;
}

// ---------------------------------------------------------------- label editing

bool TreeCtrl::EditLabel(HTREEITEM item) {
  Node x = nodeOf(*this, item);
  // Fails for foreign items or when the widget does not start editing.
  return x && x.t->editLabel(x.n);
}

EditCtrl TreeCtrl::GetEditControl() const {
  auto* t = tree(*this);
  return EditCtrl(t ? t->editor() : nullptr);
}

bool TreeCtrl::EndEditLabelNow(bool cancel) {
  auto* t = tree(*this);
  // Without an open editor there is nothing to end, and the call fails.
  if (!t || !t->editor())
    return false;
  t->finishEdit(cancel);
  return true;
}

}  // namespace ui
