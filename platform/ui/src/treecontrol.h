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

#include "controlwidget.h"
#include "itemviews.h"
#include "treemodel.h"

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

class TreeControlWidget : public ControlWidget, private ItemViewHost {
 public:
  TreeControlWidget(QWidget* parent, Style style);
  ~TreeControlWidget() override;

  TreeModel* model() const { return model_; }
  ReportView* view() const { return view_; }
  Style style() const { return style_; }
  void setStyle(Style style);

  TreeItem* selected() const;
  bool select(TreeItem* node);
  bool expand(TreeItem* node, UINT code);
  TreeItem* dropTarget() const { return model_->owns(drop_) ? drop_ : nullptr; }
  void setDropTarget(TreeItem* node);
  void removeNode(TreeItem* node);
  void removeAll();

  bool editLabel(TreeItem* node);
  QLineEdit* editor() const { return editor_; }
  void endEdit(bool cancel);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool beginEdit(const QModelIndex& index) override;
  void editCancelled(const QModelIndex& index) override;
  bool beforeViewportEvent(QAbstractItemView* view, QEvent* e) override;
  void afterViewportEvent(QAbstractItemView* view, QEvent* e) override;
  bool keyPress(QAbstractItemView* view, QKeyEvent* e) override;
  void keyDone() override { action_ = TVC_UNKNOWN; }
  QWidget* control() override { return this; }

  bool allowSelection(const QModelIndex& to);
  void userExpanded(const QModelIndex& index, bool expanding);
  // TVN_ITEMEXPANDING; false when the owner refused.
  bool askExpand(TreeItem* node, UINT action);
  void commitEdit(const QModelIndex& index, const QString& text);
  bool showTip(QEvent* e);
  NotifyInfo about(int code, TreeItem* node) const;

  TreeModel* model_;
  TreeSelectionModel* selection_;
  ReportView* view_;
  ItemDelegate* delegate_;
  Style style_ = 0;
  int action_ = TVC_UNKNOWN;
  bool programExpand_ = false;
  bool silent_ = false;
  TreeItem* drop_ = nullptr;
  QPointer<QLineEdit> editor_;
  TreeItem* pressNode_ = nullptr;
  QPoint pressPos_;
  Qt::MouseButton pressButton_ = Qt::NoButton;
  bool dragStarted_ = false;
};

}  // namespace ui
