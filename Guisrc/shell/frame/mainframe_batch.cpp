// The engine's command interface from the main frame: the engine log file
// and command batches (from the menu and from the command line).
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <kelnapi/tape.h>
#include <kelnaw32/wholefile.h>
#include <kelntk32/engine.h>
#include <kelnui/services.h>

#include <QGuiApplication>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include <app/callbacks/callbackrules.h>
#include <app/callbacks/enginecallbacks.h>
#include <app/common/apptexts.h>
#include <app/common/replacequestion.h>
#include <app/progress/operationscope.h>
#include <project/model/documentmessages.h>
#include <project/model/projectmodelids.h>
#include <project/ui/windoweddocumentui.h>
#include <shell/frame/batchcommands.h>
#include <shell/frame/frameids.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>

namespace shell {

namespace {

struct WaitCursor {
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

std::string workingDirectory(CKELNApi* api) {
  char folder[KELN_PATH_SIZE] = {};
  TKError_t err{};
  return api && api->mf_GetCurrentWorkingDirectory(folder, sizeof folder, &err) ? folder : "";
}

// The text of a batch file as the engine finds it (a relative name in its
// working folder), read as the engine reads it: false with the reason,
// naming the file, when it is not a regular file of a batch's size.
bool ReadBatchText(CKELNApi* api, const std::string& path, std::string& text, std::string& reason) {
  std::filesystem::path file(path);
  if (file.is_relative())
    file = std::filesystem::path(workingDirectory(api)) / file;
  std::string why;
  if (keln::readWholeFile(file, keln::kMaxBatchBytes, text, why))
    return true;
  reason = file.string() + ": " + why;
  return false;
}

// The volumes a batch opens and leaves open (it failed halfway, or never
// closed them) are closed when the run ends, however it ends: saved, their
// lock given back, so the program or a later batch can open them again.
class BatchVolumes {
 public:
  explicit BatchVolumes(CKELNApi& api) : api_(api) {
    TKError_t err{};
    listed_ = api_.mf_GetOpenVolumes(&before_, &err) != 0;
  }
  ~BatchVolumes() {
    std::vector<TKHandle> after;
    TKError_t err{};
    if (!listed_ || !api_.mf_GetOpenVolumes(&after, &err))
      return;
    for (TKHandle volume : after) {
      if (std::find(before_.begin(), before_.end(), volume) != before_.end())
        continue;
      TKError_t closeErr{};
      if (api_.mf_CloseVolume(volume, &closeErr))
        continue;
      if (app::EngineCallbacks* callbacks = app::EngineCallbacks::Current())
        callbacks->WriteLine(closeErr.ErrorText);
    }
  }
  BatchVolumes(const BatchVolumes&) = delete;
  BatchVolumes& operator=(const BatchVolumes&) = delete;

