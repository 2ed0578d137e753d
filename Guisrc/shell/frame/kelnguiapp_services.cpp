// The application object's shared state and the small services it offers
// every window: type names, the project-name check, the engine's working
// folder, the device objects and the engine shut-down.
#include <app/settings/devicesettings.h>
#include <kelnaw32/kelnaw32.h>

#include <QCoreApplication>

#include <app/common/apptexts.h>
#include <app/common/typenames.h>
#include <shell/frame/kelnguiapp.h>

namespace shell {

int32_t CKelnGuiApp::GetProjectType() const {
  return store_.record().ProjectType;
}

void CKelnGuiApp::SetProjectType(int32_t type) {
  store_.record().ProjectType = type;
}

bool CKelnGuiApp::IsLastUsedDevice(const tagKelnDeviceInfo_t* address) const {
  return lastUsedDevices_.IsLastUsed(address);
}

bool CKelnGuiApp::SetLastUsedDevice(const tagKelnDeviceInfo_t* address) {
  return lastUsedDevices_.Remember(address);
}

bool CKelnGuiApp::GetAppendMode(int32_t* mode) const {
  if (!mode)
    return false;
  *mode = store_.appendMode();
  return true;
}

bool CKelnGuiApp::SetAppendMode(const int32_t* mode) {
  if (!mode)
    return false;
  store_.appendMode() = *mode;
  return true;
}

bool CKelnGuiApp::CreateDeviceObjects() {
  if (!api_)
    return false;
  // The jukebox is driven through a recorder that is chosen later.
  jukebox_ = std::make_unique<CJukebox>(nullptr);
  tape_ = std::make_unique<CTape>(api_.get());
  tape_->mf_SetCommandMode(api_->mf_GetCommandMode());
  // Errors here are not shown: the engine keeps its own disk defaults.
  TKError_t err{};
  SCSIParams_t disk{};
  if (api_->mf_GetDiskDefaults(&disk, &err)) {
    (void)app::LoadDiskParams(store_.profile(), &disk);  // a whole record: every key is read
    (void)api_->mf_SetDiskDefaults(&disk, &err);
  }
  return true;
}

void CKelnGuiApp::ReleaseDeviceObjects() {
  tape_.reset();
  jukebox_.reset();
}

void CKelnGuiApp::EndOnSignal(int signo) {
  if (!stopSignal_)
    stopSignal_ = signo;
  (void)SetInterruptRequest(true);  // setting; an earlier request changes nothing
  SetExitCode(128 + stopSignal_);
  // Every event loop ends, the modal ones of a running command too.
  QCoreApplication::exit(128 + stopSignal_);
}

bool CKelnGuiApp::StopEngine() {
  if (api_)
    api_->mf_DeInitialize();
  return true;
}

bool CKelnGuiApp::GetProjectTypeName(std::string& name, int32_t projectType) const {
  name = app::ProjectTypeName(projectType, app::UiTextFunction());
  return true;
}

bool CKelnGuiApp::GetTrackTypeName(char* buffer, size_t size, int32_t trackType) const {
  std::string name;
  bool known = app::TrackTypeName(trackType, GetProjectType(), app::UiTextFunction(), &name);
  if (!buffer || size == 0)
    return false;
  st_strcpy(buffer, name.c_str(), size - 1);
  return known;
}

void CKelnGuiApp::ShowMessage(const std::string& text) {
  callbacks_.MessageDialog(text.c_str(), 3, 2, nullptr);
}

bool CKelnGuiApp::CheckProjectName(const std::string& name) {
  char refused = app::RefusedProjectNameChar(name);
  if (!refused)
    return true;
  ShowMessage(app::ProjectNameMessage(refused));
  return false;
}

bool CKelnGuiApp::GetWorkingDirectory(std::string& folder) const {
  if (!api_)
    return false;
  char buffer[KELN_PATH_SIZE];
  TKError_t err{};
  if (!api_->mf_GetCurrentWorkingDirectory(buffer, sizeof buffer, &err))
    return false;
  folder = buffer;
  return true;
}

bool CKelnGuiApp::GetWorkingDirectoryBuf(char* buffer, size_t size) const {
  if (!buffer || size == 0)
    return false;
  TKError_t err{};
  if (api_ && api_->mf_GetCurrentWorkingDirectory(buffer, size, &err))
    return true;
  buffer[0] = '\0';
  return false;
}

bool CKelnGuiApp::SetWorkingDirectory(const char* path) {
  TKError_t err{};
  return api_ && api_->mf_SetCurrentWorkingDirectory(path, &err) != 0;
}

}  // namespace shell
