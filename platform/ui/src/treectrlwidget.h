#pragma once
// Internal: the widget of a tree control: a Qt tree view over the tree's
// model. Selection changes pass through a selection model that asks the
// owner first (TVN_SELCHANGING); expanding and collapsing by the user are
// told before the item's state changes, and a refusal puts the view back.
#include <kelnui/dlgtemplate.h>
#include <kelnui/treectrl.h>

#include <QItemSelectionModel>
#include <QPointer>

#include <functional>

#include "itemcontrol.h"
#include "treectrlmodel.h"

namespace ui {

// The selected item is the current one; every change of it is asked first.
class TreeSelectionModel : public QItemSelectionModel {
 public:
  using QItemSelectionModel::QItemSelectionModel;
  std::function<bool(const QModelIndex& to)> allow;
  void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags) override;
  void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags) override;
  void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags) override;

 private:
  void keepCurrentSelected();
};

class TreeControlWidget : public ItemControl {
 public:
  TreeControlWidget(QWidget* parent, Style style);
  ~TreeControlWidget() override;

  TreeModel* model() const { return model_; }
  ReportView* view() const { return view_; }
  Style style() const { return style_; }
  void setStyle(Style style);

  TreeItem* selected() const;
  [[nodiscard]] bool select(TreeItem* node);
  [[nodiscard]] bool expand(TreeItem* node, UINT code);
  TreeItem* dropTarget() const { return model_->owns(drop_) ? drop_ : nullptr; }
  void setDropTarget(TreeItem* node);
  void removeNode(TreeItem* node);
  void removeAll();
  // Whether a node shows a button may have changed.
  void buttonChanged(TreeItem* node);

  [[nodiscard]] bool editLabel(TreeItem* node);

 protected:
  QAbstractItemView* keyView() const override { return view_; }
  QWidget* clientArea() override { return view_->viewport(); }

 private:
  [[nodiscard]] bool beginEdit(const QModelIndex& index) override;
  void editCancelled(const QModelIndex& index) override;
  [[nodiscard]] bool beforeViewportEvent(QAbstractItemView* view, QEvent* e) override;
  void afterViewportEvent(QAbstractItemView* view, QEvent* e) override;
  [[nodiscard]] bool keyPress(QAbstractItemView* view, QKeyEvent* e) override;
  void keyDone() override { action_ = TVC_UNKNOWN; }

  [[nodiscard]] bool allowSelection(const QModelIndex& to);
  void userExpanded(const QModelIndex& index, bool expanding);
  // TVN_ITEMEXPANDING; false when the owner refused.
  [[nodiscard]] bool askExpand(TreeItem* node, UINT action);
  void commitEdit(const QModelIndex& index, const QString& text);
  // A tip for the item under the mouse; true: the event is done with.
  [[nodiscard]] bool tipAt(QEvent* e);
  NotifyInfo about(int code, TreeItem* node) const;
  // The column is at least as wide as the widest shown label, so labels are
  // never cut and a horizontal scroll bar reaches past the control's width;
  // worked out once the changes of one turn of the event loop are in.
  void fitLabelsLater();
  void fitLabels();

  TreeModel* model_;
  TreeSelectionModel* selection_;
  ReportView* view_;
  ItemDelegate* delegate_;
  Style style_ = 0;
  int action_ = TVC_UNKNOWN;
  bool fitPending_ = false;
  int leastSection_ = 0;  // the header's own least section width
  bool programExpand_ = false;
  bool silent_ = false;
  TreeItem* drop_ = nullptr;
  TreeItem* pressNode_ = nullptr;  // the item a drag would take
};

}  // namespace ui
