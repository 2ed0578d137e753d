#pragma once
// CStarupDlg: the start-up window. It shows the start-up picture (the
// bitmap base reads KELN.bmp from the program folder) with a list box below
// it, starts the engine from its first timer tick (on the
// GUI thread, through a posted message, so the window is on screen first)
// and closes itself once the engine start-up is done. The engine's lines
// land in the list box meanwhile: it is the log-line target (50 and 51)
// from the engine start until the window goes, which gives the targets
// back what they held before.
#include <optional>
#include <utility>

#include <app/callbacks/statustargets.h>
#include <app/dialogs/dlgdib.h>

namespace shell {

inline constexpr int kStartupTimerStart = 2;
inline constexpr int kStartupTimerClose = 3;
inline constexpr int kStartupListHeight = 48;
// The start-up window waits this long before it starts the engine, and as
// long before it may close: the fixed part of every start.
inline constexpr int kStartupWaitMs = 500;

class CStarupDlg : public app::CDlgDIB {
 public:
  static const int IDD;  // IDD_STARTUP

  CStarupDlg();
  ~CStarupDlg() override;

  bool OnInitDialog() override;
  void OnDestroy() override;

  bool IsReady() const { return ready_; }
  bool IsDone() const { return done_; }

 protected:
  void OnTimer(int id) override;

 private:
  ui::LRESULT OnStartEngine(ui::WPARAM, ui::LPARAM);
  void RegisterLineTargets();
  void RestoreLineTargets();

  bool ready_ = false;
  bool done_ = false;
  // What targets 50 and 51 held before this window took them.
  std::optional<std::pair<app::TargetSlot, app::TargetSlot>> savedTargets_;
};

}  // namespace shell
