// The copy commands: a disc, a disc image or a DDP set copied to recorders
// through the disc copy dialog.
#include <shell/devicecommands/devicecommands.h>

#include <kelnapi/kelnapi.h>
#include <kelnui/wintypes.h>

#include <optional>

#include <discops/copydiscdlg.h>
#include <discops/copydischost.h>
#include <discops/copydiscrules.h>
#include <shell/devicecommands/devicecommandhost.h>

namespace shell {

namespace {

// The dialog's view of the commands' host.
class CopyHost : public discops::CopyDiscHost {
 public:
  CopyHost(DeviceCommandHost& host, DeviceCommands& commands) : host_(host), commands_(commands) {}

  CKELNApi* Api() override { return host_.Api(); }
  devices::CDeviceManager* Devices() override { return host_.Devices(); }
  devices::DeviceJobListener* JobListener() override { return host_.JobListener(); }
  const app::SGuiSettings* Settings() const override { return host_.Settings(); }
  keln::win::ProfileFile* SettingsProfile() override { return host_.SettingsProfile(); }
  void ResetStatusTargets() override { host_.ResetStatusTargets(); }
  void SetBusy(bool busy) override { host_.SetBusy(busy); }
  void WriteLogLine(const std::string& line) override { host_.WriteLogLine(line); }
  bool CopyDiscDirect(int testFirst, CRecorder* source, CRecorder* destination,
                      std::string& why) override {
    return commands_.CopyDiscDirect(testFirst, source, destination, &why);
  }
  bool CheckDiscForCopy(CRecorder* recorder, const discops::CopySource& source) override {
    return commands_.CheckDiscForWrite(recorder, source.volume, source.trackList, source.ddpFolder,
                                       source.ddpSecondFolder, false, false, true) != 0;
  }

 private:
  DeviceCommandHost& host_;
  DeviceCommands& commands_;
};

}  // namespace

int DeviceCommands::RunCopyDisc(discops::CopyDiscMode mode, const std::string& volumePath,
                                const std::string& imagePath, const std::string& imageInfo) {
  CopyHost host(host_, *this);
  discops::CCopyDiscDlg dlg(host, mode, volumePath, imagePath, imageInfo);
  return dlg.CanRun() ? dlg.DoModal() : ui::IDCANCEL;
}

void DeviceCommands::OnCopyDisc() {
  RunCopyDisc(discops::CopyDiscMode::Disc);
}

void DeviceCommands::OnCopyDiscImage() {
  std::string volume, image, description;
  if (!host_.PrepareImageCopy(volume, image, description))
    return;
  // A copy that was not made offers itself again with the user's choices,
  // on the image already opened, until it is made or the user cancels.
  std::optional<discops::CopyChoices> kept;
  for (;;) {
    CopyHost host(host_, *this);
    discops::CCopyDiscDlg dlg(host, discops::CopyDiscMode::Image, volume, image, description);
    if (kept)
      dlg.KeepChoices(*kept);
    const int answer = dlg.CanRun() ? dlg.DoModal() : ui::IDCANCEL;
    const discops::CCopyDiscDlg::Outcome outcome = dlg.LastOutcome();
    if (answer != ui::IDCANCEL && (outcome == discops::CCopyDiscDlg::Outcome::Failed ||
                                   outcome == discops::CCopyDiscDlg::Outcome::Cancelled)) {
      kept = dlg.Choices();
      continue;
    }
    if (answer == ui::IDCANCEL && host_.Api()) {
      TKError_t err{};
      // A volume that cannot be deleted stays in the working folder under
      // its own name, where the user finds it among the projects.
      (void)host_.Api()->mf_DeleteVolPath(volume.c_str(), &err);
    }
    return;
  }
}

}  // namespace shell
