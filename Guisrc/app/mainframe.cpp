#include "mainframe.h"

#include <kelnui/barstate.h>

#include <QSize>

#include "kelnguiapp.h"

namespace app {

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() {
  if (CKelnGuiApp* app = GetKelnApp())
    app->StopEngine();
}

bool CMainFrame::CreateBar(ui::SizingControlBar& bar, const char* name, int id, unsigned sides,
                           int dockBarId) {
  if (!bar.Create(name, this, QSize(200, 100), id))
    return false;
  bar.EnableDocking(sides);
  DockControlBar(&bar, dockBarId);
  return true;
}

int CMainFrame::OnCreate() {
  EnableDocking(ui::CBRS_ALIGN_ANY);
  if (!CreateBar(jukeboxBar_, "Jukebox", ID_JUKEBOX_BAR, ui::CBRS_ALIGN_ANY,
                 ui::AFX_IDW_DOCKBAR_LEFT) ||
      !CreateBar(deviceBar_, "Device", ID_DEVICE_BAR, ui::CBRS_ALIGN_BOTTOM,
                 ui::AFX_IDW_DOCKBAR_BOTTOM) ||
      !CreateBar(logBar_, "Log", ID_LOG_BAR, ui::CBRS_ALIGN_BOTTOM, ui::AFX_IDW_DOCKBAR_BOTTOM))
    return -1;
  CKelnGuiApp* app = GetKelnApp();
  ShowControlBar(&logBar_, app && app->Settings().ShowLogWindow);
  ShowControlBar(&deviceBar_, true);
  // Shown by the device scan when it finds a jukebox.
  ShowControlBar(&jukeboxBar_, false);
  if (app && app->Store().persistent())
    restoredBarState_ =
        ui::LoadBarState(*this, app->Store().profile(), app->SettingsPath().string());
  return 0;
}

void CMainFrame::ActivateFrame(int nCmdShow) {
  ui::MDIFrameWnd::ActivateFrame(nCmdShow);
  if (activated_)
    return;
  activated_ = true;
  // SEAM (main frame build-out): log targets, device initialisation under
  // the busy window, the default project button, the command line's batch
  // or open, then the 300 ms device timer. Until then the command line's
  // path is forgotten here, as it is after its action.
  if (CKelnGuiApp* app = GetKelnApp())
    app->ForgetCommandLinePath();
}

void CMainFrame::OnClose() {
  CKelnGuiApp* app = GetKelnApp();
  if (app && app->Store().persistent())
    ui::SaveBarState(*this, app->Store().profile(), app->SettingsPath().string());
  ui::MDIFrameWnd::OnClose();
}

}  // namespace app
