// The Preferences command: the preferences sheet over the application's
// settings record, its settings file and the engine.
#include <app/common/apptexts.h>
#include <project/preferences/preferencesids.h>
#include <project/preferences/preferencessheet.h>
#include <shell/devicecommands/createbootimgdlg.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>

namespace shell {

namespace {

class AppPreferencesHost : public project::PreferencesHost {
 public:
  explicit AppPreferencesHost(CKelnGuiApp& app) : app_(app) {}

  CKELNApi* Api() override { return app_.GetApi(); }
  app::SGuiSettings& Settings() override { return app_.Settings(); }
  keln::win::ProfileFile& Profile() override { return app_.Store().profile(); }
  int32_t AppendMode() const override {
    int32_t mode = 0;
    (void)app_.GetAppendMode(&mode);  // never null: always true
    return mode;
  }
  void SetAppendMode(int32_t mode) override {
    (void)app_.SetAppendMode(&mode);  // never null: always true
  }
  bool IsProjectOpen() const override { return app_.IsProjectOpen(); }
  std::string CreateBootImage() override {
    CCreateBootImgDlg dlg(app_.GetApi());
    char folder[1025] = {};
    if (app_.GetWorkingDirectoryBuf(folder, sizeof folder))
      dlg.SetBootImageFolder(folder);
    dlg.DoModal();
    return dlg.GetBootImagePath();
  }
  void SettingsFileNotWritten() override { app_.TellSettingsNotSaved(true); }

 private:
  CKelnGuiApp& app_;
};

}  // namespace

void CMainFrame::OnPreferences() {
  CKelnGuiApp* app = GetKelnApp();
  if (!app)
    return;
  AppPreferencesHost host(*app);
  {
    project::CPreferencesSheet sheet(host, app::UiText(project::IDS_PREFERENCES), this);
    (void)sheet.Run();  // the sheet tells each failure itself
  }
  ResetStatusTargets();
}

}  // namespace shell
