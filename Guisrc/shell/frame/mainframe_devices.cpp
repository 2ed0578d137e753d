// The main frame's commands on the devices, handled by DeviceCommands; their
// update rules are rows of the frame's command table.
#include <kelnui/mainwnd.h>
#include <project/model/kelndoc.h>

#include <QMainWindow>
#include <QTimer>

#include <optional>

#include <devices/devicemanager.h>
#include <project/dialogs/mountddpdlg.h>
#include <project/views/viewimagetracklist.h>
#include <shell/devicecommands/devicecommandhost.h>
#include <shell/devicecommands/devicecommands.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>
#include <shell/mastering/masteringhost.h>

namespace shell {

namespace {

// Adapts the main frame and the application to MasteringHost for MasteringCommands and
// DeviceCommands. Members that need the application look it up at each call and fall back to
// false, null, zero or nothing when it has gone.
class FrameDeviceHost : public MasteringHost {
 public:
  explicit FrameDeviceHost(CMainFrame& frame) : frame_(frame) {}

  CKELNApi* Api() override { return frame_.GetApi(); }
  devices::CDeviceManager* Devices() override { return frame_.DeviceTable(); }
  devices::DeviceJobListener* JobListener() override { return nullptr; }
  void ResetStatusTargets() override { frame_.ResetStatusTargets(); }
  int GetDiscInfo(CRecorder* recorder, TKDiscInfoEx_t* info, uint32_t flags,
                  TKError_t* err) override {
    return frame_.GetDiscInfo(recorder, info, flags, err);
  }
  CTape* LockCurrentTape() override { return frame_.LockCurrentTape(); }
  QWidget* MainWidget() override { return frame_.MainWindow(); }
  // Without an application no confirmation is asked for.
  bool ConfirmRealWrite() const override { return app() && app()->Settings().ConfirmRealWrite; }
  const app::SGuiSettings* Settings() const override {
    return app() ? &app()->Settings() : nullptr;
  }

  bool IsProjectOpen() const override { return frame_.IsProjectOpen(); }
  int32_t ProjectType() const override { return frame_.GetProjectType(); }
  std::string ExtImagePath() const override { return frame_.GetExtImagePath(); }
  int32_t ExtImageType() const override { return frame_.GetExtImageType(); }
  // Empty when the document is not a CKelnDoc or no project is open.
  std::string ProjectVolumePath() const override {
    const project::CKelnDoc* doc = openDocument();
    return doc ? doc->GetVolumePath() : std::string();
  }
  // Reads the volume info at the moment of the call; with no open project or no info the size is
  // 0.
  uint32_t ProjectVolumeSectors() const override {
    // As the free space shows it: a pause or a move since the project's
    // last refresh counts.
    project::CKelnDoc* doc = openDocument();
    const std::optional<CurVolumeInfo_t> info = doc ? doc->ReadCurrentVolumeInfo() : std::nullopt;
    return info ? info->VolumeSize : 0;
  }
  // Closes the project only when it has a volume path, and returns that path so ReopenProject can
  // bring the same project back after the write.
  std::string CloseProjectForWrite() override {
    const std::string path = ProjectVolumePath();
    if (!path.empty())
      app()->CloseCurrentProject();
    return path;
  }
  bool ReopenProject(const std::string& volumePath) override {
    return app() && app()->ReopenProject(volumePath);
  }

  bool AppendToDisc(int session, int track, CRecorder* recorder) override {
    return app() && app()->AppendToDisc(session, track, recorder);
  }

  keln::win::ProfileFile* SettingsProfile() override {
    return app() ? &app()->Store().profile() : nullptr;
  }
  bool DevicesReady() const override { return frame_.DevicesInitialised(); }
  // Asks the document for its current write kind, not the cached one that CurrentState uses for
  // menu updates; 0 without an open project.
  int TrackWriteKind() override {
    auto* doc = dynamic_cast<project::CKelnDoc*>(frame_.GetProjectDocument());
    return doc && IsProjectOpen() ? static_cast<int>(doc->GetCurrentTrackWriteKind()) : 0;
  }
  void SetConfirmRealWrite(bool on) override {
    if (app())
      app()->Settings().ConfirmRealWrite = on;
  }

  bool IsJukeboxBarVisible() const override { return frame_.JukeboxBar().IsVisible(); }
  void ShowJukeboxBar(bool show) override { frame_.ShowControlBar(&frame_.JukeboxBar(), show); }

