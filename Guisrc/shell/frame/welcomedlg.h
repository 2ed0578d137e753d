#pragma once
// CWelcomeDlg: the modeless start window that offers a new project, an
// existing project, a disc copy and an append to a disc. While it shows,
// the main window is disabled, so it acts as a choice without a modal
// loop; however it goes away (a button, Esc, the window manager's close)
// the main window is enabled again and takes the focus.
#include <kelnui/dialog.h>

#include <functional>

namespace shell {

// What the four buttons start; a null action leaves its button disabled.
struct WelcomeActions {
  std::function<void()> newProject;
  std::function<void()> openProject;
  std::function<void()> copyDisc;
  std::function<void()> appendDisc;
};

class CWelcomeDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_WELCOME

  // `showAtStartup` is the settings field the check box writes at once;
  // `mainWindow` is disabled while the window shows.
  CWelcomeDlg(WelcomeActions actions, bool* showAtStartup, ui::Wnd* mainWindow);

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  void OnOK() override {}
  // Esc and the window manager's close: as Close.
  void OnCancel() override { OnClose(); }
  void OnShowWindow(bool show) override;
  void OnPaint(QPainter& p) override;

  void OnNewProject();
  void OnOpenProject();
  void OnCopyDisc();
  void OnAppendDisc();
  void OnShowAtStartup();
  void OnClose();

 private:
  // Enables and focuses the main window and hides this one.
  void Leave();
  void EnableMainWindow(bool enable);

  WelcomeActions actions_;
  bool* showAtStartup_;
  ui::Wnd* mainWindow_;
  int showChecked_ = 1;
};

}  // namespace shell
