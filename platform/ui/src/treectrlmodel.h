#pragma once
// Internal: the nodes of a tree control as a Qt item model. A node is the
// HTREEITEM the program holds; the model owns every node under an
// invisible root.
#include <kelnui/imagelist.h>
#include <kelnui/notify.h>

#include <QAbstractItemModel>

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

namespace ui {

struct TreeItem {
  TreeItem* parent = nullptr;
  std::vector<std::unique_ptr<TreeItem>> children;
  QString text;
  int image = -1;
  int selectedImage = -1;
  LPARAM data = 0;
  UINT state = 0;      // TVIS_BOLD, TVIS_CUT, TVIS_DROPHILITED, TVIS_EXPANDED(ONCE), state image
  int cChildren = -1;  // 1 a button always, 0 none while childless, -1 by the children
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
  // Every node's look may have changed (images, buttons); none moved.
  void repaintAll();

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
