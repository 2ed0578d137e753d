#include "treectrlmodel.h"

#include <kelnui/treectrl.h>

#include "itemviews.h"
#include "listctrlmodel.h"

namespace ui {

TreeModel::TreeModel(QObject* parent)
    : QAbstractItemModel(parent), root_(std::make_unique<TreeItem>()) {}

TreeModel::~TreeModel() = default;

TreeItem* TreeModel::node(const QModelIndex& index) const {
  return index.isValid() ? static_cast<TreeItem*>(index.internalPointer()) : root_.get();
}

int TreeModel::rowOf(const TreeItem* n) const {
  if (!n || !n->parent)
    return -1;
  const auto& siblings = n->parent->children;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == n)
      return static_cast<int>(i);
  return -1;
}

QModelIndex TreeModel::indexOf(const TreeItem* n) const {
  if (!n || n == root_.get())
    return {};
  return createIndex(rowOf(n), 0, const_cast<TreeItem*>(n));
}

bool TreeModel::owns(const TreeItem* n) const {
  return n && live_.count(n) > 0;
}

int TreeModel::count() const {
  return static_cast<int>(live_.size());
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const {
  TreeItem* p = node(parent);
  if (column != 0 || row < 0 || row >= static_cast<int>(p->children.size()))
    return {};
  return createIndex(row, 0, p->children[static_cast<size_t>(row)].get());
}

QModelIndex TreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid())
    return {};
  return indexOf(node(child)->parent);
}

int TreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() && parent.column() != 0)
    return 0;
  return static_cast<int>(node(parent)->children.size());
}

int TreeModel::columnCount(const QModelIndex&) const {
  return 1;
}

bool TreeModel::hasChildren(const QModelIndex& parent) const {
  const TreeItem* n = node(parent);
  if (!n->children.empty())
    return true;
  return n != root_.get() && n->cChildren == 1;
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
      const int image = (n == selected_ && n->selectedImage >= 0) ? n->selectedImage : n->image;
      QIcon icon = normal_.GetIcon(image);
      return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case Qt::CheckStateRole:
      if (!checkBoxes_)
        return {};
      return (n->state & TVIS_STATEIMAGEMASK) == (2u << 12) ? Qt::Checked : Qt::Unchecked;
    case kStateImageRole: {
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
  TreeItem* n = made.get();
  n->parent = parent;
  n->text = text;
  if (checkBoxes_)
    n->state = 1u << 12;
  int row = static_cast<int>(parent->children.size());
  if (after == parent)
    row = 0;
  else if (after && after->parent == parent)
    row = rowOf(after) + 1;
  beginInsertRows(indexOf(parent), row, row);
  parent->children.insert(parent->children.begin() + row, std::move(made));
  live_.insert(n);
  endInsertRows();
  if (parent != root_.get() && parent->children.size() == 1)
    touch(parent);  // its button shows now
  return n;
}

void TreeModel::forget(TreeItem* n) {
  live_.erase(n);
  if (selected_ == n)
    selected_ = nullptr;
  for (auto& c : n->children)
    forget(c.get());
}

void TreeModel::remove(TreeItem* n) {
  if (!owns(n))
    return;
  TreeItem* parent = n->parent;
  const int row = rowOf(n);
  beginRemoveRows(indexOf(parent), row, row);
  forget(n);
  parent->children.erase(parent->children.begin() + row);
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
  auto& kids = parent->children;
  if (kids.size() < 2)
    return;
  const std::vector<int> order = StableOrder(static_cast<int>(kids.size()), [&](int a, int b) {
    return compare(kids[static_cast<size_t>(a)].get(), kids[static_cast<size_t>(b)].get());
  });
  emit layoutAboutToBeChanged({QPersistentModelIndex(indexOf(parent))},
                              QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  std::vector<TreeItem*> nodesBefore;
  for (const QModelIndex& i : before)
    nodesBefore.push_back(node(i));
  std::vector<std::unique_ptr<TreeItem>> sorted;
  for (int i : order)
    sorted.push_back(std::move(kids[static_cast<size_t>(i)]));
  kids = std::move(sorted);
  QModelIndexList after;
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
  std::function<void(TreeItem*)> walk = [&](TreeItem* n) {
    for (auto& c : n->children) {
      if (on && !(c->state & TVIS_STATEIMAGEMASK))
        c->state |= 1u << 12;
      if (!on)
        c->state &= ~TVIS_STATEIMAGEMASK;
      walk(c.get());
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
  if (old && old != n && owns(old))
    touch(old);
  if (n)
    touch(n);
}

}  // namespace ui
