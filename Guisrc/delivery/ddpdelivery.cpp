#include <delivery/ddpdelivery.h>

#include <kelnui/services.h>

#include <vector>

#include <app/common/apptexts.h>
#include <delivery/ddplocation.h>
#include <delivery/deliveryids.h>
#include <delivery/ftpclientdlg.h>
#include <delivery/ftpprofilefile.h>
#include <delivery/zipdlg.h>

namespace delivery {

namespace {

void warnSettings(int text) {
  ui::Services().messageBoxes->Show(
      nullptr,
      {app::UiText(text), app::UiText(IDS_FTP_SETTINGS_TITLE), ui::MB_OK | ui::MB_ICONWARNING});
}

}  // namespace

DdpSendResult SendDdpSet(const DdpSendRequest& request, const DdpSendEnvironment& environment) {
  const DdpSetLocation location = SplitDdpFolder(request.setFolder);
  if (location.setName.empty())
    return DdpSendResult::NoSet;
  const std::string caption = app::UiText(IDS_SEND_DDP_CAPTION);
  if (request.zip) {
    const std::filesystem::path zip = DdpZipFile(location);
    std::error_code ec;
    if (std::filesystem::exists(zip, ec)) {
      if (ui::Services().messageBoxes->Show(
              nullptr, {app::FillText(app::UiText(IDS_ZIP_EXISTS), zip.string()), caption,
                        ui::MB_YESNO | ui::MB_ICONQUESTION}) != ui::IDYES)
        return DdpSendResult::Declined;
      std::filesystem::remove(zip, ec);
    }
    CZIPDlg compress(location.folder, location.baseFolder, location.setName, request.zipPassword,
                     true, environment.tempFolder, environment.parent);
    compress.DoModal();
    if (!compress.IsSuccessful())
      return DdpSendResult::ZipFailed;
  }

  FTPJob_t job;
  job.autoSend = request.autoSend;
  job.sendFolder = !request.zip;
  job.localFolder = request.zip ? location.baseFolder.string() : location.folder.string();
  if (!request.zip)
    job.folderSetName = location.setName;
  job.setName = location.setName;

  int selected = -1;
  std::vector<FTPProfile_t> profiles;
  const FtpLoadOutcome loaded = LoadFTPSettings(environment.profileFile, environment.protector,
                                                selected, job.settings, profiles);
  if (loaded.result == FtpLoadResult::Missing) {
    warnSettings(IDS_FTP_SETTINGS_MISSING);
    return DdpSendResult::NoProfiles;
  }
  // A damaged file, or one whose selection names no profile, cannot pick
  // the server to send to.
  if (loaded.result != FtpLoadResult::Read || selected < 0 ||
      selected >= static_cast<int>(profiles.size())) {
    warnSettings(IDS_FTP_SETTINGS_UNREADABLE);
    return DdpSendResult::NoProfiles;
  }
  job.profile = profiles[static_cast<size_t>(selected)];
  CFTPClientDlg transfer(job, environment.parent, environment.transferBusy,
                         environment.connections);
  transfer.DoModal();
  return DdpSendResult::TransferShown;
}

}  // namespace delivery
