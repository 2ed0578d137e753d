#pragma once
// CBusyDlg: the small modeless window shown while the program works on the
// GUI thread. It plays a clip, shows a title and up to three lines, and
// optionally a progress bar and Cancel. While it exists the engine callbacks
// pump messages, so it stays responsive; Cancel asks the engine to stop
// through the user-interrupt flag. The code that shows it registers its
// controls as status targets and destroys it (see BusyWindowScope).
#include <kelnui/dialog.h>

#include <string>

namespace app {

class CBusyDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_BUSY

  // clip: a file of the program folder; owner: the window disabled while
  // this one is up (by default the main window).
  CBusyDlg(const std::string& clip, const std::string& title, const std::string& firstLine,
           bool showProgress, bool allowCancel, ui::Wnd* owner = nullptr);
  ~CBusyDlg() override;

  // Makes and shows the window; parent (else the main window) becomes the
  // owner, and the window is centred on parent (else on the screen).
  [[nodiscard]] bool Create(int templateId = IDD, ui::Wnd* parent = nullptr);

  // Line 0, 1 or 2 directly; other line numbers do nothing.
  void SetText(const std::string& text, int line);
  void ShowProgress(int unused = 0);
  void SetAnimation(const std::string& clip);
  // Puts the stored texts into their controls and repaints at once.
  void Refresh();
  void EnableCancel(bool enable);
  void ResetProgress();
  bool IsCancelled() const { return cancelled_; }

  // The stored texts: assign them, then Refresh.
  std::string m_firstLine, m_timeLine, m_secondLine, m_thirdLine;

  bool OnInitDialog() override;
  void OnOK() override {}  // Enter neither hides the window nor cancels
  void OnCancel() override;
  void OnDestroy() override;

 private:
  QWidget* OwnerWidget() const;

  std::string title_;
  std::string clip_;
  bool showProgress_;
  bool allowCancel_;
  bool cancelled_ = false;
  bool pumping_ = false;
  ui::Wnd* owner_;
  ui::Wnd* createdWith_ = nullptr;
};

}  // namespace app
