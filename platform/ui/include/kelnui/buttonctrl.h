#pragma once
// ButtonCtrl: a push button with the program's pictures. A button of style
// BS_OWNERDRAW shows its icon above the caption; any button can be a
// switch that stays pushed in (SetCheck).
#include <kelnui/ctrlhandle.h>

#include <QIcon>

#include <string>

namespace ui {

class ButtonCtrl : public CtrlHandle {
 public:
  using CtrlHandle::CtrlHandle;

  // The picture, above the caption when `above` and the button allows it.
  void SetIcon(const QIcon& icon, bool above = true);
  // A switch: pushed in (1) or out (0). Clicks toggle it from now on.
  void SetCheck(int check);
  int GetCheck() const;
  void SetWindowText(const std::string& caption);
  std::string GetWindowText() const;
};

}  // namespace ui
