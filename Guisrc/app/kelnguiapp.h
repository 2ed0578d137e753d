#pragma once
// CKelnGuiApp: the one application object of keln. InitInstance is the
// start-up: single instance, settings, language modules, the toolkit
// session, the command line, the start-up window with the engine start-up,
// the document template and the main frame. ExitInstance saves the
// settings only after a complete start.
//
// Everything start-up reaches outside the process comes in through
// StartupServices, so tests give their own folders, instance name, user
// and system log.
#include <app/appsettings.h>
#include <app/commandline.h>
#include <app/languagemodule.h>
#include <app/systemfolders.h>
#include <kelnapi/kelnapi.h>
#include <kelnui/winapp.h>
#include <langmod/textfunc.h>
#include <win/eventlog.h>
#include <win/singleinstance.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSocketNotifier;

namespace ui {
class MultiDocTemplate;
}

namespace app {

class CMainFrame;

struct StartupServices {
  SystemFolders folders = SystemFolders::real();
  // Empty: the folder of the running executable.
  std::filesystem::path programFolder;
  // The folder the program was started from: command-line names are taken
  // from it. Empty: the current folder when the object is made.
  std::filesystem::path launchFolder;
  std::vector<std::string> args;            // after the program name
  std::string instanceName;                 // empty: the program's own
  std::optional<uid_t> actingUid;           // another user, for tests
  keln::win::EventLog* eventLog = nullptr;  // null: the system log
};

class CKelnGuiApp : public ui::WinApp {
 public:
  explicit CKelnGuiApp(StartupServices services = {});
  ~CKelnGuiApp() override;

  bool InitApplication() override;
  bool InitInstance() override;
  int ExitInstance() override;

  // Start-up steps, each usable on its own.
  bool LoadUITextModule(int32_t code);
  bool LoadHelpTextModule(int32_t code);
  void ReadCommandLineSwitches();
  void CreateDefaultFolders(bool projects, bool temporary, bool audio);
  // The engine start-up, run by the start-up window: 1, also when the
  // engine's initialisation failed (the session then says so); 0 without a
  // session or when the engine library cannot be used.
  int StartEngine();
  // The engine shut-down, from the main frame's destructor.
  bool StopEngine();
  // SEAMS: the file-association and welcome dialogs come with their own build-out.
  void RunFileAssociationDlg();

  CKELNApi* GetApi() const { return api_.get(); }
  SGuiSettings& Settings() { return store_.record(); }
  AppSettings& Store() { return store_; }
  const STextFunc& UiTexts() const { return uiModule_.table(); }
  const STextFunc& HelpTexts() const { return helpModule_.table(); }
  const CommandLineSwitches& CommandLine() const { return commandLine_; }
  void ForgetCommandLinePath() { commandLine_.path.clear(); }
  const std::filesystem::path& ProgramFolder() const { return programFolder_; }
  const std::filesystem::path& SettingsFolder() const { return store_.location().folder; }
  const std::filesystem::path& SettingsPath() const { return store_.location().file; }
  ui::MultiDocTemplate* DocTemplate() const { return docTemplate_; }
  CMainFrame* MainFrame() const { return mainFrame_.get(); }
  bool StartupComplete() const { return startupComplete_; }
  int* InterruptFlag() { return &interruptRequested_; }

 private:
  bool ClaimInstance();
  void RaiseMainWindow();
  void PlaceMainFrame();

  StartupServices services_;
  std::filesystem::path programFolder_;
  std::unique_ptr<keln::win::SingleInstance> instance_;
  std::unique_ptr<keln::win::EventLog> systemLog_;
  QSocketNotifier* instanceNotifier_ = nullptr;
  AppSettings store_;
  LanguageModule uiModule_;
  LanguageModule helpModule_;
  std::unique_ptr<CKELNApi> api_;
  SUserFunc callbacks_{};
  CommandLineSwitches commandLine_;
  ui::MultiDocTemplate* docTemplate_ = nullptr;
  std::unique_ptr<CMainFrame> mainFrame_;
  bool startupComplete_ = false;
  bool startFailed_ = false;  // ended by an error, not by handing over to a running instance
  int interruptRequested_ = 0;
};

// The application object, or null.
CKelnGuiApp* GetKelnApp();

}  // namespace app
