// The main frame's own commands and their update rules.
#include <kelnapi/kelnapi.h>

#include <QToolBar>

#include <app/shell/kelnguiapp.h>
#include <app/shell/mainframe.h>

namespace app {

void CMainFrame::BuildCommandMap() {
  OnCommand(ID_FILE_GENERATE_LOG, &CMainFrame::OnGenerateLog);
  OnUpdateCommandUI(
      ID_FILE_GENERATE_LOG, std::function<void(ui::CmdUI&)>([](ui::CmdUI& u) {
        CKelnGuiApp* app = GetKelnApp();
        CKELNApi* api = app ? app->GetApi() : nullptr;
        u.SetCheck(api && api->mf_IsInitialized() && api->mf_IsLoggingActive() ? 1 : 0);
      }));
  OnCommand(ID_FILE_RUN_BATCH, &CMainFrame::OnRunBatch);
  OnUpdateCommandUI(ID_FILE_RUN_BATCH, std::function<void(ui::CmdUI&)>([this](ui::CmdUI& u) {
                      u.Enable(devices_->AreAllDevicesIdle());
                    }));
  OnCommand(ID_VIEW_SHOW_LOG, &CMainFrame::OnShowLog);
  OnUpdateCommandUI(ID_VIEW_SHOW_LOG, std::function<void(ui::CmdUI&)>([this](ui::CmdUI& u) {
                      u.SetCheck(logBar_.IsVisible() ? 1 : 0);
                    }));
  OnCommand(ID_VIEW_SHOW_PROJECTBAR, std::function<void()>([this] {
              if (!projectBar_)
                return;
              const bool show = !projectBar_->isVisible();
              projectBar_->setVisible(show);
              if (CKelnGuiApp* app = GetKelnApp())
                app->Settings().ShowProjectBar = show;
            }));
  OnUpdateCommandUI(ID_VIEW_SHOW_PROJECTBAR, std::function<void(ui::CmdUI&)>([this](ui::CmdUI& u) {
                      u.SetCheck(projectBar_ && projectBar_->isVisible() ? 1 : 0);
                    }));
  OnCommand(ID_LOG_WINDOW_SETTINGS, &CMainFrame::OnLogWindowSettings);
  OnCommand(ID_CANCEL_ACTION, std::function<void()>([this] { devices_->CancelSelectedAction(); }));
  OnUpdateCommandUI(ID_CANCEL_ACTION, std::function<void(ui::CmdUI&)>([this](ui::CmdUI& u) {
                      const uint8_t cls = devices_->GetSelectedDeviceClass();
                      const bool disc = cls == devices::DEVCLASS_RECORDER ||
                                        cls == devices::DEVCLASS_CDROM ||
                                        cls == devices::DEVCLASS_DVDROM;
                      u.Enable(devicesInitialised_ && devices_->IsSelectedLocked() && disc);
                    }));
  OnCommand(ID_CONTEXT_HELP, &CMainFrame::OnContextHelp);
}

}  // namespace app
