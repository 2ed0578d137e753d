/*
 * Builds the list and tree controls that serve as view panes, each tagged with the first-pane id.
 * Also names which inner widgets receive mouse input and which receive key input.
 */
#include <kelnui/ctrlview.h>

#include "listctrlwidget.h"
#include "treectrlwidget.h"

namespace ui {

QWidget* ListView::CreateViewWidget(QWidget* parent) {
  CreateStruct cs;
  // A false PreCreateWindow cancels creation with null; otherwise its style chooses the control's
  // look.
  if (!PreCreateWindow(cs))
    return nullptr;
  auto* list = new ListControlWidget(parent, cs.style);
  list->setProperty(kCtrlIdProperty, AFX_IDW_PANE_FIRST);
  return list;
}

std::vector<QWidget*> ListView::MouseWidgets() const {
  auto* list = controlOf<ListControlWidget>(GetSafeHwnd());
  if (!list)
    return {};
  // The shown view's client area first; the other's so a switch keeps the hooks.
  QWidget* shown = list->viewport();
  QWidget* other =
      shown == list->report()->viewport() ? list->icons()->viewport() : list->report()->viewport();
  return {shown, other};
}

std::vector<QWidget*> ListView::KeyWidgets() const {
  auto* list = controlOf<ListControlWidget>(GetSafeHwnd());
  if (!list)
    return {};
  // Both inner views get key handling, whether shown or not.
  return {list->report(), list->icons()};
}

QWidget* TreeView::CreateViewWidget(QWidget* parent) {
  CreateStruct cs;
  if (!PreCreateWindow(cs))
    return nullptr;
  auto* tree = new TreeControlWidget(parent, cs.style);
  tree->setProperty(kCtrlIdProperty, AFX_IDW_PANE_FIRST);
  return tree;
}

std::vector<QWidget*> TreeView::MouseWidgets() const {
  auto* tree = controlOf<TreeControlWidget>(GetSafeHwnd());
  if (!tree)
    return {};
  // The tree has one inner view, whose viewport takes the mouse and which itself takes the keys.
  return {tree->view()->viewport()};
}

std::vector<QWidget*> TreeView::KeyWidgets() const {
  auto* tree = controlOf<TreeControlWidget>(GetSafeHwnd());
  if (!tree)
    return {};
  return {tree->view()};
}

}  // namespace ui
