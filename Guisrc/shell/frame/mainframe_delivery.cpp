// The delivery commands of the Mastering menu: the FTP profiles, sending a
// DDP image set and the checksum check of a set.
#include <kelnapi/kelnapi.h>

#include <resource/commands.h>

#include <app/callbacks/enginecallbacks.h>
#include <app/common/apptexts.h>
#include <app/progress/operationscope.h>
#include <app/progress/progressids.h>
#include <app/shellutil/dirselectiondlg.h>
#include <app/shellutil/shellutilids.h>
#include <delivery/ddpdelivery.h>
#include <delivery/deliveryids.h>
#include <delivery/ftpprofilefile.h>
#include <delivery/ftpsettingsdlg.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>
#include <shell/mastering/masteringids.h>
#include <shell/mastering/masteringreport.h>

namespace shell {

void CMainFrame::BuildDeliveryCommandMap() {
  OnCommand(res::ID_MASTERING_FTP_SETTINGS, &CMainFrame::OnFTPSettings);
  OnCommand(res::ID_MASTERING_VERIFY_DDP, &CMainFrame::OnVerifyDDPChecksum);
  OnCommand(res::ID_MASTERING_SEND_DDP, &CMainFrame::OnSendDDPImage);
}

// The Send DDP menu command passes no folder, so the user is asked for one, and asks for an
// automatic send with no zip password.
void CMainFrame::OnSendDDPImage() {
  SendDDPImage("", "", false, true);
}

// Also reached from FrameDeviceHost::SendDDPImage with a folder already chosen. Only an empty
// folder opens the chooser, and only that path sets askZip, so a caller that names a folder keeps
// its own zip choice.
void CMainFrame::SendDDPImage(const std::string& folder, const std::string& zipPassword, bool zip,
                              bool autoSend) {
  CKelnGuiApp* app = GetKelnApp();
  if (!app)
    return;
  delivery::DdpSendRequest request{folder, zipPassword, zip, autoSend};
  if (request.setFolder.empty()) {
    app::CDirSelectionDlg chooser(app::UiText(app::IDS_DIR_SELECTION),
                                  app::UiText(IDS_SELECT_DDP_FOLDER), false, false, this);
    chooser.SetInitialDir(app->Settings().WorkingDirectory);
    // Cancelling or choosing nothing ends the send before any profile or network work starts.
    if (chooser.DoModal() != ui::IDOK || chooser.GetSelectedDir().empty())
      return;
    request.setFolder = chooser.GetSelectedDir();
    request.askZip = true;
  }
  // The FTP profiles are read from the settings folder through the default key file's protector,
  // and the frame is set busy and idle again through SetBusy while the set is sent.
  delivery::DdpSendEnvironment environment{
      delivery::FtpProfileFilePath(app->SettingsFolder()),
      keln::win::UserDataProtector(keln::win::UserDataProtector::DefaultKeyFile()),
      app->Settings().TempDirectory, this, [this](bool busy) { SetBusy(busy); }};
  delivery::SendDdpSet(request, environment);
}

void CMainFrame::OnFTPSettings() {
  CKelnGuiApp* app = GetKelnApp();
  if (!app)
    return;
  delivery::CFTPSettingsDlg dlg(
      this, delivery::FtpProfileFilePath(app->SettingsFolder()),
      keln::win::UserDataProtector(keln::win::UserDataProtector::DefaultKeyFile()));
  dlg.DoModal();
}

void CMainFrame::OnVerifyDDPChecksum() {
  CKelnGuiApp* app = GetKelnApp();
  // Unlike sending, the check needs the engine, so it returns silently without one.
  if (!app || !app->GetApi())
    return;
  app::CDirSelectionDlg chooser("DDP " + app::UiText(app::IDS_DIR_SELECTION),
                                app::UiText(app::IDS_DIR_SELECTION_PROMPT), true, false, this);
  std::string start;
  // The chooser starts in the engine's working folder only when one is known.
  if (app->GetWorkingDirectory(start))
    chooser.SetInitialDir(start);
  if (chooser.DoModal() != ui::IDOK || chooser.GetSelectedDir().empty())
    return;

  TKError_t err{};
  int valid = 0;
  const std::string folder = chooser.GetSelectedDir();
  // Dereferences deviceCommandHost_, which BuildDeviceCommandMap creates, so the device command
  // map must be built first.
  const MasteringReport report(*deviceCommandHost_, GetSafeHwnd(),
                               app::UiText(app::IDS_PROGRESS_VERIFY_DDP));
  {
    // The progress window of kind 12: its bar, its action line and itself
    // as status targets while the engine reads the set.
    app::ProgressWindowScope progress(12, this, false, false);
    valid = app->GetApi()->mf_VerifyFileChecksum(folder.c_str(), &err);
  }
  // A nonzero result means every checksum of the set matched.
  if (valid) {
    app->Callbacks().MessageDialog(app::UiText(delivery::IDS_DDP_CHECKSUMS_VALID).c_str(), 0, 0,
                                   nullptr);
    return;
  }
  // The engine says which file failed its check, or why the folder holds no set.
  report.Failure(app::FillText(app::UiText(delivery::IDS_DDP_CHECK_FAILED), folder), err);
}

}  // namespace shell
