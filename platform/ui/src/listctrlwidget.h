#pragma once
// Internal: the widget of a list control. One model of the items, one
// selection model, and two Qt views of them of which one is shown: a tree
// view for the report view, a list view for the icon, small-icon and list
// views. The control turns what the user does into the notifications of a
// list control and keeps with each row the state it has told its owner, so
// each change is told once with the state before and after. An owner-data
// list (LVS_OWNERDATA) shows the rows of a row source, by default one that
// asks the owner with LVN_GETDISPINFO.
#include <kelnui/dlgtemplate.h>
#include <kelnui/listctrl.h>

#include <QItemSelectionModel>
#include <QPointer>

#include <memory>
#include <vector>

#include "itemcontrol.h"
#include "listctrlmodel.h"

class QStackedLayout;

namespace ui {

class ListControlWidget : public ItemControl {
 public:
  ListControlWidget(QWidget* parent, Style style);
  ~ListControlWidget() override;

  ListModel* model() const { return model_; }
  QItemSelectionModel* selection() const { return selection_; }
  QAbstractItemView* current() const;
  ReportView* report() const { return report_; }
  IconsView* icons() const { return icons_; }

  int view() const { return view_; }
  void setView(int view);
  // The icon view's cell; an invalid size: the default.
  void setIconSpacing(QSize spacing);
  Style style() const { return style_; }
  void setStyle(Style style);
  UINT exStyle() const { return exStyle_; }
  void setExStyle(UINT ex);

  // Items through the control, so deletions and sorts tell nothing.
  int insertItem(int row, const QString& text, int image);
  [[nodiscard]] bool removeItem(int row);
  void removeAll();
  [[nodiscard]] bool sortBy(const std::function<int(LPARAM, LPARAM)>& compare);

  // ---- Owner data (ListCtrl's contract)
  bool ownerData() const { return style_ & LVS_OWNERDATA; }
  // The program's source; null while the owner is asked.
  ListRowSource* rowSource() const;
  [[nodiscard]] bool setRowSource(ListRowSource* source);
  // The list has `count` rows now (a program's source: its own count).
  void setCount(int count, bool redrawAll);
  [[nodiscard]] bool rowsInserted(int first, int count);
  [[nodiscard]] bool rowsRemoved(int first, int count);
  [[nodiscard]] bool rowsMoved(const std::vector<int>& order);

  UINT state(int row) const;
  void setState(int row, UINT state, UINT mask);
  // The next row after `after` with the LVNI_ flags; -1 none.
  int nextItem(int after, UINT flags) const;
  int selectedCount() const;
  int selectionMark() const { return mark_; }
  void setSelectionMark(int row) { mark_ = row; }

  [[nodiscard]] bool editLabel(int row);

  // Client area (the current view's viewport) and cell places.
  QWidget* viewport() const;
  QRect cellRect(int row, int col) const;
  int rowAt(QPoint p) const;

 protected:
  QAbstractItemView* keyView() const override { return current(); }
  QWidget* clientArea() override { return viewport(); }

 private:
  // ItemViewHost
  [[nodiscard]] bool beginEdit(const QModelIndex& index) override;
  void editCancelled(const QModelIndex& index) override;
  [[nodiscard]] bool beforeViewportEvent(QAbstractItemView* view, QEvent* e) override;
  void afterViewportEvent(QAbstractItemView* view, QEvent* e) override;
  [[nodiscard]] bool keyPress(QAbstractItemView* view, QKeyEvent* e) override;

  void applyStyle();
  void commitEdit(const QModelIndex& index, const QString& text);
  // Tells LVN_ITEMCHANGED for the rows whose states differ from what was
  // last told, the rows losing a state first.
  void tellChanges(std::vector<int> rows);
  // Rows leave without a word; a row that took the focus from one of them
  // counts as told.
  void dropRowsQuietly(int first, int count);
  // The rows an owner-data list is about to paint, for its source.
  void hintCache(QAbstractItemView* view);
  // A tip for the cell under the mouse; true: the event is done with.
  [[nodiscard]] bool tipAt(QAbstractItemView* view, QEvent* e);
  void notifyMouse(int code, QAbstractItemView* view, QPoint pos);

  ListModel* model_;
  QItemSelectionModel* selection_;
  ReportView* report_;
  IconsView* icons_;
  QStackedLayout* stack_;
  // One delegate a view: a delegate's editor signals reach every view using it.
  ItemDelegate* reportDelegate_;
  ItemDelegate* iconsDelegate_;
  int view_ = LV_VIEW_DETAILS;
  QSize iconSpacing_;
  Style style_ = 0;
  UINT exStyle_ = 0;
  bool silent_ = false;  // rows go or move: nothing to tell
  int mark_ = -1;
  int pressRow_ = -1;  // the item a drag would take
  // An owner-data list's rows while the owner answers LVN_GETDISPINFO.
  std::unique_ptr<ListRowSource> asked_;
  int hintFirst_ = -1, hintLast_ = -1;  // the rows the source was last told of
};

}  // namespace ui