 private:
  CKELNApi& api_;
  std::vector<TKHandle> before_;
  bool listed_ = false;
};

// The name the log file takes: the engine makes every log a ".log" file, so
// the name asked about, and handed on, carries the extension already.
std::string logFileName(const std::string& chosen) {
  std::string ext = std::filesystem::path(chosen).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".log" ? chosen : chosen + ".log";
}

}  // namespace

void CMainFrame::OnGenerateLog() {
  CKelnGuiApp* app = GetKelnApp();
  CKELNApi* api = app ? app->GetApi() : nullptr;
  if (!api)
    return;
  TKError_t err{};
  // A log that cannot be started or stopped says why, unless the engine's
  // own message already did.
  project::EngineFailureReport report(project::ProgramDocumentUI());
  if (api->mf_IsLoggingActive()) {
    if (!api->mf_StopLogging(&err))
      report.Show(err, app::UiText(IDS_CREATE_LOGFILE));
  } else {
    ui::FileRequest request;
    request.open = false;
    request.title = app::UiText(IDS_CREATE_LOGFILE);
    request.locationLabel = app::UiText(project::IDS_CREATE_IN);
    request.acceptLabel = app::UiText(project::IDS_CREATE_BUTTON);
    // No default extension: the name is used as the user typed it.
    request.filter = app::UiText(project::IDS_FILTER_LOG) + "|";
    request.initialDir = workingDirectory(api);
    const std::vector<std::string> chosen =
        ui::Services().files->ChooseFiles(GetSafeHwnd(), request);
    if (!chosen.empty() && !chosen[0].empty()) {
      // A file of that name is replaced only when the user says so.
      const std::string file = logFileName(chosen[0]);
      const app::ReplaceAnswer answer =
          app::AskBeforeReplacing({file}, [this](const std::string& question) {
            return ui::Services().messageBoxes->Show(
                GetSafeHwnd(),
                {question, app::UiText(IDS_CREATE_LOGFILE), app::kReplaceQuestionType});
          });
      if (answer.go) {
        bool started = false;
        {
          WaitCursor wait;
          started = api->mf_StartLogging(file.c_str(), &err,
                                         answer.Agreed(file) ? TK_WRITE_REPLACE : 0) != 0;
        }
        if (!started)
          report.Show(err, app::UiText(IDS_CREATE_LOGFILE));
      }
    }
  }
  ResetStatusTargets();
}

bool CMainFrame::ClassifyCommand(const std::string& line, int32_t* engineKind,
                                 uint32_t* progressKind) const {
  CKelnGuiApp* app = GetKelnApp();
  CKELNApi* api = app ? app->GetApi() : nullptr;
  TKEngine_t kind = 0;
  if (!api || !api->mf_GetCommandEngine(line.c_str(), &kind))
    kind = 0;
  const CommandClass c = ClassifyCommandLine(line, kind);
  if (engineKind)
    *engineKind = c.engineKind;
  if (progressKind)
    *progressKind = c.progressKind;
  return c.showProgress;
}

void CMainFrame::OnRunBatch() {
  CKelnGuiApp* app = GetKelnApp();
  CKELNApi* api = app ? app->GetApi() : nullptr;
  if (!api)
    return;
  std::string path;
  if (!AskBatchFile(&path))
    return;
  RunBatchAndRefresh(path, app->Settings().AutomaticBatchMode);
}

void CMainFrame::RunBatchAndRefresh(const std::string& path, bool automatic) {
  SetBusy(true);
  RunBatchFile(path, automatic);
  SetBusy(false);
  if (app::EngineCallbacks* callbacks = app::EngineCallbacks::Current())
    callbacks->DisplayStatus(path.c_str(), app::kStatusItemVolume);
  // The batch may have changed the open project's volume.
  RefreshProject();
  ResetStatusTargets();
}

bool CMainFrame::AskBatchFile(std::string* path) {
  CKelnGuiApp* app = GetKelnApp();
  ui::FileRequest request;
  request.open = true;
  request.title = app::UiText(project::IDS_OPEN_BATCH_TITLE);
  request.locationLabel = app::UiText(project::IDS_OPEN_BATCH_FROM);
  request.acceptLabel = app::UiText(project::IDS_OPEN_BATCH_BUTTON);
  request.filter = app::UiText(project::IDS_FILTER_BATCH) + app::UiText(project::IDS_FILTER_LOG) +
                   app::UiText(project::IDS_FILTER_ALL) + "|";
  request.initialDir = workingDirectory(app ? app->GetApi() : nullptr);
  const std::vector<std::string> chosen = ui::Services().files->ChooseFiles(GetSafeHwnd(), request);
  if (chosen.empty() || chosen[0].empty())
    return false;
  *path = chosen[0];
  return true;
}

int CMainFrame::RunBatchFile(const std::string& path, bool automatic) {
  CKelnGuiApp* app = GetKelnApp();
  CKELNApi* api = app ? app->GetApi() : nullptr;
  if (!api)
    return 0;
  // Read before anything is prepared for it: a path that is no batch file
  // (a folder, a FIFO, a device) ends here with the reason.
  std::string text, refused;
  if (!ReadBatchText(api, path, text, refused)) {
    ReportBatchFailure(refused);
    return 0;
  }
  const uint16_t mode = api->mf_GetCommandMode();
  bool bracketed = false;

  // Recorders: none may stay open in the program while the engine's
  // batch uses them; with BatchForcedInitCDR the selected recorder is
  // prepared for the batch instead.
  const uint8_t cls = devices_->GetSelectedDeviceClass();
  if (!app->Settings().BatchForcedInitCDR) {
    std::vector<CRecorder*> all;
    devices_->LockFreeRecorders(all, false, true, false);
    devices_->ReleaseRecorders(all, true);
  } else if (cls != devices::DEVCLASS_JUKEBOX && cls != devices::DEVCLASS_TAPE) {
    int reason = devices::LOCK_OK;
    CRecorder* recorder = devices_->LockSelectedRecorder(&reason);
    if (!recorder) {
      // Only a row another command holds is locked; without a selected
      // row there is no recorder to prepare, and the box says so.
      ui::AfxMessageBox(reason == devices::LOCK_ALREADY_LOCKED
                            ? "Recorder is locked, cannot create a new image"
                            : app::UiText(IDS_BATCH_NO_RECORDER),
                        ui::MB_OK | ui::MB_ICONWARNING, "New Volume");
      return 0;
    }
    RecParamsEx_t* params = nullptr;
    if (!api->mf_AllocateRecParams(&params))
      params = nullptr;
    TKError_t err{};
    if (params && !recorder->mf_GetParams(params, &err, KELN_MODE_OWN)) {
      // Parameters that were not read are not handed on: the batch's own
      // INITCDR opens the recorder then.
      api->mf_DeAllocateRecParams(params);
      params = nullptr;
    }
    if (params) {
      // The selected device's address goes into the interface block.
      if (const tagKelnDeviceInfo_t* addr = devices_->GetSelectedDeviceInfo();
          addr && params->Interface) {
        params->Interface->BusID = addr->HostAdapter;
        params->Interface->TargetID = addr->Target;
        params->Interface->Reserved4 = addr->Lun;
      }
    }
    // Locked by the batch on this thread: the row runs no job, the release holds.
    (void)devices_->ReleaseRecorder(recorder, false);
    std::vector<CRecorder*> all;
    devices_->LockFreeRecorders(all, false, false, false);
    devices_->ReleaseRecorders(all, true);
    if (params) {
      // A recorder the engine does not open here is left to the batch's own
      // INITCDR, whose words then say what fails.
      bracketed = api->mf_ParseCommand("INITCDR", mode, &err, params) != 0;
      api->mf_DeAllocateRecParams(params);
    }
  }

  ChooseCommandRecorder();
  // Tape words work on the open tape unit: the batch gets it as the
  // program's own tape work does, opened with the tape settings.
  CTape* tape = nullptr;
  if (BatchUsesTapeUnit(text, [api](const std::string& line) {
        TKEngine_t kind = 0;
        return api->mf_GetCommandEngine(line.c_str(), &kind) ? static_cast<int32_t>(kind) : 0;
      })) {
    std::vector<bool> tapeUnits;
    for (int i = 0; i < devices_->Count(); ++i)
      tapeUnits.push_back(devices_->Row(i).address.Kind == devices::DEVCLASS_TAPE);
    const int row = BatchTapeRow(tapeUnits, devices_->GetSelectedIndex());
    if (row >= 0 && !devices_->Row(row).locked)
      tape = devices_->LockTape(row);
  }

  // The batch under its progress window; the frame is disabled while
  // it runs and comes back however the run ends.
  int result = 0;
  {
    app::ProgressWindowScope progress(kBatchProgressKind, this);
    progress.Window().SetWindowText(app::FillText(app::UiText(IDS_RUNNING_FILE), path));
    TKError_t err{};
    {
      BatchVolumes volumes(*api);
      result = api->mf_RunBatch(path.c_str(), automatic ? 1 : 0, &err);
    }
    if (!result)
      ReportBatchFailure(err);
    if (bracketed) {
      TKError_t exitErr{};
      // The batch's result stands; a recorder left open is closed with the
      // engine, and the next INITCDR opens it afresh.
      (void)api->mf_ParseCommand("EXITCDR", mode, &exitErr, nullptr);
    }
  }
  if (tape)
    (void)devices_->ReleaseTape(tape);  // the batch ran on this thread: no job holds the row
  ResetStatusTargets();
  return result;
}

void CMainFrame::ChooseCommandRecorder() {
  CKelnGuiApp* app = GetKelnApp();
  CKELNApi* api = app ? app->GetApi() : nullptr;
  if (!api || !devices_)
    return;
  const uint8_t cls = devices_->GetSelectedDeviceClass();
  const bool recorder = cls == devices::DEVCLASS_RECORDER || cls == devices::DEVCLASS_CDROM ||
                        cls == devices::DEVCLASS_DVDROM;
  TKError_t err{};
  // A selection the engine does not know as a recorder chooses none.
  // Choosing none fails only with the engine stopped, when no batch runs.
  if (!api->mf_SetCommandRecorder(recorder ? devices_->GetSelectedDeviceInfo() : nullptr, &err))
    (void)api->mf_SetCommandRecorder(nullptr, &err);
}

void CMainFrame::ReportBatchFailure(const TKError_t& err) {
  // The engine's reason (the unknown words with file and line, or the
  // failing line's error) is the only thing that says why the batch failed.
  ReportBatchFailure(std::string(err.ErrorText, strnlen(err.ErrorText, sizeof err.ErrorText)));
}

void CMainFrame::ReportBatchFailure(const std::string& given) {
  const std::string reason = given.empty() ? "The batch failed." : given;
  CKelnGuiApp* app = GetKelnApp();
  if (app && app->CommandLine().exitAfter)
    std::fprintf(stderr, "%s\n", reason.c_str());
  std::stringstream lines(reason);
  for (std::string line; std::getline(lines, line);) {
    if (app::EngineCallbacks* callbacks = app::EngineCallbacks::Current())
      callbacks->WriteLine(line.c_str());
  }
}

}  // namespace shell
