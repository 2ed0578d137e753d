// The disc copy dialog's OK: the checks, and the copy of the chosen
// strategy with the recorders it takes from the locked list.
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <kelnaw32/temporaryfolder.h>
#include <kelntk32/engine.h>
#include <kelnui/services.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include <app/callbacks/enginecallbacks.h>
#include <app/common/apptexts.h>
#include <app/progress/busydlg.h>
#include <app/progress/operationscope.h>
#include <app/progress/progressids.h>
#include <app/settings/guisettings.h>
#include <devices/devicemanager.h>
#include <devices/enginerecparams.h>
#include <discops/copydiscdlg.h>
#include <discops/copydischost.h>
#include <discops/copymultidiscdlg.h>
#include <discops/discopsids.h>

namespace discops {

namespace {

// The engine's parameter mode of the destination's reads and writes.
constexpr uint16_t kDestinationMode = 4096;
constexpr uint32_t kWrite = 16;
constexpr uint32_t kTestWrite = 17;

uint64_t engineMessages() {
  app::EngineCallbacks* callbacks = app::EngineCallbacks::Current();
  return callbacks ? callbacks->MessagesShown() : 0;
}

// Reads the interrupt flag the progress windows' Cancel sets, and clears it.
bool takeInterrupt() {
  app::EngineCallbacks* callbacks = app::EngineCallbacks::Current();
  return callbacks && callbacks->SetInterruptRequest(false);
}

// The engine's text of a failure, or the text `otherwise` when it gave none.
std::string engineTextOr(const TKError_t& err, int otherwise) {
  const size_t length = strnlen(err.ErrorText, sizeof err.ErrorText);
  return length ? std::string(err.ErrorText, length) : app::UiText(otherwise);
}

}  // namespace

void CCopyDiscDlg::OnOK() {
  ddpFolder_ = GetDlgItemText(IDC_COPY_DISC_DDP_FOLDER);
  ddpSecondFolder_ = GetDlgItemText(IDC_COPY_DISC_DDP2_FOLDER);
  CopyRequest request;
  request.mode = mode_;
  request.strategy = strategy_;
  request.copies = copies_;
  const std::vector<int> ticked = TickedDestinations();
  request.tickedDestinations = static_cast<int>(ticked.size());
  // A single device writes the selected recorder; a tick is not needed.
  if (strategy_ == CopyStrategy::SingleDevice && ticked.empty() && SelectedDestination() >= 0)
    request.tickedDestinations = 1;
  request.destinationSelected = SelectedDestination() >= 0;
  request.ddpFolder = ddpFolder_;
  std::optional<CopyRefusal> refusal = ValidateCopy(request);
  // Only recorders that write a disc for the image are listed: with none,
  // that is said before anything else, as no other choice mends it.
  if (mode_ == CopyDiscMode::Image && imageDisc_ &&
      ListView(IDC_COPY_DISC_DESTINATIONS).GetItemCount() == 0)
    refusal = NoRecorderForImage(*imageDisc_);
  // A set that cannot be read fails on every disc: said in the engine's
  // words while the folder can still be changed, before any disc is asked
  // for.
  if (!refusal && mode_ == CopyDiscMode::Ddp && host_.Api()) {
    uint32_t flags = 0;
    TKError_t err{};
    if (!tk_getddpinfo(host_.Api()->mf_GetCommandMode(), &err, &flags, ddpFolder_.c_str(),
                       ddpSecondFolder_.c_str()))
      refusal =
          CopyRefusal{engineTextOr(err, IDS_COPY_NOT_WRITTEN), app::UiText(IDS_COPY_DDP_CAPTION)};
  }
  if (refusal) {
    ui::Services().messageBoxes->Show(
        window(), {refusal->text, refusal->caption, ui::MB_OK | ui::MB_ICONEXCLAMATION});
    return;
  }
  CRecorder* destination = nullptr;
  if (strategy_ != CopyStrategy::MultipleDevices) {
    const int item = strategy_ == CopyStrategy::SingleDevice && SelectedDestination() < 0
                         ? ticked.front()
                         : SelectedDestination();
    destination = RecorderOfItem(item);
    destination_ = destination;
  }
  if (strategy_ == CopyStrategy::OnTheFly && !SpeedCheckPasses(destination))
    return;
  RecordChoices(ticked);
  std::vector<CRecorder*> destinations;
  for (int item : ticked)
    destinations.push_back(RecorderOfItem(item));
  EndDialog(ui::IDOK);
  ShowWindow(false);
  switch (strategy_) {
    case CopyStrategy::OnTheFly:
      CopyOnTheFly(destination);
      break;
    case CopyStrategy::MultipleDevices:
      CopyToMultipleDevices(destinations);
      break;
    case CopyStrategy::SingleDevice:
      CopyWithSingleDevice(destination);
      break;
  }
  ReleaseLocked();
}

void CCopyDiscDlg::OnCancel() {
  CKelnDialog::OnCancel();
}

bool CCopyDiscDlg::SpeedCheckPasses(CRecorder* destination) {
  auto target = std::make_unique<TKDiscInfoEx_t>();
  TKError_t err{};
  if (!destination)
    return false;
  if (!destination->mf_DiscInfo(target.get(), &err, 0, kDestinationMode)) {
    // No disc to write on (an open tray, an empty drive): say so rather than
    // leave Copy doing nothing.
    const std::string why = err.ErrorText[0] ? err.ErrorText : app::UiText(IDS_NO_DISC_LOADED);
    ui::Services().messageBoxes->Show(window(),
                                      {RecorderName(destination) + ": " + why, ui::AppName(),
                                       ui::MB_OK | ui::MB_ICONEXCLAMATION});
    return false;
  }
  if (target->firstWritable != 0) {
    ui::Services().messageBoxes->Show(
        window(),
        {app::UiText(IDS_COPY_DEST_NOT_EMPTY), ui::AppName(), ui::MB_OK | ui::MB_ICONEXCLAMATION});
    return false;
  }
  uint16_t writeSpeed = 0;
  switch (SourceMediumOf(*disc_)) {
    case SourceMedium::DvdRewritable:
      writeSpeed = destination->mf_GetWriteDVDRWSpeed();
      break;
    case SourceMedium::Dvd:
      writeSpeed = destination->mf_GetWriteDVDRSpeed();
      break;
    case SourceMedium::CdRewritable:
      writeSpeed = destination->mf_GetWriteCDRWSpeed();
      break;
    case SourceMedium::Cd:
      writeSpeed = destination->mf_GetWriteCDRSpeed();
      break;
  }
  if (readSpeed_ >= writeSpeed || destination->mf_HasWriteBurnProof())
    return true;
  return ui::Services().messageBoxes->Show(window(),
                                           {app::UiText(IDS_COPY_SPEED_QUESTION), ui::AppName(),
                                            ui::MB_YESNO | ui::MB_ICONQUESTION}) == ui::IDYES;
}

bool CCopyDiscDlg::SetDestinationParams(CRecorder* recorder, std::string& why) {
  devices::EngineRecParams params(host_.Api());
  auto info = std::make_unique<RecorderInfoEx_t>();
  TKError_t err{};
  bool set = recorder && params.get() &&
             recorder->mf_GetParams(params.get(), &err, kDestinationMode) &&
             recorder->mf_GetInfo(info.get(), kDestinationMode);
  if (set) {
    ApplyDestinationParams(*params.get(), info->WriteMethodFlags,
                           {strategy_, copies_, rawCopy_, multisessionKnown_, multisessionCopy_});
    set = recorder->mf_SetParams(params.get(), &err, kDestinationMode) != 0;
  }
  if (!set)
    why = engineTextOr(err, IDS_COPY_SETTINGS_NOT_SET);
  return set;
}

// Each setting is a wish: one the drive refuses leaves the drive's own, and
// the disc is read all the same.
void CCopyDiscDlg::SetSourceReadSettings() {
  switch (SourceMediumOf(*disc_)) {
    case SourceMedium::DvdRewritable:
      (void)source_->mf_SetReadDVDRWSpeed(readSpeed_);
      break;
    case SourceMedium::Dvd:
      (void)source_->mf_SetReadDVDSpeed(readSpeed_);
      break;
    case SourceMedium::CdRewritable:
      (void)source_->mf_SetReadCDRWSpeedData(readSpeed_);
      (void)source_->mf_SetReadCDRWSpeedAudio(readSpeed_);
      break;
    case SourceMedium::Cd:
      (void)source_->mf_SetReadCDSpeedData(readSpeed_);
      (void)source_->mf_SetReadCDSpeedAudio(readSpeed_);
      break;
  }
  (void)source_->mf_SetScanIndexesCheckCRC(0);
  (void)source_->mf_SetScanIndexesCheckATime(0);
  (void)source_->mf_SetCorrectPostgap(0);
}

bool CCopyDiscDlg::ReadSource(TKCDDescr_t** trackList,
                              std::shared_ptr<keln::TemporaryFolder>& files, std::string& why,
                              bool& stopped) {
  stopped = false;
  const app::SGuiSettings* settings = host_.Settings();
  std::string temp = settings ? settings->TempDirectory : std::string();
  if (temp.empty() && host_.Api()) {
    char folder[1025] = {};
    TKError_t err{};
    if (host_.Api()->mf_GetCurrentWorkingDirectory(folder, sizeof folder, &err))
      temp = folder;
  }
  // The read goes to a folder of its own: the engine replaces files of the
  // names it writes, and the folder is removed whole when the copy ends.
  files = std::make_shared<keln::TemporaryFolder>();
  std::string made;
  if (!files->make(temp, ".keln-copy-", made)) {
    files.reset();
    why = app::FillText(app::UiText(IDS_COPY_TEMP_FOLDER_FAILED), made);
    return false;
  }
  int read = 0;
  {
    const std::string title = app::UiText(IDS_COPY_READ_DISC) + "  " + RecorderName(source_);
    app::BusyWindowScope busy("Readtrack.avi", title, app::UiText(IDS_COPY_READING_SOURCE), true,
                              true, {{30, app::IDC_BUSY_PROGRESS}, {10, app::IDC_BUSY_LINE2}});
    TKError_t err{};
    read = source_->mf_ReadCD(trackList, files->path().c_str(),
                              rawCopy_ ? TK_WM_RAW_DAO : TK_WM_DAO, 1, &err);
    stopped = takeInterrupt();
    if (stopped)
      read = 0;
  }
  host_.ResetStatusTargets();
  if (read != 0 && *trackList)
    return true;
  files.reset();
  why = app::UiText(stopped ? IDS_COPY_CANCELLED : IDS_COPY_READ_FAILED);
  return false;
}

void CCopyDiscDlg::CopyOnTheFly(CRecorder* destination) {
  const uint64_t before = engineMessages();
  std::string why;
  // Both recorders are still in the locked list, which OK gives back.
  if (!SetDestinationParams(destination, why)) {
    Report(Outcome::Failed, destination, why, before);
    return;
  }
  SetSourceReadSettings();
  devices::CDeviceManager::RemoveRecorder(locked_, source_);
  devices::CDeviceManager::RemoveRecorder(locked_, destination);
  if (!host_.CopyDiscDirect(testFirst_ ? 1 : 0, source_, destination, why)) {
    Release(source_);
    Release(destination);
    // The engine's reason when it gave one, so the user learns what to change.
    Report(Outcome::Failed, destination, why.empty() ? app::UiText(IDS_COPY_NOT_STARTED) : why,
           before);
    return;
  }
  // The device rows' jobs hold both recorders now and show the outcome.
  outcome_ = Outcome::Started;
  host_.WriteLogLine(FormatUiText(IDS_COPY_STARTED_LINE, OperationName().c_str(),
                                  RecorderName(source_).c_str(),
                                  RecorderName(destination).c_str()));
}

void CCopyDiscDlg::CopyToMultipleDevices(const std::vector<CRecorder*>& destinations) {
  const uint64_t before = engineMessages();
  devices::CDeviceManager* table = host_.Devices();
  CKELNApi* api = host_.Api();
  if (!table || !api)
    return;
  // Every destination takes the copy's settings before the source is read
  // and any copy starts: one that refuses them stops all, and the locked
  // list, which OK gives back, still holds every recorder.
  for (CRecorder* recorder : destinations) {
    std::string why;
    if (!SetDestinationParams(recorder, why)) {
      Report(Outcome::Failed, recorder, why, before);
      return;
    }
  }
  TKCDDescr_t* trackList = nullptr;
  std::shared_ptr<keln::TemporaryFolder> files;
  if (mode_ == CopyDiscMode::Disc) {
    SetSourceReadSettings();
    std::string why;
    bool stopped = false;
    if (!ReadSource(&trackList, files, why, stopped)) {
      Report(stopped ? Outcome::Cancelled : Outcome::Failed, source_, why, before);
      return;
    }
  }
  for (CRecorder* recorder : destinations)
    devices::CDeviceManager::RemoveRecorder(locked_, recorder);
  ReleaseLocked();
  outcome_ = Outcome::Started;
  // The multiple-copies dialog holds the destinations from here and reports
  // each copy itself.
  std::unique_ptr<CCopyMultiDiscDlg> copies;
  switch (mode_) {
    case CopyDiscMode::Disc:
      copies = std::make_unique<CCopyMultiDiscDlg>(*table, *api, trackList, destinations, copies_,
                                                   nullptr, std::move(files));
      break;
    case CopyDiscMode::Image:
      copies =
          std::make_unique<CCopyMultiDiscDlg>(*table, *api, volumePath_, destinations, copies_);
      break;
    case CopyDiscMode::Ddp:
      copies = std::make_unique<CCopyMultiDiscDlg>(*table, *api, ddpFolder_, ddpSecondFolder_,
                                                   destinations, copies_);
      break;
  }
  // Each recorder's disc is looked at before its copy, as through one
  // recorder: a blank disc loaded takes it, another leaves only on the
  // user's word.
  copies->SetDiscCheck(
      [this, trackList](CRecorder* recorder) { return CheckCopyDisc(recorder, trackList); });
  copies->DoModal();
}

void CCopyDiscDlg::CopyWithSingleDevice(CRecorder* destination) {
  const uint64_t before = engineMessages();
  if (mode_ == CopyDiscMode::Disc)
    devices::CDeviceManager::RemoveRecorder(locked_, source_);
  devices::CDeviceManager::RemoveRecorder(locked_, destination);
  ReleaseLocked();
  if (std::string why; !SetDestinationParams(destination, why)) {
    if (mode_ == CopyDiscMode::Disc && source_ != destination)
      Release(source_);
    Release(destination);
    Report(Outcome::Failed, destination, why, before);
    return;
  }

  TKCDDescr_t* trackList = nullptr;
  // The read disc's files, removed when this copy ends however it ends.
  std::shared_ptr<keln::TemporaryFolder> files;
  if (mode_ == CopyDiscMode::Disc) {
    SetSourceReadSettings();
    std::string why;
    bool stopped = false;
    if (!ReadSource(&trackList, files, why, stopped)) {
      Release(source_);
      Release(destination);
      // The source was being read: the stop or the failure is its own.
      Report(stopped ? Outcome::Cancelled : Outcome::Failed, source_, why, before);
      return;
    }
    if (source_ != destination)
      Release(source_);
  }

  const PrjMediaType_t medium =
      mode_ == CopyDiscMode::Disc
          ? ((disc_->mediaFlags & TK_MEDIA_LO_DVD) != 0 ? PRJ_MEDIA_DVD : PRJ_MEDIA_CD)
      : mode_ == CopyDiscMode::Image ? ImageMediumOf(imageDisc_, imageInfo_)
                                     : PRJ_MEDIA_NOT_SET;
  const SingleCopyProgress look = SingleCopyProgressOf(mode_, medium);
  TKError_t err{};
  int written = 0;
  bool interrupted = false;
  {
    app::ProgressWindowScope progress(look.kind, this);
    if (look.captionId)
      progress.Window().SetWindowText(app::UiText(look.captionId));
    progress.Window().SetDlgItemText(app::IDC_WRITECD_ACTION, RecorderName(destination));
    host_.SetBusy(true);
    const int captionId = mode_ == CopyDiscMode::Disc    ? app::IDS_PROGRESS_COPY_DISC
                          : mode_ == CopyDiscMode::Image ? IDS_COPY_IMAGE_OPERATION
                                                         : IDS_COPY_DDP_OPERATION;
    // Asks for another disc after a copy: the tray opens on the copy just
    // written, the drive is told which disc comes next, and the tray closes
    // on it; Cancel stops with the tray left open. The disc loaded is
    // checked as the first one is.
    auto loadWritableDisc = [&] {
      TKError_t trayErr{};
      // The tray is a help to the user, who loads the disc either way: a
      // tray that does not move, or a disc the drive cannot fetch, leaves
      // the check to meet the disc that is there.
      TellWantedDisc(destination, trackList);
      (void)destination->mf_Eject(&trayErr);
      if (ui::Services().messageBoxes->Show(
              progress.Window().window(),
              {FormatUiText(IDS_COPY_LOAD_WRITABLE, RecorderName(destination).c_str()),
               app::UiText(captionId), ui::MB_OKCANCEL | ui::MB_ICONQUESTION}) != ui::IDOK) {
        (void)destination->mf_SetWantedDisc(PRJ_MEDIA_NOT_SET, 0, &trayErr);
        return false;
      }
      (void)destination->mf_Retract(&trayErr);
      return CheckCopyDisc(destination, trackList);
    };
    // The first disc is the one loaded when it will do (a blank disc the
    // user put in is not ejected for another): a disc that will not leaves
    // the drive only when the user says so.
    bool loaded = CheckCopyDisc(destination, trackList);
    const uint16_t saved = destination->mf_GetNrOfCopies();
    // The engine writes one disc a write on a recorder (its count of copies
    // serves the jukebox), so each copy asked for is a write of its own on a
    // fresh disc; the count stays at one so that none is made twice. A
    // recorder that keeps its count writes one disc a write all the same.
    (void)destination->mf_SetNrOfCopies(1);
    bool passed = loaded;
    if (passed && testFirst_)
      passed = WriteTo(destination, trackList, kTestWrite, err) != 0;
    interrupted = takeInterrupt() || !loaded;
    for (int copy = 1; passed && !interrupted && copy <= copies_; ++copy) {
      if (copy > 1 && !loadWritableDisc()) {
        interrupted = true;
        break;
      }
      if (!WriteTo(destination, trackList, kWrite, err))
        break;
      ++written;
      interrupted = takeInterrupt();
    }
    // The count is the recorder's own setting, put back as a courtesy.
    (void)destination->mf_SetNrOfCopies(saved);
    interrupted = interrupted || takeInterrupt();
    host_.SetBusy(false);
  }
  host_.ResetStatusTargets();
  if (mode_ == CopyDiscMode::Disc && source_ != destination)
    Release(source_);
  Release(destination);
  if (!interrupted && written == copies_)
    DeleteTemporaryVolume();
  if (interrupted)
    Report(Outcome::Cancelled, destination, app::UiText(IDS_COPY_CANCELLED), before);
  else if (written < copies_)
    Report(Outcome::Failed, destination, engineTextOr(err, IDS_COPY_NOT_WRITTEN), before);
  else
    Report(Outcome::Written, destination, "", before);
}

int CCopyDiscDlg::WriteTo(CRecorder* destination, TKCDDescr_t* trackList, uint32_t flags,
                          TKError_t& err) {
  switch (mode_) {
    case CopyDiscMode::Disc:
      return destination->mf_WriteTrackList(trackList, 1, &err, flags);
    case CopyDiscMode::Image: {
      // The engine writes a volume of its working folder by its name.
      const std::filesystem::path volume(volumePath_);
      if (volume.has_parent_path() && host_.Api() &&
          !host_.Api()->mf_SetCurrentWorkingDirectory(volume.parent_path().c_str(), &err))
        return 0;
      return destination->mf_WriteVolume(1, volume.filename().c_str(), &err, flags);
    }
    case CopyDiscMode::Ddp:
      break;
  }
  return destination->mf_WriteDDPDir(ddpFolder_.c_str(), ddpSecondFolder_.c_str(), 1, &err, flags);
}

void CCopyDiscDlg::Report(Outcome outcome, CRecorder* destination, const std::string& why,
                          uint64_t engineMessagesBefore) {
  outcome_ = outcome;
  const std::string name = RecorderName(destination);
  if (outcome == Outcome::Written) {
    host_.WriteLogLine(FormatUiText(IDS_COPY_WRITTEN_LINE, OperationName().c_str(), name.c_str()));
    return;
  }
  if (outcome == Outcome::Cancelled) {
    // The user's own stop: said as one, never as a failure.
    const std::string stopped =
        FormatUiText(IDS_COPY_STOPPED, OperationName().c_str(), name.c_str());
    host_.WriteLogLine(stopped);
    ui::Services().messageBoxes->Show(
        nullptr, {stopped, OperationName(), ui::MB_OK | ui::MB_ICONINFORMATION});
    return;
  }
  host_.WriteLogLine(
      FormatUiText(IDS_COPY_FAILED_LINE, OperationName().c_str(), name.c_str(), why.c_str()));
  // The engine's own message already told the user why.
  if (outcome == Outcome::Failed && engineMessages() != engineMessagesBefore)
    return;
  ui::Services().messageBoxes->Show(
      nullptr,
      {FormatUiText(IDS_COPY_FAILED_MESSAGE, OperationName().c_str(), name.c_str(), why.c_str()),
       OperationName(), ui::MB_OK | ui::MB_ICONEXCLAMATION});
}

std::string CCopyDiscDlg::OperationName() const {
  switch (mode_) {
    case CopyDiscMode::Disc:
      break;
    case CopyDiscMode::Image:
      return app::UiText(IDS_COPY_IMAGE_OPERATION);
    case CopyDiscMode::Ddp:
      return app::UiText(IDS_COPY_DDP_OPERATION);
  }
  return app::UiText(app::IDS_PROGRESS_COPY_DISC);
}

void CCopyDiscDlg::Release(CRecorder* recorder) {
  // A row whose job still runs keeps the recorder; the refusal is logged.
  if (devices::CDeviceManager* table = host_.Devices(); table && recorder)
    (void)table->ReleaseRecorder(recorder, false);
}

void CCopyDiscDlg::ReleaseLocked() {
  if (devices::CDeviceManager* table = host_.Devices(); table && !locked_.empty())
    table->ReleaseRecorders(locked_, false);
  locked_.clear();
}

void CCopyDiscDlg::DeleteTemporaryVolume() {
  if (mode_ != CopyDiscMode::Image || volumePath_.empty() || !host_.Api())
    return;
  TKError_t err{};
  // A volume that cannot be deleted stays in the working folder under its
  // own name, where the user finds it among the projects.
  (void)host_.Api()->mf_DeleteVolPath(volumePath_.c_str(), &err);
  volumePath_.clear();
}

}  // namespace discops
