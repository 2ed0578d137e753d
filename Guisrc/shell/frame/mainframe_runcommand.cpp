// Run KELN Command: one engine command line, run on the handle its engine
// kind asks for, and the command line's "/V" and "/I".
#include <kelnapi/kelnapi.h>
#include <kelnapi/recorder.h>
#include <kelnui/services.h>
#include <project/model/kelndoc.h>

#include <optional>

#include <app/common/apptexts.h>
#include <app/progress/operationscope.h>
#include <project/model/documentmessages.h>
#include <project/ui/windoweddocumentui.h>
#include <shell/frame/frameids.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>
#include <shell/frame/runcommanddlg.h>

namespace shell {

namespace {

// The engine kinds whose commands need a handle: the open volume's and the
// selected recorder's.
constexpr int32_t kVolumeEngine = 2;
constexpr int32_t kRecorderEngine = 3;

}  // namespace

bool CMainFrame::OpenFromCommandLine(bool image) {
  // The document tells why a volume or an image did not open.
  if (CKelnGuiApp* app = GetKelnApp())
    (void)app->OpenProjectOrImage(image);
  return true;
}

void CMainFrame::OnRunCommand() {
  CKelnGuiApp* app = GetKelnApp();
  CKELNApi* api = app ? app->GetApi() : nullptr;
  if (!app || !api)
    return;
  (void)app->SetInterruptRequest(false);  // clearing; the previous value is not needed
  std::string line;
  {
    CRunCommandDlg dlg(this);
    if (dlg.DoModal() == ui::IDOK)
      line = dlg.GetCommand();
  }
  if (!line.empty()) {
    if (!logBar_.IsVisible())
      ShowControlBar(&logBar_, true);

    int32_t engineKind = 0;
    uint32_t progressKind = 0;
    const bool withProgress = ClassifyCommand(line, &engineKind, &progressKind);
    std::optional<app::ProgressWindowScope> progress;
    if (withProgress) {
      progress.emplace(progressKind, this);
      progress->Window().SetWindowText(line);
    }

    auto* doc = dynamic_cast<project::CKelnDoc*>(GetProjectDocument());
    bool run = true;
    TKHandle handle = 0;
    CRecorder* recorder = nullptr;
    if (engineKind == kVolumeEngine) {
      handle = doc && doc->Session() ? doc->Session()->mf_GetHandle() : 0;
      run = handle != 0;
      // A volume line without a project says so: a line that did nothing
      // without a word would read as done.
      if (!run)
        ui::AfxMessageBox(app::FillText(app::UiText(IDS_RUNCMD_NO_PROJECT), line),
                          ui::MB_OK | ui::MB_ICONEXCLAMATION, app::UiText(IDS_RUNCMD_CAPTION));
    } else if (engineKind == kRecorderEngine) {
      int reason = devices::LOCK_OK;
      recorder = devices_->LockSelectedRecorder(&reason);
      // A row another command holds is locked; a jukebox, a tape unit or
      // no selection at all is no recorder, which the box says in words.
      if (!recorder && reason == devices::LOCK_ALREADY_LOCKED)
        ui::AfxMessageBox("Device is locked, command couldn't be executed", ui::MB_OK);
      else if (!recorder)
        ui::AfxMessageBox(app::FillText(app::UiText(IDS_RUNCMD_NO_RECORDER), line),
                          ui::MB_OK | ui::MB_ICONEXCLAMATION, app::UiText(IDS_RUNCMD_CAPTION));
      handle = recorder ? recorder->mf_GetDeviceHandle() : 0;
      run = handle != 0;
    }
    if (run) {
      ChooseCommandRecorder();
      SetBusy(true);
      TKError_t err{};
      project::EngineFailureReport report(project::ProgramDocumentUI());
      const int ran =
          api->mf_ParseCommandHandle(line.c_str(), api->mf_GetCommandMode(), &err, handle);
      SetBusy(false);
      // The engine's reason is the only word on why the line did nothing:
      // into the log as a batch's, and in a box unless the engine showed one.
      if (!ran) {
        ReportBatchFailure(err);
        report.Show(err, app::UiText(IDS_RUNCMD_CAPTION));
      }
    }
    // The command ran on this thread: the row runs no job, the release holds.
    if (recorder)
      (void)devices_->ReleaseRecorder(recorder, false);
    progress.reset();

    // The tree goes to the current track, also from the track list, so
    // that what the line changed in it shows.
    if (app->IsProjectOpen() && doc) {
      doc->RefreshProject(true);
      doc->ShowTrack(doc->GetCurrentTrack());
    }
    // The active document is refreshed as after a batch; the tree's rebuild
    // selects the track just shown again.
    RefreshProject();
  }
  ResetStatusTargets();
  (void)app->SetInterruptRequest(false);  // clearing; the previous value is not needed
}

}  // namespace shell
