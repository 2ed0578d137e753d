#pragma once
// CStarupDlg: the start-up window. It shows the start-up picture (the
// bitmap base reads KELN.bmp from the program folder) with a list box below
// it, starts the engine from its first timer tick (on the
// GUI thread, through a posted message, so the window is on screen first)
// and closes itself once the engine start-up is done. The engine's lines
// land in the list box meanwhile.
#include "dlgdib.h"

namespace app {

inline constexpr int IDD_STARTUP = 1171;
inline constexpr int IDC_STARTUP_LIST = 4008;
inline constexpr int kStartupTimerStart = 2;
inline constexpr int kStartupTimerClose = 3;
inline constexpr int kStartupListHeight = 48;

class CStarupDlg : public CDlgDIB {
 public:
  CStarupDlg();

  bool OnInitDialog() override;

  bool IsReady() const { return ready_; }
  bool IsDone() const { return done_; }

 protected:
  void OnTimer(int id) override;

 private:
  ui::LRESULT OnStartEngine(ui::WPARAM, ui::LPARAM);
  void AddLine(const std::string& line, bool temporary);

  bool ready_ = false;
  bool done_ = false;
  bool lastLineTemporary_ = false;
};

}  // namespace app
