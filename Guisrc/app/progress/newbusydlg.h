#pragma once
// CNewBusyDlg: a second busy window with the same controls as CBusyDlg but
// no clip and no effect on the pump or the interrupt flag. Cancel and the
// close box only mark it cancelled (IsCancelled); the window stays. It is
// made with new and deletes itself once its window is destroyed, by
// DestroyWindow or by the message WM_BUSY_CLOSE.
#include <kelnui/dialog.h>

#include <string>

namespace app {

class CNewBusyDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_NEWBUSY

  explicit CNewBusyDlg(ui::Wnd* parent = nullptr);
  CNewBusyDlg(const std::string& title, const std::string& firstLine, ui::Wnd* parent = nullptr);

  bool IsCancelled() const { return cancelled_; }
  void SetText(const std::string& text, int line);  // line 0, 1 or 2
  void SetProgress(int pos);
  void ResetProgress();
  void ShowProgress();
  void EnableCancel(bool enable);

  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override { cancelled_ = true; }
  void OnDestroy() override;

 private:
  ~CNewBusyDlg() override = default;  // only the object itself deletes it
  ui::LRESULT OnClose(ui::WPARAM, ui::LPARAM);

  std::string title_;
  std::string firstLine_;
  bool cancelled_ = false;
};

}  // namespace app
