// What the main frame offers the commands of the devices, the tapes and the
// DDP sets: the application's session and project state, a disc read under
// the wait cursor and the selected tape unit.
#include <devices/devicemanager.h>
#include <kelnapi/recorder.h>

#include <app/progress/waitcursor.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>

namespace shell {

CKELNApi* CMainFrame::GetApi() const {
  CKelnGuiApp* app = GetKelnApp();
  return app ? app->GetApi() : nullptr;
}

int32_t CMainFrame::GetProjectType() const {
  CKelnGuiApp* app = GetKelnApp();
  return app ? app->GetProjectType() : 0;
}

void CMainFrame::SetProjectType(int32_t type) {
  if (CKelnGuiApp* app = GetKelnApp())
    app->SetProjectType(type);
}

bool CMainFrame::IsProjectOpen() const {
  CKelnGuiApp* app = GetKelnApp();
  return app && app->IsProjectOpen();
}

bool CMainFrame::IsDVDMedia() const {
  CKelnGuiApp* app = GetKelnApp();
  return app && app->IsDVDMedia();
}

std::string CMainFrame::GetExtImagePath() const {
  CKelnGuiApp* app = GetKelnApp();
  return app ? app->GetExtImagePath() : std::string();
}

int32_t CMainFrame::GetExtImageType() const {
  CKelnGuiApp* app = GetKelnApp();
  return app ? app->GetExtImageType() : 0;
}

int CMainFrame::GetDiscInfo(CRecorder* recorder, TKDiscInfoEx_t* info, uint32_t flags,
                            TKError_t* err) {
  if (!recorder)
    return 0;
  app::WaitCursor wait;
  return recorder->mf_DiscInfo(info, err, flags, KELN_MODE_OWN);
}

CTape* CMainFrame::LockCurrentTape() {
  return devices_ ? devices_->LockSelectedTape() : nullptr;
}

}  // namespace shell
