// The main frame's commands that open the shell's information windows.
#include <app/shellutil/aboutdlg.h>
#include <resource/commands.h>
#include <shell/frame/mainframe.h>

namespace shell {

void CMainFrame::BuildInfoCommandMap() {
  OnCommand(res::ID_APP_ABOUT, &CMainFrame::OnAbout);
}

void CMainFrame::OnAbout() {
  app::CAboutDlg dlg(this);
  dlg.DoModal();
}

}  // namespace shell
