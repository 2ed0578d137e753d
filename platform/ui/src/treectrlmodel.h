#pragma once
// Internal: the nodes of a tree control as a Qt item model. A node is the
// HTREEITEM the program holds; the model owns every node under an
// invisible root. A node finds its row among its siblings without a
// search, and children go in at either end of their parent in constant
// time, so a parent of 100,000 children costs no more than a short one.
#include <kelnui/imagelist.h>
#include <kelnui/notify.h>

#include <QAbstractItemModel>

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

namespace ui {

// The children of a node in order. Each child knows its place in the
// storage (its slot), so its row is its slot less the first child's; the
// storage keeps room before the first child, so inserting or erasing at
// either end costs constant time (amortized) and in the middle moves only
// the shorter side.
class Siblings {
 public:
  int size() const { return static_cast<int>(items_.size()) - head_; }
  bool empty() const { return size() == 0; }
  TreeItem* at(int row) const { return items_[static_cast<size_t>(head_ + row)].get(); }
  TreeItem* front() const { return empty() ? nullptr : at(0); }
  int rowOf(const TreeItem* child) const;
  TreeItem* insert(int row, std::unique_ptr<TreeItem> child);
  std::unique_ptr<TreeItem> take(int row);
  void clear();
  // Child i becomes what child order[i] was.
  void reorder(const std::vector<int>& order);

 private:
  void growFront();
  void place(size_t slot, std::unique_ptr<TreeItem> child);

  std::vector<std::unique_ptr<TreeItem>> items_;  // the slots before head_ are empty
  int head_ = 0;
};

// Whether a node shows an expand button.
enum class TreeButton : signed char {
  ByChildren,  // while it has children
  Always,      // a promise of children (cChildren 1)
  Never,       // none while childless (cChildren 0)
  Asked,       // the owner says, asked once when first needed (I_CHILDRENCALLBACK)
};

struct TreeItem {
  TreeItem* parent = nullptr;
  Siblings children;
  int slot = 0;  // the place among the parent's children (Siblings)
  QString text;
  int image = -1;
  int selectedImage = -1;
  LPARAM data = 0;
  UINT state = 0;  // TVIS_BOLD, TVIS_CUT, TVIS_DROPHILITED, TVIS_EXPANDED(ONCE), state image
  TreeButton button = TreeButton::ByChildren;
  signed char answer = -1;  // an Asked button: the owner's answer (1 yes, 0 no), -1 not yet
};

class TreeModel : public QAbstractItemModel {
 public:
  explicit TreeModel(QObject* parent);
  ~TreeModel() override;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  TreeItem* root() const { return root_.get(); }
  // The node of an index (the root for an invalid one) and back.
  TreeItem* node(const QModelIndex& index) const;
  QModelIndex indexOf(const TreeItem* node) const;
  // True for a node of this tree (not freed, not the root).
  bool owns(const TreeItem* node) const;
  int rowOf(const TreeItem* node) const;
  int count() const;
  // Whether a node shows an expand button (asking the owner for an Asked
  // one that has not answered).
  bool showsButton(TreeItem* node) const;

  // `after`: null for the end, the parent itself for the start, else a child.
  TreeItem* insert(TreeItem* parent, TreeItem* after, const QString& text);
  void remove(TreeItem* node);
  void clear();
  void touch(TreeItem* node);
  void sortChildren(TreeItem* parent, const std::function<int(TreeItem*, TreeItem*)>& compare);

  void setImages(int which, const ImageList& list);
  ImageList images(int which) const;
  void setCheckBoxes(bool on);
  bool checkBoxes() const { return checkBoxes_; }
  void setEditable(bool on) { editable_ = on; }
  // The selected node shows its selected image.
  void setSelected(TreeItem* node);
  // Every node's look may have changed (images, check boxes); none moved.
  void repaintAll();

  // Asks the owner whether an Asked node has children (TVN_GETDISPINFO).
  std::function<bool(TreeItem* node)> askChildren;

 private:
  void forget(TreeItem* node);
  std::unique_ptr<TreeItem> root_;
  std::unordered_set<const TreeItem*> live_;
  ImageList normal_, state_;
  bool checkBoxes_ = false;
  bool editable_ = false;
  TreeItem* selected_ = nullptr;
};

}  // namespace ui
