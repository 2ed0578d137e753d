#include <shell/mastering/masteringcommands.h>

#include <kelnapi/kelnapi.h>
#include <kelnapi/tape.h>
#include <kelnaw32/kelnaw32.h>
#include <kelnui/services.h>

#include <filesystem>
#include <vector>

#include <app/common/apptexts.h>
#include <app/common/replacequestion.h>
#include <app/common/textformat.h>
#include <app/progress/operationscope.h>
#include <app/progress/progressids.h>
#include <app/settings/guisettings.h>
#include <app/shellutil/dirselectiondlg.h>
#include <app/shellutil/shellutilids.h>
#include <devices/devicemanager.h>
#include <devices/enginetapeparams.h>
#include <discops/copydiscrules.h>
#include <project/model/shortenednames.h>
#include <project/ui/windoweddocumentui.h>
#include <shell/devicecommands/devicecommands.h>
#include <shell/mastering/convertcdtoddpdirdlg.h>
#include <shell/mastering/convertcdtotapedlg.h>
#include <shell/mastering/ddpnames.h>
#include <shell/mastering/ddpwriterscope.h>
#include <shell/mastering/masteringhost.h>
#include <shell/mastering/masteringids.h>
#include <shell/mastering/masteringreport.h>
#include <shell/mastering/projecttoddpdlg.h>
#include <shell/mastering/writetapedlg.h>

namespace shell {

namespace {

// Progress window kinds of the commands.
constexpr uint32_t kWritingTape = 8;
constexpr uint32_t kWritingDdp = 9;
constexpr uint32_t kReadingTape = 13;

// The main frame's busy flag for the length of an engine call.
class BusyFlag {
 public:
  explicit BusyFlag(MasteringHost& host) : host_(host) { host_.SetBusy(true); }
  ~BusyFlag() { host_.SetBusy(false); }
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;

