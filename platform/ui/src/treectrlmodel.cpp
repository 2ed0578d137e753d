/*
 * Siblings keeps a node's children as owning pointers in a vector with free slots before head_.
 * Inserts and removals shift the shorter half, and each child records its slot, so its row is slot
 * minus head_. TreeModel shows the TreeItem tree to Qt views as a one-column model and uses each
 * item's pointer as the index's internal pointer. It keeps every inserted node in live_, so
 * handles can be checked. Structural changes use begin/end row signals, touch emits dataChanged
 * for repaints, and sorts and image or check box changes emit layout signals.
 */
#include "treectrlmodel.h"

#include <kelnui/treectrl.h>

#include "itemviews.h"
#include "listctrlmodel.h"

namespace ui {

// ---------------------------------------------------------------- siblings

int Siblings::rowOf(const TreeItem* child) const {
  // A stale slot is rejected by checking that the item at the computed row is this child, giving
  // -1.
  const int row = child->slot - head_;
  return row >= 0 && row < size() && at(row) == child ? row : -1;
}

void Siblings::place(size_t slot, std::unique_ptr<TreeItem> child) {
  // Every move of a child goes through here so its slot matches where it lives.
  child->slot = static_cast<int>(slot);
  items_[slot] = std::move(child);
}

void Siblings::growFront() {
  // Room before the first child as large as the children themselves, so
  // a run of inserts at the front moves each child a bounded number of times.
  const size_t room = static_cast<size_t>(std::max(8, size()));
  // E.g. three children from head 0: room is 8, the children move to slots 8 to 10, and head_
  // becomes 8.
  std::vector<std::unique_ptr<TreeItem>> grown(room);
  grown.reserve(room + static_cast<size_t>(size()) + 1);
  for (size_t s = static_cast<size_t>(head_); s < items_.size(); ++s) {
    items_[s]->slot = static_cast<int>(grown.size());
    grown.push_back(std::move(items_[s]));
  }
  items_ = std::move(grown);
  head_ = static_cast<int>(room);
}

TreeItem* Siblings::insert(int row, std::unique_ptr<TreeItem> child) {
  const int n = size();
  row = std::clamp(row, 0, n);
  TreeItem* made = child.get();
  // Front-half rows shift earlier children one slot forward into the free slot, and back-half rows
  // append a slot and shift later children back; e.g. with 10 children, row 3 moves three children
  // instead of seven.
  if (row <= n / 2) {
    // The children before `row` move one slot towards the front.
    if (head_ == 0)
      growFront();
    for (size_t s = static_cast<size_t>(head_); s < static_cast<size_t>(head_ + row); ++s)
      place(s - 1, std::move(items_[s]));
    --head_;
  } else {
    // The children from `row` on move one slot towards the back.
    items_.emplace_back();
    for (size_t s = items_.size() - 1; s > static_cast<size_t>(head_ + row); --s)
      place(s, std::move(items_[s - 1]));
  }
  // After either shift, slot head_ + row is empty and receives the new child.
  place(static_cast<size_t>(head_ + row), std::move(child));
  return made;
}

std::unique_ptr<TreeItem> Siblings::take(int row) {
  const size_t at = static_cast<size_t>(head_ + row);
  std::unique_ptr<TreeItem> out = std::move(items_[at]);
  // Gaps in the front half are closed by moving earlier children back and advancing head_;
  // otherwise later children move forward and the last slot is dropped.
  if (row < size() / 2) {
    for (size_t s = at; s > static_cast<size_t>(head_); --s)
      place(s, std::move(items_[s - 1]));
    ++head_;
  } else {
    for (size_t s = at; s + 1 < items_.size(); ++s)
      place(s, std::move(items_[s + 1]));
    items_.pop_back();
  }
  // A list that becomes empty releases its storage and resets head_ to 0.
  if (empty())
    clear();
  return out;
}

void Siblings::clear() {
  items_.clear();
  items_.shrink_to_fit();
  head_ = 0;
}

void Siblings::reorder(const std::vector<int>& order) {
  std::vector<std::unique_ptr<TreeItem>> sorted(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    // order[i] is the old row of the child that goes to row i; the result has no room at the
    // front.
    sorted[i] = std::move(items_[static_cast<size_t>(head_ + order[i])]);
    sorted[i]->slot = static_cast<int>(i);
  }
  items_ = std::move(sorted);
  head_ = 0;
}

// ---------------------------------------------------------------- model

TreeModel::TreeModel(QObject* parent)
    : QAbstractItemModel(parent), root_(std::make_unique<TreeItem>()) {}

TreeModel::~TreeModel() = default;

TreeItem* TreeModel::node(const QModelIndex& index) const {
  // An invalid index stands for the invisible root.
  return index.isValid() ? static_cast<TreeItem*>(index.internalPointer()) : root_.get();
}

int TreeModel::rowOf(const TreeItem* n) const {
  if (!n || !n->parent)
    return -1;
  return n->parent->children.rowOf(n);
}

QModelIndex TreeModel::indexOf(const TreeItem* n) const {
  if (!n || n == root_.get())
    return {};
  return createIndex(rowOf(n), 0, const_cast<TreeItem*>(n));
}

bool TreeModel::owns(const TreeItem* n) const {
  // Membership in live_ decides ownership; nodes join it in insert and leave it in forget and
  // clear.
  return n && live_.count(n) > 0;
}

int TreeModel::count() const {
  // The invisible root is never inserted, so it is not counted.
  return static_cast<int>(live_.size());
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const {
  TreeItem* p = node(parent);
  if (column != 0 || row < 0 || row >= p->children.size())
    return {};
  return createIndex(row, 0, p->children.at(row));
}

QModelIndex TreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid())
    return {};
  return indexOf(node(child)->parent);
}

int TreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() && parent.column() != 0)
    return 0;
  return node(parent)->children.size();
}

int TreeModel::columnCount(const QModelIndex&) const {
  return 1;
}

bool TreeModel::showsButton(TreeItem* n) const {
  if (!n->children.empty())
    return true;
  switch (n->button) {
    case TreeButton::Always:
      return true;
    case TreeButton::Asked:
      // Asked once: the views ask for every item they lay out, often.
      if (n->answer < 0)
        n->answer = askChildren && askChildren(n) ? 1 : 0;
      return n->answer > 0;
    default:
      return false;
  }
}

bool TreeModel::hasChildren(const QModelIndex& parent) const {
  TreeItem* n = node(parent);
  return n == root_.get() ? !n->children.empty() : showsButton(n);
}

QVariant TreeModel::data(const QModelIndex& index, int role) const {
  const TreeItem* n = index.isValid() ? node(index) : nullptr;
  if (!n)
    return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return n->text;
    case Qt::DecorationRole: {
      // The selected image is used only for the model's selected_ node, and only when it is 0 or
      // more.
      const int image = (n == selected_ && n->selectedImage >= 0) ? n->selectedImage : n->image;
      QIcon icon = normal_.GetIcon(image);
      return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case Qt::CheckStateRole:
      if (!checkBoxes_)
        return {};
      return (n->state & TVIS_STATEIMAGEMASK) == (2u << 12) ? Qt::Checked : Qt::Unchecked;
    case kStateImageRole: {
      // The state image index is read from bit 12 upward, and index 1 uses image 0 of the state
      // list; with check boxes on, no state image is drawn.
      const int image = static_cast<int>((n->state & TVIS_STATEIMAGEMASK) >> 12);
      QIcon icon = (!checkBoxes_ && image > 0) ? state_.GetIcon(image - 1) : QIcon();
      return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case kCutRole:
      return (n->state & TVIS_CUT) != 0;
    case kDropHiliteRole:
      return (n->state & TVIS_DROPHILITED) != 0;
    case kBoldRole:
      return (n->state & TVIS_BOLD) != 0;
    default:
      return {};
  }
}

bool TreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  TreeItem* n = index.isValid() ? node(index) : nullptr;
  if (!n || role != Qt::CheckStateRole || !checkBoxes_)
    return false;
  // Any value other than Checked is stored as index 1, unchecked.
  n->state = (n->state & ~TVIS_STATEIMAGEMASK) | ((value.toInt() == Qt::Checked ? 2u : 1u) << 12);
  touch(n);
  return true;
}

Qt::ItemFlags TreeModel::flags(const QModelIndex& index) const {
  if (!index.isValid())
    return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable_)
    f |= Qt::ItemIsEditable;
  if (checkBoxes_)
    f |= Qt::ItemIsUserCheckable;
  return f;
}

