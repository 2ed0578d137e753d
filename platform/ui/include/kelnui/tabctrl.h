#pragma once
// TabCtrl: tabs above a panel, each tab with a text and item data. The
// user's change of tab asks the owner first (TCN_SELCHANGING with the tab
// leaving; a nonzero result keeps it) and then tells it (TCN_SELCHANGE with
// the new tab). The program's own SetCurSel tells nothing.
#include <kelnui/ctrlhandle.h>
#include <kelnui/wintypes.h>

#include <string>

namespace ui {

class TabCtrl : public CtrlHandle {
 public:
  using CtrlHandle::CtrlHandle;

  // Answers the index of the new tab, -1 on failure.
  int InsertItem(int index, const std::string& text, LPARAM data = 0);
  [[nodiscard]] bool DeleteItem(int index);
  void DeleteAllItems();
  int GetItemCount() const;
  std::string GetItemText(int index) const;
  [[nodiscard]] bool SetItemText(int index, const std::string& text);
  LPARAM GetItemData(int index) const;  // 0 outside the tabs
  [[nodiscard]] bool SetItemData(int index, LPARAM data);
  int GetCurSel() const;
  // Answers the tab selected before, -1 for none or a bad index.
  int SetCurSel(int index);
  // Selects and focuses a tab.
  void SetCurFocus(int index);
  void SetMinTabWidth(int pixels);
  // The tab under a point of the control; -1 none.
  int HitTest(QPoint point) const;
  QRect GetItemRect(int index) const;
  // The area the pages take inside the control (larger: the control's
  // rectangle for a page area), in the control's coordinates.
  void AdjustRect(bool larger, QRect* rect) const;
};

}  // namespace ui
