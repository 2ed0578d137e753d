#pragma once
// The frames of a long engine call on the GUI thread, as callers use them:
// the main window disabled and the wait cursor shown (ui::BusyFrame), the
// interrupt flag cleared, the busy or progress window made and shown and its
// controls registered as status targets. When the scope ends, however it
// ends, the targets get back what they held before, the window is destroyed
// and the main window and cursor are restored.
#include <kelnui/busyframe.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <app/progress/busydlg.h>
#include <app/progress/writecddlg.h>

namespace app {

// A status target and the control of the window that it shows.
struct TargetControl {
  int target;
  int ctrlId;
};

// The busy window's second line as the action text's target (10), where a
// busy window shows what it does unless its caller names other targets.
std::vector<TargetControl> BusyActionLine();

class BusyWindowScope {
 public:
  BusyWindowScope(const std::string& clip, const std::string& title, const std::string& firstLine,
                  bool showProgress, bool allowCancel,
                  const std::vector<TargetControl>& targets = BusyActionLine(),
                  ui::Wnd* owner = nullptr);
  CBusyDlg& Window() { return *dlg_; }

 private:
  std::unique_ptr<CBusyDlg> dlg_;  // before frame_: the frame's exit destroys it
  ui::BusyFrame frame_;
};

class ProgressWindowScope {
 public:
  // Registers the total, track and buffer bars, the action and speed texts
  // and the window itself (30, 31, 32, 10, 13, 80); a few operations leave
  // out the speed text or the buffer bar.
  explicit ProgressWindowScope(std::uint32_t kind, ui::Wnd* parent = nullptr, bool speed = true,
                               bool buffer = true);
  CWriteCDDlg& Window() { return *dlg_; }

 private:
  std::unique_ptr<CWriteCDDlg> dlg_;
  ui::BusyFrame frame_;
};

}  // namespace app