TreeItem* TreeModel::insert(TreeItem* parent, TreeItem* after, const QString& text) {
  auto made = std::make_unique<TreeItem>();
  made->parent = parent;
  made->text = text;
  // New items start unchecked while check boxes are on.
  if (checkBoxes_)
    made->state = 1u << 12;
  int row = parent->children.size();
  // An after equal to the parent means row 0; a live child means the row after it; anything else
  // means the end.
  if (after == parent)
    row = 0;
  else if (after && after->parent == parent)
    row = rowOf(after) + 1;
  beginInsertRows(indexOf(parent), row, row);
  TreeItem* n = parent->children.insert(row, std::move(made));
  live_.insert(n);
  endInsertRows();
  if (parent != root_.get() && parent->children.size() == 1)
    touch(parent);  // its button shows now
  return n;
}

// Recursion removes the whole subtree from live_ and drops the selection if it was inside.
void TreeModel::forget(TreeItem* n) {
  live_.erase(n);
  if (selected_ == n)
    selected_ = nullptr;
  for (int i = 0; i < n->children.size(); ++i)
    forget(n->children.at(i));
}

void TreeModel::remove(TreeItem* n) {
  if (!owns(n))
    return;
  TreeItem* parent = n->parent;
  const int row = rowOf(n);
  beginRemoveRows(indexOf(parent), row, row);
  // Forgetting comes before take, because the discarded pointer from take destroys the subtree.
  forget(n);
  parent->children.take(row);
  endRemoveRows();
  if (parent != root_.get() && parent->children.empty())
    touch(parent);
}

void TreeModel::clear() {
  beginResetModel();
  root_->children.clear();
  live_.clear();
  selected_ = nullptr;
  endResetModel();
}

void TreeModel::touch(TreeItem* n) {
  const QModelIndex i = indexOf(n);
  if (i.isValid())
    emit dataChanged(i, i);
}

void TreeModel::sortChildren(TreeItem* parent,
                             const std::function<int(TreeItem*, TreeItem*)>& compare) {
  Siblings& kids = parent->children;
  if (kids.size() < 2)
    return;
  // The new order is computed before any signal, so the comparator still sees the old rows.
  const std::vector<int> order =
      StableOrder(kids.size(), [&](int a, int b) { return compare(kids.at(a), kids.at(b)); });
  emit layoutAboutToBeChanged({QPersistentModelIndex(indexOf(parent))},
                              QAbstractItemModel::VerticalSortHint);
  // Each persistent index is mapped through its node, which is looked up again after the reorder,
  // so Qt's persistent indexes follow their items to the new rows.
  const QModelIndexList before = persistentIndexList();
  std::vector<TreeItem*> nodesBefore;
  nodesBefore.reserve(static_cast<size_t>(before.size()));
  for (const QModelIndex& i : before)
    nodesBefore.push_back(node(i));
  kids.reorder(order);
  QModelIndexList after;
  after.reserve(before.size());
  for (TreeItem* n : nodesBefore)
    after << indexOf(n);
  changePersistentIndexList(before, after);
  emit layoutChanged({QPersistentModelIndex(indexOf(parent))},
                     QAbstractItemModel::VerticalSortHint);
}

void TreeModel::setImages(int which, const ImageList& list) {
  (which == TVSIL_STATE ? state_ : normal_) = list;
  repaintAll();
}

ImageList TreeModel::images(int which) const {
  return which == TVSIL_STATE ? state_ : normal_;
}

void TreeModel::setCheckBoxes(bool on) {
  if (on == checkBoxes_)
    return;
  checkBoxes_ = on;
  // Turning on gives every item without a state image index 1, unchecked; turning off clears every
  // state image index, including ones meant for a state list.
  std::function<void(TreeItem*)> walk = [&](TreeItem* n) {
    for (int i = 0; i < n->children.size(); ++i) {
      TreeItem* c = n->children.at(i);
      if (on && !(c->state & TVIS_STATEIMAGEMASK))
        c->state |= 1u << 12;
      if (!on)
        c->state &= ~TVIS_STATEIMAGEMASK;
      walk(c);
    }
  };
  walk(root_.get());
  repaintAll();
}

void TreeModel::repaintAll() {
  // Every node's look changed; none moved.
  emit layoutAboutToBeChanged();
  emit layoutChanged();
}

void TreeModel::setSelected(TreeItem* n) {
  TreeItem* old = selected_;
  selected_ = n;
  // The old node is repainted only while it is still in the model.
  if (old && old != n && owns(old))
    touch(old);
  if (n)
    touch(n);
}

}  // namespace ui
