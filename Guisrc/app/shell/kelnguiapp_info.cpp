// The application's windows of the shell's utilities: the first-start
// file-association question and the Updates command.
#include <app/shell/kelnguiapp.h>
#include <app/shellutil/fileassociationdlg.h>
#include <app/shellutil/updatesdlg.h>
#include <kelnui/mainwnd.h>

namespace app {

void CKelnGuiApp::RunFileAssociationDlg() {
  CFileAssociationDlg dlg(true, nullptr);
  dlg.DoModal();
}

void CKelnGuiApp::OnUpdates() {
  CKelnUpdatesDlg dlg(ui::GetMainWnd());
  dlg.DoModal();
}

}  // namespace app