 private:
  MasteringHost& host_;
};

std::string workingFolder(const MasteringHost& host) {
  const app::SGuiSettings* settings = host.Settings();
  return settings ? std::string(settings->WorkingDirectory) : std::string();
}

// Before a project's volume is written: names that a file system of it
// shortens are listed, as before a disc write, and the user may stop
// (false). An external image or a track list holds no names of the project.
bool namesAgreed(MasteringHost& host, project::NamesWrite write) {
  CKELNApi* api = host.Api();
  const std::string volume = host.VolumeName();
  if (!api || volume.empty() || ProjectSourceOf(host.ProjectType()) != ProjectSource::Volume)
    return true;
  return project::ConfirmShortenedNames(project::ProgramDocumentUI(), *api, volume, write);
}

}  // namespace

int MasteringCommands::WriteProject(CTape& tape, const std::string& destination,
                                    const std::string& setName, TKError_t& err) {
  const bool toTape = destination.empty();
  const char* dest = destination.c_str();
  const char* set = setName.c_str();
  switch (ProjectSourceOf(host_.ProjectType())) {
    case ProjectSource::ExtImage: {
      const std::string path = host_.ExtImagePath();
      const int kind = host_.ExtImageType();
      return toTape ? tape.mf_WriteExtImageToTape(path.c_str(), kind, &err)
                    : tape.mf_WriteExtImageToDDPDir(path.c_str(), kind, dest, set, &err, 0);
    }
    case ProjectSource::TrackList: {
      const std::string path = host_.ExtImagePath();
      return toTape ? tape.mf_WriteTrackListFileToTape(path.c_str(), &err)
                    : tape.mf_WriteTrackListFileToDDPDir(path.c_str(), dest, set, &err, 0);
    }
    case ProjectSource::Volume: {
      const std::string volume = host_.VolumeName();
      if (volume.empty()) {
        err = TKError_t{};
        st_strcpy(err.ErrorText, app::UiText(IDS_NO_PROJECT_TO_WRITE).c_str(),
                  sizeof err.ErrorText - 1);
        return 0;
      }
      return toTape ? tape.mf_WriteVolumeToTape(volume.c_str(), &err)
                    : tape.mf_WriteVolumeToDDPDir(volume.c_str(), dest, set, &err, 0);
    }
  }
  return 0;
}

void MasteringCommands::OnWriteProjectToTape() {
  devices::CDeviceManager* table = host_.Devices();
  CTape* tape = table ? host_.LockCurrentTape() : nullptr;
  if (!tape)
    return;
  const int row = table->GetSelectedIndex();
  const std::string unit = table->Row(row).displayName;
  {
    CWriteTapeDlg confirm(tape, host_.IsCDMedium(), host_.SettingsProfile());
    if (confirm.DoModal() != ui::IDOK || !namesAgreed(host_, project::NamesWrite::Tape)) {
      (void)table->ReleaseTape(tape);  // its work ran on this thread: no job holds it
      return;
    }
  }
  devices::EngineTapeParams params(host_.Api());
  int written = 0;
  TKError_t err{};
  MasteringReport report(host_, host_.MainWidget(), ui::AppName());
  {
    app::ProgressWindowScope progress(kWritingTape);
    // A failed read of the parameters writes nothing; its reason is the report's.
    if (params.get() && tape->mf_GetParams(params.get(), &err, 4096)) {
      BusyFlag busy(host_);
      written = WriteProject(*tape, {}, {}, err);
    }
  }
  host_.ResetStatusTargets();
  (void)table->ReleaseTape(tape);  // its work ran on this thread: no job holds it
  // The tape's row keeps the outcome, as a recorder's does after a write.
  const std::string failed = app::FillText(app::UiText(IDS_TAPE_NOT_WRITTEN), unit);
  table->Row(row).SetOutcome(written ? TKError_t{} : err,
                             written ? app::UiText(IDS_TAPE_WRITTEN) : failed);
  if (!written) {
    report.Failure(failed, err);
    return;
  }
  report.Success(app::FillText(app::UiText(IDS_TAPE_WRITTEN_LINE), unit), true);
  ui::MessageBoxRequest box;
  box.text = app::UiText(IDS_TAPE_WRITTEN);
  box.caption = ui::AppName();
  box.type = ui::MB_OK | ui::MB_ICONINFORMATION;
  ui::Services().messageBoxes->Show(host_.MainWidget(), box);
}

void MasteringCommands::OnProjectToDDP() {
  ProjectDdpChoice choice;
  int written = 0;
  {
    DdpWriterScope writer(host_.Api(), host_.SettingsProfile(),
                          [this](bool open) { host_.SetDDPWriterOpen(open); });
    CProjectToDDPDlg::Context context;
    context.writer = writer.Writer();
    context.writerOpen = writer.IsOpen();
    context.cdMedium = host_.IsCDMedium();
    context.profile = host_.SettingsProfile();
    if (host_.CanEditFtpSettings())
      context.ftpSettings = [this] { host_.EditFtpSettings(); };
    CProjectToDDPDlg dlg(workingFolder(host_), host_.VolumeName(), context);
    if (dlg.DoModal() != ui::IDOK || !namesAgreed(host_, project::NamesWrite::DdpSet)) {
      host_.ResetStatusTargets();
      return;
    }
    choice = dlg.Choice();
    const std::filesystem::path set = std::filesystem::path(choice.destination) / choice.setName;
    MasteringReport report(host_, host_.MainWidget(), app::UiText(IDS_PROJECT_TO_DDP_CAPTION));
    TKError_t err{};
    {
      app::ProgressWindowScope progress(kWritingDdp);
      BusyFlag busy(host_);
      written = WriteProject(*writer.Writer(), choice.destination, choice.setName, err);
    }
    host_.ResetStatusTargets();
    // A set about to be sent is told in the log: a box would hold up the
    // transfer window, which reports the delivery itself.
    if (written)
      report.Success(MadeText(IDS_DDP_SET_MADE, set), choice.sendFtp && host_.CanSendDDP());
    else
      report.Failure(app::FillText(app::UiText(IDS_DDP_SET_NOT_MADE), set.string()), err);
  }
  if (!written || !choice.sendFtp || !host_.CanSendDDP())
    return;
  DdpDelivery delivery;
  delivery.setFolder = (std::filesystem::path(choice.destination) / choice.setName).string() + "/";
  delivery.destination = choice.destination;
  delivery.setName = choice.setName;
  delivery.zipPassword = choice.zipPassword;
  delivery.zip = choice.zip;
  delivery.automatic = choice.sendAutomatically;
  host_.SendDDPImage(delivery);
}

void MasteringCommands::OnDiscToTape() {
  {
    CConvertCDToTapeDlg dlg(host_);
    dlg.DoModal();
  }
  host_.ResetStatusTargets();
}

void MasteringCommands::OnDiscToDDP() {
  DdpWriterScope writer(host_.Api(), host_.SettingsProfile(),
                        [this](bool open) { host_.SetDDPWriterOpen(open); });
  {
    CConvertCDToDDPDirDlg dlg(host_, writer.Writer(), writer.IsOpen());
    dlg.DoModal();
  }
  host_.ResetStatusTargets();
}

void MasteringCommands::OnDDPToDisc() {
  DeviceCommands(host_).RunCopyDisc(discops::CopyDiscMode::Ddp);
}

void MasteringCommands::OnRestoreTapeFiles() {
  app::CDirSelectionDlg chooser(app::UiText(app::IDS_DIR_SELECTION),
                                app::UiText(IDS_SELECT_RESTORE_FOLDER), true, false);
  chooser.SetInitialDir(workingFolder(host_));
  if (chooser.DoModal() != ui::IDOK || chooser.GetSelectedDir().empty())
    return;
  const std::string folder = chooser.GetSelectedDir();
  devices::CDeviceManager* table = host_.Devices();
  const std::string caption = app::UiText(app::IDS_PROGRESS_READ_TAPE);
  MasteringReport report(host_, host_.MainWidget(), caption);
  const std::string notRestored = app::FillText(app::UiText(IDS_TAPE_FILES_NOT_RESTORED), folder);
  CTape* tape = nullptr;
  std::vector<TKTapeFile_t> files;
  TKError_t err{};
  int listed = 0;
  {
    app::ProgressWindowScope progress(kReadingTape);
    BusyFlag busy(host_);
    tape = table ? host_.LockCurrentTape() : nullptr;
    // The engine confines every name the tape gives to the folder.
    if (tape)
      listed = tape->mf_ListFiles(files, &err);
  }
  host_.ResetStatusTargets();
  if (!tape)
    return;
  if (!listed) {
    (void)table->ReleaseTape(tape);  // its work ran on this thread: no job holds it
    report.Failure(notRestored, err);
    return;
  }
  // One question names every file of the folder the tape would replace.
  std::vector<std::string> targets;
  for (const TKTapeFile_t& file : files)
    targets.push_back((std::filesystem::path(folder) / file.Path).string());
  const app::ReplaceAnswer answer =
      app::AskBeforeReplacing(targets, [this, &caption](const std::string& question) {
        return ui::Services().messageBoxes->Show(host_.MainWidget(),
                                                 {question, caption, app::kReplaceQuestionType});
      });
  if (!answer.go) {
    (void)table->ReleaseTape(tape);  // its work ran on this thread: no job holds it
    report.Success(app::FillText(app::UiText(IDS_TAPE_NOTHING_RESTORED), folder));
    return;
  }
  for (std::size_t i = 0; i < files.size(); ++i)
    files[i].Replace = answer.Agreed(targets[i]) ? 1 : 0;
  int read = 0;
  {
    app::ProgressWindowScope progress(kReadingTape);
    BusyFlag busy(host_);
    read = tape->mf_RestoreFiles(folder.c_str(), files, &err);
  }
  host_.ResetStatusTargets();
  (void)table->ReleaseTape(tape);  // its work ran on this thread: no job holds it
  // What was written, as the engine says, never what the folder holds.
  const RestoredTapeFiles restored = RestoredFiles(files);
  if (read)
    report.Success(app::FormatText(
        app::UiText(IDS_TAPE_FILES_RESTORED),
        {folder, std::to_string(restored.written.size()), MegabytesText(restored.bytes)}));
  else
    report.Failure(notRestored, err, RestoredFilesText(restored));
}

}  // namespace shell
