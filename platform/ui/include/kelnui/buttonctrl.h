#pragma once
// ButtonCtrl: a push button with the program's pictures. A button of style
// BS_OWNERDRAW shows its icon above the caption; any button can be a
// switch that stays pushed in (SetCheck).
#include <kelnui/ctrlhandle.h>

#include <QIcon>

#include <string>
#include <utility>
#include <vector>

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

// Tool tips of a window's controls by id, shown while the collection is active.
class ToolTipCtrl {
 public:
  // The window whose controls get the tips.
  bool Create(const Wnd& owner);
  bool AddTool(int ctrlId, const std::string& text);
  void UpdateTipText(const std::string& text, int ctrlId);
  void DelTool(int ctrlId);
  std::string GetText(int ctrlId) const;
  int GetToolCount() const { return static_cast<int>(tips_.size()); }
  // Off: no control shows its tip; on: all do again.
  void Activate(bool active);

 private:
  void apply(int ctrlId) const;
  const Wnd* owner_ = nullptr;
  bool active_ = true;
  std::vector<std::pair<int, std::string>> tips_;
};

}  // namespace ui
