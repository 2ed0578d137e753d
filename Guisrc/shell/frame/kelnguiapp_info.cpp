// The application's windows of the shell's utilities: the first-start
// file-association question and the Updates command.
#include <app/shellutil/fileassociationdlg.h>
#include <app/shellutil/updatesdlg.h>
#include <kelnui/mainwnd.h>
#include <shell/frame/kelnguiapp.h>

namespace shell {

void CKelnGuiApp::RunFileAssociationDlg() {
  app::CFileAssociationDlg dlg(true, nullptr);
  dlg.DoModal();
}

void CKelnGuiApp::OnUpdates() {
  app::CKelnUpdatesDlg dlg(ui::GetMainWnd());
  dlg.DoModal();
}

}  // namespace shell
