// The main frame's commands that open the shell's information windows.
#include <app/shell/mainframe.h>
#include <app/shellutil/aboutdlg.h>
#include <resource/commands.h>

namespace app {

void CMainFrame::BuildInfoCommandMap() {
  OnCommand(res::ID_APP_ABOUT, &CMainFrame::OnAbout);
}

void CMainFrame::OnAbout() {
  CAboutDlg dlg(this);
  dlg.DoModal();
}

}  // namespace app
