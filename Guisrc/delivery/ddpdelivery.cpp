/*
 * Delivers one DDP set as a fixed sequence of modal steps. The folder is checked first. Whether to
 * zip is then asked or taken from the request, and replacing an existing zip is confirmed before
 * the zip window runs. Last, the FTP profiles are loaded and the transfer window is shown. Each
 * step that fails or is declined returns its own DdpSendResult at once, so no later step runs and
 * nothing is sent.
 */
#include <delivery/ddpdelivery.h>

#include <kelnui/services.h>
#include <kelnui/wnd.h>

#include <vector>

#include <app/common/apptexts.h>
#include <delivery/ddplocation.h>
#include <delivery/deliveryids.h>
#include <delivery/ftpclientdlg.h>
#include <delivery/ftpprofilefile.h>
#include <delivery/zipdlg.h>

namespace delivery {

namespace {

// Both profile-file failures come here. The box has no owner window and always carries the FTP
// settings title.
void warnSettings(int text) {
  ui::Services().messageBoxes->Show(
      nullptr,
      {app::UiText(text), app::UiText(IDS_FTP_SETTINGS_TITLE), ui::MB_OK | ui::MB_ICONWARNING});
}

// What the user reads when a folder cannot be delivered; empty when it can.
std::string faultText(const DdpSetCheck& check) {
  // None breaks out to the empty return, which SendDdpSet reads as "this folder can be delivered".
  switch (check.fault) {
    case DdpSetFault::None:
      break;
    case DdpSetFault::NoSet:
      return app::FillText(app::UiText(IDS_DDP_NO_SET), check.path);
    case DdpSetFault::Unreadable:
      // The system's reason follows the path, so the text reads "<path>: <reason>".
      return app::FillText(app::UiText(IDS_DDP_SET_UNREADABLE), check.path + ": " + check.reason);
    case DdpSetFault::NotPlain:
      return app::FillText(app::UiText(IDS_FTP_NOT_PLAIN_ENTRY), check.path);
  }
  return {};
}

}  // namespace

DdpSendResult SendDdpSet(const DdpSendRequest& request, const DdpSendEnvironment& environment) {
  const DdpSetLocation location = SplitDdpFolder(request.setFolder);
  const std::string caption = app::UiText(IDS_SEND_DDP_CAPTION);
  // The boxes are owned by the parent's widget, or by no window when the environment names no
  // parent.
  QWidget* const owner = environment.parent ? environment.parent->GetSafeHwnd() : nullptr;
  if (const std::string fault = faultText(CheckDdpSet(location)); !fault.empty()) {
    ui::Services().messageBoxes->Show(owner, {fault, caption, ui::MB_OK | ui::MB_ICONEXCLAMATION});
    return DdpSendResult::NoSet;
  }
  // With askZip the user's Yes decides; otherwise request.zip is taken as it stands.
  const bool useZip = request.askZip ? ui::Services().messageBoxes->Show(
                                           owner, {app::UiText(IDS_DDP_COMPRESS_QUESTION), caption,
                                                   ui::MB_YESNO | ui::MB_ICONQUESTION}) == ui::IDYES
                                     : request.zip;
  if (useZip) {
    const std::filesystem::path zip = DdpZipFile(location);
    keln::Existing existing = keln::Existing::Keep;
    // Any existing entry of that name, not only a regular file, leads to the question.
    if (keln::nameUse(zip) != keln::NameUse::Free) {
      if (ui::Services().messageBoxes->Show(
              owner, {app::FillText(app::UiText(IDS_ZIP_EXISTS), zip.string()), caption,
                      ui::MB_YESNO | ui::MB_ICONQUESTION}) != ui::IDYES)
        return DdpSendResult::Declined;
      // The old zip is replaced only by a complete new one: a compression
      // that fails or is cancelled leaves it as it was.
      existing = keln::Existing::Replace;
    }
    CZIPDlg compress(location.folder, location.baseFolder, location.setName, request.zipPassword,
                     true, environment.tempFolder, environment.parent);
    compress.SetExisting(existing);
    compress.DoModal();
    if (!compress.IsSuccessful())
      return DdpSendResult::ZipFailed;
  }

  FTPJob_t job;
  job.autoSend = request.autoSend;
  // A zipped set is sent from the base folder, where the zip lies beside the set. An unzipped one
  // is sent as the set's folder itself, under folderSetName.
  job.sendFolder = !useZip;
  job.localFolder = useZip ? location.baseFolder.string() : location.folder.string();
  if (!useZip)
    job.folderSetName = location.setName;
  job.setName = location.setName;

  // Starting at -1 means a load that selects no profile fails the range check below instead of
  // indexing profiles.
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
  // The job carries the chosen profile into the transfer window, which reads its host, port, login
  // and paths.
  job.profile = profiles[static_cast<size_t>(selected)];
  CFTPClientDlg transfer(job, environment.parent, environment.transferBusy,
                         environment.connections);
  transfer.DoModal();
  // TransferShown is returned whatever the transfer did: the window reports its own outcome to the
  // user.
  return DdpSendResult::TransferShown;
}

}  // namespace delivery