  std::string VolumeName() const override {
    auto* doc = dynamic_cast<project::CKelnDoc*>(frame_.GetProjectDocument());
    // A null volume name from the document becomes an empty string.
    return doc && doc->GetVolumeName() ? doc->GetVolumeName() : "";
  }
  bool IsCDMedium() const override {
    auto* doc = dynamic_cast<project::CKelnDoc*>(frame_.GetProjectDocument());
    // With no document, the medium counts as a CD.
    return !doc || doc->IsCDMedium();
  }
  bool IsDDPWriterOpen() const override { return app() && app()->IsDDPWriterOpen(); }
  void SetDDPWriterOpen(bool open) override {
    if (app())
      app()->SetDDPWriterOpen(open);
  }
  void SetBusy(bool busy) override { frame_.SetBusy(busy); }
  void WriteLogLine(const std::string& line) override {
    if (app())
      app()->Callbacks().WriteLine(line.c_str());
  }
  bool PrepareImageCopy(std::string& volumePath, std::string& imagePath,
                        std::string& description) override {
    return app() && app()->PrepareImageCopy(volumePath, imagePath, description);
  }
  // Both delivery answers are always true, because the frame itself can send a set and edit the
  // FTP profiles.
  bool CanSendDDP() const override { return true; }
  void SendDDPImage(const DdpDelivery& delivery) override {
    frame_.SendDDPImage(delivery.setFolder, delivery.zipPassword, delivery.zip, delivery.automatic);
  }
  bool CanEditFtpSettings() const override { return true; }
  void EditFtpSettings() override { frame_.OnFTPSettings(); }
  bool IsLastUsedDevice(const tagKelnDeviceInfo_t& address) const override {
    return app() && app()->IsLastUsedDevice(&address);
  }

