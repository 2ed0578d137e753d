// The main frame's command map: its own handlers, and the update rule of
// every command of the menus, the toolbar and the accelerators.
#include <kelnapi/kelnapi.h>
#include <kelnui/doctemplate.h>
#include <kelnui/services.h>

#include <QToolBar>

#include <app/common/apptexts.h>
#include <app/common/textformat.h>
#include <audio/windows/audioeditorframewnd.h>
#include <project/model/kelndoc.h>
#include <project/views/kelnprojectlistbase.h>
#include <shell/frame/commandrules.h>
#include <shell/frame/frameids.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>

namespace shell {

void CMainFrame::BuildCommandMap() {
  OnCommand(res::ID_FILE_GENERATE_LOG, &CMainFrame::OnGenerateLog);
  OnCommand(res::ID_FILE_RUN_BATCH, &CMainFrame::OnRunBatch);
  OnCommand(res::ID_FILE_RUN_COMMAND, &CMainFrame::OnRunCommand);
  OnCommand(res::ID_FILE_PREFERENCES, &CMainFrame::OnPreferences);
  OnCommand(res::ID_FILE_AUDIO_EDITOR, std::function<void()>([this] {
              std::string workingFolder;
              // Without the engine's folder the editor keeps its undo data in memory.
              if (CKelnGuiApp* app = GetKelnApp())
                (void)app->GetWorkingDirectory(workingFolder);
              audio::OpenAudioEditor("", nullptr, 0, GetSafeHwnd(), workingFolder);
            }));
  OnCommand(res::ID_VIEW_SHOW_LOG, &CMainFrame::OnShowLog);
  OnCommand(res::ID_VIEW_SHOW_PROJECTBAR, &CMainFrame::OnShowProjectBar);
  OnCommand(res::ID_LOG_WINDOW_SETTINGS, &CMainFrame::OnLogWindowSettings);
  OnCommand(res::ID_CANCEL_ACTION, &CMainFrame::OnCancelAction);
  OnCommand(ui::ID_CONTEXT_HELP, &CMainFrame::OnContextHelp);
  // The help contents have no viewer here: the guide is F1's.
  OnCommand(res::ID_HELP_INDEX, std::function<void()>([] {}));
  // Exit closes the frame under the closing rules: refused while busy.
  OnCommand(res::ID_APP_EXIT, &CMainFrame::OnClose);
  BuildInfoCommandMap();
  BuildAudioCommandMap();
  BuildDeliveryCommandMap();
  // The device commands are handled before the rules ask what is handled.
  BuildDeviceCommandMap();

  Router().SetRefusalHandler([this](int id) { ExplainRefusal(id); });
  for (const CommandRule& row : MainFrameCommandRules()) {
    OnUpdateCommandUI(row.id, std::function<void(ui::CmdUI&)>([this, &row](ui::CmdUI& u) {
                        const FrameState state = CurrentState(RuleReadsEngine(row));
                        u.Enable(row.enable(state) && IsHandled(row.id));
                        if (row.check)
                          u.SetCheck(row.check(state) ? 1 : 0);
                      }));
  }
}

bool CMainFrame::IsHandled(int id) {
  for (ui::CmdTarget* target : CommandRoute()) {
    if (target && target->HasCommand(id))
      return true;
  }
  return false;
}

FrameState CMainFrame::CurrentState(bool askEngine) const {
  FrameState s;
  CKelnGuiApp* app = GetKelnApp();
  s.devicesReady = devicesInitialised_;
  s.projectOpen = app && app->IsProjectOpen();
  s.projectType = app ? app->GetProjectType() : 0;
  if (auto* doc = dynamic_cast<project::CKelnDoc*>(GetProjectDocument())) {
    s.document = true;
    // The write kind the document read at its last refresh: asking the
    // engine on every update would slow down every idle moment.
    const uint32_t kind = doc->GetCachedTrackWriteKind();
    s.packetTrack = doc->IsProjectOpen() && (kind == 3 || kind == 4);
    s.hdOrBluRay = doc->IsHDDVDMedium() || doc->IsBDMedium();
    // The list that opened the audio editor on one of the project's tracks
    // knows until the editor has gone: the track's file is being edited.
    for (ui::View* view : doc->Views()) {
      auto* list = dynamic_cast<project::CKELNProjectListBase*>(view);
      if (list && list->IsAudioEditorOpen())
        s.editorBusy = true;
    }
  }
  s.deviceClass = devices_->GetSelectedDeviceClass();
  s.rowLocked = devices_->IsSelectedLocked() != 0;
  s.allIdle = devices_->AreAllDevicesIdle();
  s.jukeboxFound = jukeboxPresent_;
  s.tapeFound = devices_->HasTapeDevice() != 0;
  s.ddpWriterOpen = app && app->IsDDPWriterOpen();
  s.nt4 = app && app->IsWindowsNT4();
  if (askEngine) {
    CKELNApi* api = app ? app->GetApi() : nullptr;
    s.loggingActive = api && api->mf_IsInitialized() && api->mf_IsLoggingActive();
  }
  s.projectBarVisible = projectBar_ && projectBar_->isVisible();
  s.logVisible = logBar_.IsVisible();
  return s;
}

void CMainFrame::SetTrackEditor(QWidget* window, int track) {
  trackEditor_ = window;
  trackEditorTrack_ = track;
}

void CMainFrame::ExplainRefusal(int id) {
  const CommandRule* rule = FindCommandRule(id);
  QWidget* editor = trackEditor_;
  if (!rule || !editor || !RefusedForTheEditor(*rule, CurrentState(RuleReadsEngine(*rule))))
    return;
  if (editor->isMinimized())
    editor->showNormal();
  editor->raise();
  editor->activateWindow();
  ui::Services().messageBoxes->Show(editor, {app::FormatText(app::UiText(IDS_EDITOR_HOLDS_PROJECT),
                                                             {std::to_string(trackEditorTrack_)}),
                                             ui::AppName(), ui::MB_OK | ui::MB_ICONINFORMATION});
}

void CMainFrame::OnShowProjectBar() {
  if (!projectBar_)
    return;
  const bool show = !projectBar_->isVisible();
  projectBar_->setVisible(show);
  if (CKelnGuiApp* app = GetKelnApp())
    app->Settings().ShowProjectBar = show;
}

void CMainFrame::OnCancelAction() {
  deviceCommands_->OnCancelAction();
}

}  // namespace shell
