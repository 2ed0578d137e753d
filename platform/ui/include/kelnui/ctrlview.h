#pragma once
// ListView and TreeView: views whose window is a list or a tree control.
// The control's notifications reach the view's own message map as
// reflected notifications (OnNotifyReflect); its context menu reaches
// OnContextMenu; its keys and mouse reach the input hooks first.
//
//   class CFileListView : public ui::ListView {
//     bool PreCreateWindow(ui::CreateStruct& cs) override {
//       cs.style |= ui::LVS_EDITLABELS | ui::LVS_SHOWSELALWAYS;
//       return true;
//     }
//   };
#include <kelnui/dlgtemplate.h>
#include <kelnui/listctrl.h>
#include <kelnui/treectrl.h>
#include <kelnui/view.h>

namespace ui {

// The styles a view's control is made with.
struct CreateStruct {
  Style style = 0;
};

class ListView : public View {
 public:
  ListCtrl GetListCtrl() const { return ListCtrl(GetSafeHwnd()); }

 protected:
  // Before the control is made: its styles (report unless a view bit says
  // otherwise). False fails the view.
  virtual bool PreCreateWindow(CreateStruct& cs) {
    (void)cs;
    return true;
  }
  QWidget* CreateViewWidget(QWidget* parent) override;
  std::vector<QWidget*> MouseWidgets() const override;
  std::vector<QWidget*> KeyWidgets() const override;
  bool ControlMakesContextMenu() const override { return true; }
};

class TreeView : public View {
 public:
  TreeCtrl GetTreeCtrl() const { return TreeCtrl(GetSafeHwnd()); }

 protected:
  virtual bool PreCreateWindow(CreateStruct& cs) {
    (void)cs;
    return true;
  }
  QWidget* CreateViewWidget(QWidget* parent) override;
  std::vector<QWidget*> MouseWidgets() const override;
  std::vector<QWidget*> KeyWidgets() const override;
  bool ControlMakesContextMenu() const override { return true; }
};

}  // namespace ui
