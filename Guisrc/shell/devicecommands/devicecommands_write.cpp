// The write commands: a project or a volume file to the selected recorder,
// the disc check before it, and Bin/Cue images.
#include <shell/devicecommands/devicecommands.h>

#include <devices/devicejobstarters.h>
#include <devices/devicemanager.h>
#include <devices/devicetexts.h>
#include <devices/enginerecparams.h>
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <kelnaw32/kelnaw32.h>
#include <kelntk32/engine.h>
#include <kelntk32/errors.h>
#include <kelnui/services.h>
#include <project/model/volumedirinfo.h>

#include <cstring>
#include <memory>

#include <app/callbacks/enginecallbacks.h>
#include <app/callbacks/statustargets.h>
#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/dialogs/messagetitle.h>
#include <app/progress/operationscope.h>
#include <app/progress/progressids.h>
#include <discops/discinfotexts.h>
#include <project/model/projectmodelids.h>
#include <project/model/projectrules.h>
#include <project/model/shortenednames.h>
#include <project/ui/windoweddocumentui.h>
#include <shell/devicecommands/devicecommandhost.h>
#include <shell/devicecommands/devicecommandids.h>
#include <shell/devicecommands/refusedwritewatch.h>
#include <shell/devicecommands/writerules.h>

namespace shell {

namespace {

constexpr uint32_t kVolumeInUse = 0x1000;
constexpr uint32_t kImageOptionPhysicalFiles = 0x1;
constexpr int kBinCueImageKind = 13;
constexpr uint32_t kProgressWritingCD = 3;

std::string workingFolder(CKELNApi* api) {
  char folder[1025] = {};
  TKError_t err{};
  return api && api->mf_GetCurrentWorkingDirectory(folder, sizeof folder, &err) ? folder : "";
}

// The one file the user chose, starting in the engine's working folder;
// empty when the user cancelled.
std::string chooseFile(DeviceCommandHost& host, ui::FileRequest request) {
  request.open = true;
  request.initialDir = workingFolder(host.Api());
  const std::vector<std::string> chosen =
      ui::Services().files->ChooseFiles(host.MainWidget(), request);
  return chosen.empty() ? std::string() : chosen.front();
}

}  // namespace

void DeviceCommands::OnWriteProject() {
  CRecorder* recorder = LockRecorder(nullptr);
  if (!recorder)
    return;
  if (host_.ConfirmRealWrite()) {
    const char* name = host_.Devices()->GetRecorderName(recorder);
    if (Box(app::UiText(IDS_ASK_WRITE_DISC), name ? name : "",
            ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES) {
      Release(recorder);
      return;
    }
  }
  WriteProject(true, recorder, nullptr);
}

void DeviceCommands::OnTestWriteProject() {
  if (CRecorder* recorder = LockRecorder(nullptr))
    WriteProject(false, recorder, nullptr);
}

void DeviceCommands::WriteVolumeFile(bool write) {
  ui::FileRequest request;
  request.filter = app::UiText(project::IDS_FILTER_PROJECT);
  if (request.filter.empty())
    request.filter = "Project files (*.vol)|*.vol|";
  const std::string chosen = chooseFile(host_, request);
  if (chosen.empty())
    return;
  std::string path;
  if (!VolumePathWithoutExtension(chosen, &path)) {
    // Cutting four characters off any other name would name another file.
    Box(NotAVolumeFileText(chosen), "", ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return;
  }
  if (CRecorder* recorder = LockRecorder(nullptr))
    WriteProject(write, recorder, &path);
}

int DeviceCommands::WriteProject(bool write, CRecorder* recorder, const std::string* givenPath) {
  devices::CDeviceManager* table = host_.Devices();
  CKELNApi* api = host_.Api();
  const uint32_t flags = write ? devices::DEVJOB_FLAGS_WRITE : devices::DEVJOB_FLAGS_TEST_WRITE;
  // The open project stays open until its write starts: a refusal or a
  // cancelled disc check leaves it as the user had it.
  const int32_t projectType = givenPath ? 0 : host_.ProjectType();
  const std::string path = givenPath ? *givenPath : host_.ProjectVolumePath();

  if (!write && !recorder->mf_CanDoTestWrite()) {
    Box("The selected device cannot do test writes", "Test Write", ui::MB_OK);
    Release(recorder);
    return 0;
  }
  // The volume list's record is large: it lives on the heap.
  auto volume = std::make_unique<_TKVDirVolumeInfo_t>();
  project::VolumeLookup lookup = project::VolumeLookup::Found;
  if (!api || path.empty() ||
      !project::FindVolumeDirInfo(project::ProgramDocumentUI(), *api, *volume, path + ".vol",
                                  &lookup)) {
    // The engine leaves a file it cannot read as a volume out of its list
    // (its log says why), as opening it says.
    if (api && !path.empty() && lookup == project::VolumeLookup::NotFound)
      Box(app::FillText(app::UiText(project::IDS_NOT_A_VOLUME), path + ".vol"), "",
          ui::MB_OK | ui::MB_ICONEXCLAMATION);
    Release(recorder);
    return 0;
  }
  if (volume->VolumeFlags & kVolumeInUse) {
    Box("The selected volume cannot be used because it is already in use by another process", "",
        ui::MB_OK | ui::MB_ICONEXCLAMATION);
    Release(recorder);
    return 0;
  }
  // Names longer than a file system of the disc holds are shortened there:
  // the user is told which before the write, and may stop it.
  if (!project::ConfirmShortenedNames(project::ProgramDocumentUI(), *api, volume->VolumeName,
                                      project::NamesWrite::Disc)) {
    Release(recorder);
    return 0;
  }
  // The volume list reads the saved file; the open project may hold more.
  if (const uint32_t live = givenPath ? 0 : host_.ProjectVolumeSectors())
    volume->VolumeSize = live;
  // The medium changer of a jukebox writer brings the discs itself.
  const bool jukeboxWriter = table->IsJukeboxWriter(recorder);
  const bool audio =
      projectType == project::kAudioCDProject || project::IsMixedModeType(projectType) ||
      projectType == project::kProjectAudioDocument || volume->FirstTrackType == TK_TRACK_AUDIO;
  if (!jukeboxWriter && !CheckDiscForWrite(recorder, volume.get(), nullptr, nullptr, nullptr,
                                           volume->SessionNumber > 1, audio)) {
    Release(recorder);
    return 0;
  }
  devices::EngineRecParams params(api);
  TKError_t err{};
  if (!params.get() || !recorder->mf_GetParams(params.get(), &err, KELN_MODE_OWN)) {
    Box(app::UiText(IDS_WRITE_ENABLE_FAILED), app::MessageTitle(app::IDS_TITLE_ERROR),
        ui::MB_OK | ui::MB_ICONERROR);
    Release(recorder);
    return 0;
  }
  // The write starts: the engine writes the volume file, which the project
  // saves as it closes.
  const std::string closedProject = givenPath ? std::string() : host_.CloseProjectForWrite();
  if (params.get()->ImageOptions & kImageOptionPhysicalFiles) {
    // A failed conversion does not stop the write: the engine makes the
    // images itself then. The images go to the project's own folder
    // NAME.images under the project's names, where they take the place of
    // those an earlier conversion made.
    app::BusyWindowScope busy("Filecopy.avi", app::UiText(project::IDS_CONVERT_PROJECT),
                              app::UiText(project::IDS_BUILDING_PHYSICAL), true, false,
                              {{app::TGT_PROGRESS_TRACK, app::IDC_BUSY_PROGRESS},
                               {app::TGT_ACTION, app::IDC_BUSY_LINE2}});
    TKError_t convertErr{};
    (void)api->mf_ConvertVolumeToPhysical(volume->VolumeName, &convertErr, TK_WRITE_REPLACE);
  }
  host_.ResetStatusTargets();

  if (projectType == project::kProjectExternalImage ||
      projectType == project::kProjectAudioDocument)
    return WriteImageProject(write, recorder, flags, projectType == project::kProjectAudioDocument,
                             closedProject);

  auto job = std::make_unique<devices::DeviceJob_t>();
  devices::InitWriteVolumeJob(*job);
  job->eraseFirst = volume->SessionNumber == 1 ? 1 : 0;
  job->eraseUnasked = jukeboxWriter ? 1 : 0;
  job->writeFlags = flags;
  // The engine writes a volume of its working folder, named as it lists it.
  st_strcpy(job->volumePath, volume->VolumeName, sizeof job->volumePath - 1);
  if (devices::DeviceEntry_t* row = table->GetEntry(recorder))
    st_strcpy(row->volumePath, path.c_str(), sizeof row->volumePath - 1);
  // A closed project comes back when the engine refuses the write in its job.
  devices::DeviceJobListener* listener = host_.JobListener();
  if (!closedProject.empty()) {
    refusedWrites_->Watch(recorder, closedProject, listener);
    listener = refusedWrites_.get();
  }
  if (!devices::StartDeviceJob(*table, recorder,
                               write ? devices::ACT_WRITE_VOLUME : devices::ACT_TEST_WRITE,
                               std::move(job), listener)) {
    refusedWrites_->Forget(recorder);
    const char* name = table->GetRecorderName(recorder);
    Release(recorder);
    // Nothing was written: the user gets the project back as it was saved.
    if (!closedProject.empty() && !host_.ReopenProject(closedProject))
      host_.WriteLogLine("The project " + closedProject + " was not opened again");
    Box(app::FillText(app::UiText(IDS_WRITE_NOT_STARTED), name ? name : ""),
        app::MessageTitle(app::IDS_TITLE_ERROR), ui::MB_OK | ui::MB_ICONERROR);
  }
  return 0;
}

// An external image or a track-list file is written while the caller waits,
// under the progress window; its outcome goes into the row like a job's,
// and the recorder is given back.
int DeviceCommands::WriteImageProject(bool write, CRecorder* recorder, uint32_t flags,
                                      bool trackList, const std::string& closedProject) {
  devices::DeviceEntry_t* row = host_.Devices()->GetEntry(recorder);
  const int32_t activity = trackList ? devices::ACT_WRITE_TLF
                           : write   ? devices::ACT_WRITE_VOLUME
                                     : devices::ACT_TEST_WRITE;
  if (row) {
    row->activity = activity;
    st_strcpy(row->deviceNameCopy, row->displayName, sizeof row->deviceNameCopy - 1);
  }
  const std::string image = host_.ExtImagePath();
  TKError_t err{};
  int answer = 0;
  {
    app::ProgressWindowScope progress(kProgressWritingCD);
    answer = trackList
                 ? recorder->mf_WriteTrackListFile(image.c_str(), &err, flags)
                 : recorder->mf_WriteExtImage(image.c_str(), host_.ExtImageType(), 1, &err, flags);
  }
  host_.ResetStatusTargets();
  // The progress window's Cancel stops the engine's work: that is a stop.
  if (row)
    host_.Devices()->RecordOutcome(
        recorder, answer ? TKError_t{} : err,
        answer == 0 && err.ErrorCode == TK_ERR_INTERRUPTED
            ? devices::DeviceCancelledText(activity, row->deviceNameCopy)
            : devices::DeviceResultText(activity, answer != 0, row->deviceNameCopy));
  const char* name = host_.Devices()->GetRecorderName(recorder);
  const std::string device = name ? name : "";
  Release(recorder);
  if (!answer)
    refusedWrites_->GiveBack(closedProject, device, err);
  return answer;
}

int DeviceCommands::CheckDiscForWrite(CRecorder* recorder, const _TKVDirVolumeInfo_t* volume,
                                      const TKCDDescr_t* trackList, const char* ddpFolder,
                                      const char* ddpSecondPath, bool allowNotBlank, bool audio,
                                      bool wholeDisc) {
  const char* recorderName = host_.Devices()->GetRecorderName(recorder);
  bool openedByPrompt = false;
  bool lastStepClosed = false;
  for (;;) {
    auto disc = std::make_unique<TKDiscInfoEx_t>();
    const int read = ReadDiscInfo(recorder, *disc);

    PrjMediaType_t media = PRJ_MEDIA_NOT_SET;
    uint32_t extra = 0;
    TKError_t check{};
    int writable = 0;
    if (volume) {
      writable = recorder->mf_IsWritableToDisc(volume, disc.get(), &media, &extra, &check);
    } else if (trackList) {
      writable = recorder->mf_IsWritableToDisc(trackList, disc.get(), &media, &extra, &check);
    } else if (ddpFolder) {
      writable = recorder->mf_IsWritableToDisc(ddpFolder, ddpSecondPath ? ddpSecondPath : "",
                                               disc.get(), &media, &extra, &check);
    } else {
      return 0;
    }
    if (!writable && allowNotBlank && check.ErrorCode == ERR_DISC_NOT_BLANK)
      writable = 1;
    // What is to be written failed the test itself (a DDP set that cannot
    // be read): no other disc changes that, so it is said once and the
    // write ends instead of asking for disc after disc.
    if (read && !writable && !IsDiscRefusal(check.ErrorCode)) {
      const size_t length = strnlen(check.ErrorText, sizeof check.ErrorText);
      Box(length
              ? std::string(check.ErrorText, length)
              : app::FillText(app::UiText(IDS_WRITE_NOT_STARTED), recorderName ? recorderName : ""),
          "", ui::MB_OK | ui::MB_ICONEXCLAMATION);
      return 0;
    }

    if (media == PRJ_MEDIA_DVD) {
      if ((extra & kExtraDualLayer) && (extra & kExtraPTP) &&
          Box("The DDP image is for a DVD-9 PTP disc, but recording is only possible as "
              "OTP.\nClick OK to continue anyway.",
              "", ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION) != ui::IDOK) {
        return 0;
      }
      if (extra & kExtraEncrypted) {
        Box("The DDP image is for this DVD disc contains encrypted data.\nKeln is not licensed "
            "to unscramble encrypted data\n.Therefore the image cannot be used to record to DVD "
            "disc.",
            "", ui::MB_OK | ui::MB_ICONEXCLAMATION);
        return 0;
      }
    }
    if (read && writable)
      return 1;
    DiscRoom room;
    if (volume) {
      room.needed = volume->VolumeSize;
      room.free = check.ErrorExtra;
    }
    DiscPrompt prompt = DiscPromptFor(read != 0, check.ErrorCode, allowNotBlank, media, extra,
                                      recorderName ? recorderName : "", volume ? &room : nullptr);
    if (prompt.askOverwrite && wholeDisc) {
      // A whole disc goes on a blank one: the written disc stays as it is
      // unless the user swaps it.
      prompt.askOverwrite = false;
      prompt.text = DiscRequestText("Loaded disc is not blank.\n", media, extra,
                                    recorderName ? recorderName : "");
    }
    if (prompt.askOverwrite) {
      // Only a rewritable disc is erased before the write. One that cannot
      // be erased takes the project after its sessions: the question says
      // so instead of promising an overwrite, and an audio project, which
      // CD players read only from a disc's first session, asks for
      // another disc.
      // The question names what the disc holds, as the erase's does.
      if ((disc->mediaFlags & TK_MEDIA_LO_ERASABLE) != 0)
        return Box(discops::DiscContentsText(*disc, DiscLabel(recorder, *disc)) +
                       "\n\nLoaded disc is not blank, do you want to overwrite it?",
                   "", ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION) == ui::IDOK
                   ? 2
                   : 0;
      const int sessions = disc->sessionCount;
      if (!audio)
        return Box(app::FillText(app::FillNumber(app::UiText(IDS_ASK_APPEND_SESSION), sessions),
                                 recorderName ? recorderName : ""),
                   "", ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION) == ui::IDOK
                   ? 1
                   : 0;
      prompt.text =
          DiscRequestText(app::FillNumber(app::UiText(IDS_AUDIO_AFTER_SESSIONS), sessions), media,
                          extra, recorderName ? recorderName : "");
    }
    // OK swaps the disc as the disc copy does: it opens the tray for another
    // disc, and closes it on the disc the user put in (a simulated drive
    // loads the next of its stack); the disc is read again after each.
    // Cancel leaves the tray as it is.
    const TrayStep step = NextTrayStep(read != 0, openedByPrompt, lastStepClosed);
    // The drive learns which disc the write waits for: a simulated one
    // offers it from its stack when the tray closes. The wish only helps:
    // a drive that does not take it reads whatever disc the user loads.
    TKError_t trayErr{};
    if (media != PRJ_MEDIA_NOT_SET)
      (void)recorder->mf_SetWantedDisc(media, volume ? volume->VolumeSize : 0, &trayErr);
    if (Box(prompt.text + step.note, "", ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION) != ui::IDOK) {
      (void)recorder->mf_SetWantedDisc(PRJ_MEDIA_NOT_SET, 0, &trayErr);
      return 0;
    }
    if (step.open)
      openedByPrompt = recorder->mf_Eject(&trayErr) != 0;
    else if (recorder->mf_Retract(&trayErr))
      openedByPrompt = false;
    lastStepClosed = !step.open;
  }
}

void DeviceCommands::WriteBinCueImage() {
  ui::FileRequest request;
  request.defaultExt = "cue";
  request.filter = "Bin/Cue Image (*.cue)|*.cue||";
  const std::string chosen = chooseFile(host_, request);
  if (chosen.empty())
    return;
  if (CRecorder* recorder = LockRecorder(nullptr))
    StartWriteExtImage(recorder, chosen);
}

void DeviceCommands::StartWriteExtImage(CRecorder* recorder, const std::string& path) {
  if (!recorder)
    return;
  host_.ResetStatusTargets();
  if (app::EngineCallbacks* callbacks = app::EngineCallbacks::Current()) {
    callbacks->Targets().RegisterStatusTarget(app::TGT_ACTION, static_cast<QWidget*>(nullptr));
    callbacks->Targets().RegisterStatusTarget(app::TGT_TEMPLINE, static_cast<QWidget*>(nullptr));
  }
  // Without write enable the write would be a test that writes nothing.
  if (!recorder->mf_SetWriteEnable(1)) {
    RefuseStart(recorder, devices::ACT_WRITE_BINCUE, recorder->mf_GetLastError());
    return;
  }
  TKError_t err{};
  if (recorder->mf_WriteExtImage(path.c_str(), kBinCueImageKind, 0, &err,
                                 devices::DEVJOB_FLAGS_WRITE) &&
      devices::StartDeviceMonitor(*host_.Devices(), recorder, devices::ACT_WRITE_BINCUE,
                                  host_.JobListener())) {
    return;
  }
  RefuseStart(recorder, devices::ACT_WRITE_BINCUE, err);
}

}  // namespace shell
