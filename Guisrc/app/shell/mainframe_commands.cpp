// The main frame's own commands and their update rules.
#include <kelnapi/kelnapi.h>

#include <QToolBar>

#include <app/shell/kelnguiapp.h>
#include <app/shell/mainframe.h>

namespace app {

void CMainFrame::BuildCommandMap() {
  OnCommand(res::ID_FILE_GENERATE_LOG, &CMainFrame::OnGenerateLog);
  OnUpdateCommandUI(
      res::ID_FILE_GENERATE_LOG, std::function<void(ui::CmdUI&)>([](ui::CmdUI& u) {
        // The app or its API may be missing, or not yet initialised; in any of those cases the
        // item shows unchecked.
        CKelnGuiApp* app = GetKelnApp();
        CKELNApi* api = app ? app->GetApi() : nullptr;
        u.SetCheck(api && api->mf_IsInitialized() && api->mf_IsLoggingActive() ? 1 : 0);
      }));
  OnCommand(res::ID_FILE_RUN_BATCH, &CMainFrame::OnRunBatch);
  OnUpdateCommandUI(res::ID_FILE_RUN_BATCH, std::function<void(ui::CmdUI&)>([this](ui::CmdUI& u) {
                      // Running a batch is allowed only while every device is idle.
                      u.Enable(devices_->AreAllDevicesIdle());
                    }));
  OnCommand(res::ID_VIEW_SHOW_LOG, &CMainFrame::OnShowLog);
  OnUpdateCommandUI(res::ID_VIEW_SHOW_LOG, std::function<void(ui::CmdUI&)>([this](ui::CmdUI& u) {
                      u.SetCheck(logBar_.IsVisible() ? 1 : 0);
                    }));
  OnCommand(res::ID_VIEW_SHOW_PROJECTBAR, std::function<void()>([this] {
              // Without a project bar the command does nothing.
              if (!projectBar_)
                return;
              const bool show = !projectBar_->isVisible();
              projectBar_->setVisible(show);
              // The new visibility is recorded in the app's settings only when the app object
              // exists.
              if (CKelnGuiApp* app = GetKelnApp())
                app->Settings().ShowProjectBar = show;
            }));
  OnUpdateCommandUI(res::ID_VIEW_SHOW_PROJECTBAR,
                    std::function<void(ui::CmdUI&)>([this](ui::CmdUI& u) {
                      u.SetCheck(projectBar_ && projectBar_->isVisible() ? 1 : 0);
                    }));
  OnCommand(res::ID_LOG_WINDOW_SETTINGS, &CMainFrame::OnLogWindowSettings);
  OnCommand(res::ID_CANCEL_ACTION,
            std::function<void()>([this] { devices_->CancelSelectedAction(); }));
  OnUpdateCommandUI(res::ID_CANCEL_ACTION, std::function<void(ui::CmdUI&)>([this](ui::CmdUI& u) {
                      // Cancel is enabled only once the devices are initialised, the selected
                      // device is locked, and it is a recorder, CD-ROM or DVD-ROM drive.
                      const uint8_t cls = devices_->GetSelectedDeviceClass();
                      const bool disc = cls == devices::DEVCLASS_RECORDER ||
                                        cls == devices::DEVCLASS_CDROM ||
                                        cls == devices::DEVCLASS_DVDROM;
                      u.Enable(devicesInitialised_ && devices_->IsSelectedLocked() && disc);
                    }));
  OnCommand(ui::ID_CONTEXT_HELP, &CMainFrame::OnContextHelp);
  // Exit closes the frame under the closing rules: refused while busy.
  OnCommand(res::ID_APP_EXIT, &CMainFrame::OnClose);
  // The info and device commands are added to the same map after the frame's own.
  BuildInfoCommandMap();
  BuildDeviceCommandMap();
}

}  // namespace app