 private:
  // Static and looked up at each call, so the host never holds an application pointer that could
  // outlive the application.
  static CKelnGuiApp* app() { return GetKelnApp(); }
  // Yields the document only when it is a CKelnDoc and its project is open, otherwise null.
  project::CKelnDoc* openDocument() const {
    auto* doc = dynamic_cast<project::CKelnDoc*>(frame_.GetProjectDocument());
    return doc && IsProjectOpen() ? doc : nullptr;
  }
  CMainFrame& frame_;
};

}  // namespace

void CMainFrame::BuildDeviceCommandMap() {
  // MasteringCommands and DeviceCommands keep references to this host. Moving the unique_ptr into
  // deviceCommandHost_ does not move the object, so those references stay valid, but the host must
  // outlive both.
  auto host = std::make_unique<FrameDeviceHost>(*this);
  mastering_ = std::make_unique<MasteringCommands>(*host);
  deviceCommandHost_ = std::move(host);
  deviceCommands_ = std::make_unique<DeviceCommands>(*deviceCommandHost_);
  // The raw pointer each handler captures stays valid only while deviceCommands_ owns the object.
  DeviceCommands* c = deviceCommands_.get();
  const std::pair<int, void (DeviceCommands::*)()> handlers[] = {
      {res::ID_RECORDER_WRITE_PROJECT, &DeviceCommands::OnWriteProject},
      {res::ID_RECORDER_TEST_WRITE_PROJECT, &DeviceCommands::OnTestWriteProject},
      {res::ID_RECORDER_WRITE_VOLUME, &DeviceCommands::OnWriteVolume},
      {res::ID_RECORDER_TEST_WRITE_VOLUME, &DeviceCommands::OnTestWriteVolume},
      {res::ID_RECORDER_WRITE_BINCUE, &DeviceCommands::OnWriteBinCueImage},
      {res::ID_RECORDER_OPEN_TRAY, &DeviceCommands::OnEject},
      {res::ID_RECORDER_CLOSE_TRAY, &DeviceCommands::OnRetract},
      {res::ID_RECORDER_RIP_DISC, &DeviceCommands::OnRipDisc},
      {res::ID_RECORDER_COPY_DISC, &DeviceCommands::OnCopyDisc},
      {res::ID_RECORDER_COPY_IMAGE, &DeviceCommands::OnCopyDiscImage},
      {res::ID_RECORDER_DISC_INFO, &DeviceCommands::OnDiscInfo},
      {res::ID_RECORDER_ERASE_DISC, &DeviceCommands::OnEraseDisc},
      {res::ID_RECORDER_FORMAT_DISC, &DeviceCommands::OnFormatDisc},
      {res::ID_RECORDER_CLOSE_SESSION, &DeviceCommands::OnFixateDisc},
      {res::ID_ADVANCED_READ_SETTINGS, &DeviceCommands::OnAdvancedReadSettings},
      {res::ID_JUKEBOX_MEDIA_SCAN, &DeviceCommands::OnMediaScan},
      {res::ID_JUKEBOX_CONTROL, &DeviceCommands::OnJukeboxControl},
      {res::ID_SELECT_DEVICE, &DeviceCommands::OnSelectDevice},
  };
  // Each lambda keeps its own copy of the member pointer, so one lambda calls one DeviceCommands
  // handler.
  for (const auto& [id, handler] : handlers)
    OnCommand(id, std::function<void()>([c, fn = handler] { (c->*fn)(); }));
  // A settings sheet may have taken the engine's status for itself: the
  // main window's status bar has it back afterwards.
  const std::pair<int, void (DeviceCommands::*)()> settings[] = {
      {res::ID_MASTERING_SETTINGS, &DeviceCommands::OnTapeSettings},
      {res::ID_SCSI_DISK_SETTINGS, &DeviceCommands::OnDiskSettings},
  };
  for (const auto& [id, handler] : settings) {
    // Status targets are reset after each settings sheet returns.
    OnCommand(id, std::function<void()>([this, c, fn = handler] {
                (c->*fn)();
                ResetStatusTargets();
              }));
  }
  MasteringCommands* m = mastering_.get();
  const std::pair<int, void (MasteringCommands::*)()> mastering[] = {
      {res::ID_MASTERING_WRITE_TO_TAPE, &MasteringCommands::OnWriteProjectToTape},
      {res::ID_MASTERING_PROJECT_TO_DDP, &MasteringCommands::OnProjectToDDP},
      {res::ID_MASTERING_DISC_TO_TAPE, &MasteringCommands::OnDiscToTape},
      {res::ID_MASTERING_DISC_TO_DDP, &MasteringCommands::OnDiscToDDP},
      {res::ID_MASTERING_DDP_TO_DISC, &MasteringCommands::OnDDPToDisc},
      {res::ID_MASTERING_RESTORE_TAPE, &MasteringCommands::OnRestoreTapeFiles},
  };
  for (const auto& [id, handler] : mastering)
    OnCommand(id, std::function<void()>([m, fn = handler] { (m->*fn)(); }));
  // Routed through OpenRecorderSettings, so the write method pane and the status targets are
  // refreshed after the sheet.
  OnCommand(res::ID_RECORDER_SETTINGS, &CMainFrame::OpenRecorderSettings);
  // The track list opens the recorder settings itself, to fill its rows
  // again afterwards; the main window is looked up at each call.
  project::CViewImageTrackList::SetRecorderSettings([] {
    // With no application or no main frame at that moment, nothing opens.
    CKelnGuiApp* app = GetKelnApp();
    if (CMainFrame* frame = app ? app->MainFrame() : nullptr)
      frame->OpenRecorderSettings();
  });
  OnCommand(res::ID_JUKEBOX_SETTINGS,
            std::function<void()>([this] { OpenJukeboxSettings(nullptr); }));
  // Which kind of image source to mount; the choice leads no further.
  OnCommand(res::ID_MOUNT_IMAGE, std::function<void()>([this] {
              // Modal; its result is not read.
              project::CMountDDPDlg dlg(this);
              dlg.DoModal();
            }));
  // The write a playlist dropped on the track list asks for: the selected
  // recorder writes the open project. The write closes the project, whose
  // list is still handling the drop, so it runs once the drop has returned;
  // the main window is looked up then, and a frame that went writes nothing.
  project::CViewImageTrackList::SetProjectWriter([] {
    CKelnGuiApp* app = GetKelnApp();
    CMainFrame* frame = app ? app->MainFrame() : nullptr;
    if (!frame || !frame->MainWindow())
      return;
    // A zero-delay timer runs the write on a later pass of the event loop. Because the main window
    // is its context, it never fires if that window is destroyed first.
    QTimer::singleShot(0, frame->MainWindow(), [] {
      CKelnGuiApp* a = GetKelnApp();
      // Looked up again inside the timer, since the frame or its device commands may have gone
      // since the drop.
      CMainFrame* f = a ? a->MainFrame() : nullptr;
      devices::CDeviceManager* table = f ? f->DeviceTable() : nullptr;
      if (!table || !f->deviceCommands_)
        return;
      int reason = 0;
      // Without a recorder that can be locked, nothing is written.
      if (CRecorder* recorder = table->LockSelectedRecorder(&reason))
        f->deviceCommands_->WriteProject(true, recorder, nullptr);
    });
  });
}

// deviceCommands_ is null until BuildDeviceCommandMap has run. The pane is still cleared and the
// status targets still reset in that case.
void CMainFrame::OpenRecorderSettings() {
  if (deviceCommands_)
    deviceCommands_->OnRecorderSettings();
  // The write method shown may be one the sheet has just changed.
  ClearWriteMethodPane();
  // Gives the status bar back, as the other settings sheets do.
  ResetStatusTargets();
}

}  // namespace shell
