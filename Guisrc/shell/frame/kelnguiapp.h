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
#include <app/callbacks/enginecallbacks.h>
#include <app/common/folderhelpers.h>
#include <app/common/lastuseddevices.h>
#include <app/common/namerules.h>
#include <app/startup/appsettings.h>
#include <app/startup/commandline.h>
#include <app/startup/languagemodule.h>
#include <app/startup/systemfolders.h>
#include <kelnapi/jukebox.h>
#include <kelnapi/kelnapi.h>
#include <kelnapi/tape.h>
#include <kelnui/winapp.h>
#include <langmod/textfunc.h>
#include <project/model/documentdialogs.h>
#include <shell/frame/tabledrives.h>
#include <win/eventlog.h>
#include <win/singleinstance.h>

#include <QObject>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSocketNotifier;

namespace ui {
class MDIChildWnd;
class MultiDocTemplate;
}  // namespace ui

namespace project {
class CKelnDoc;
class CPrintFrame;
}  // namespace project

namespace shell {

class CMainFrame;
class CWelcomeDlg;

// The points between the steps of start-up where a stop request (a
// termination signal) is looked for: the settings and language modules are
// loaded (the start-up window is next); the start-up window has closed; the
// main window is shown (the first-start dialogs are next); start-up is done
// (the event loop is next).
enum class StartupStep { TextsLoaded, StartupWindowClosed, MainWindowShown, Done };

struct StartupServices {
  app::SystemFolders folders = app::SystemFolders::real();
  // Empty: the folder of the running executable.
  std::filesystem::path programFolder;
  // The folder the program was started from: command-line names are taken
  // from it. Empty: the current folder when the object is made.
  std::filesystem::path launchFolder;
  std::vector<std::string> args;            // after the program name
  std::string instanceName;                 // empty: the program's own
  std::optional<uid_t> actingUid;           // another user, for tests
  keln::win::EventLog* eventLog = nullptr;  // null: the system log
  // Called as start-up reaches each step, before it looks for a stop
  // request there: tests pause start-up at a known step this way.
  std::function<void(StartupStep)> onStep;
};

class CKelnGuiApp : public ui::WinApp {
 public:
  explicit CKelnGuiApp(StartupServices services = {});
  ~CKelnGuiApp() override;

  [[nodiscard]] bool InitApplication() override;
  [[nodiscard]] bool InitInstance() override;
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
  // The first-start question about file associations.
  void RunFileAssociationDlg();
  // The Updates command: the product-information dialog.
  void OnUpdates();

  // ---- Project commands. Each opener makes a new document through the
  // template and shows it in a maximised project window when the document
  // opened a project; otherwise the document is closed again at once.
  void OnNewProject();
  void OnOpenProject();
  void OnOpenImage();
  void OnAppendSession();
  void OnCloseProject();
  // Deletes the chosen projects (".vol" files) with their track-information
  // files under a busy window whose Cancel stops before the next project;
  // the files that stay are listed.
  void OnDeleteProject();
  void OnAppendFPW();
  // F1 and Help > Manual: the user guide in the desktop's viewer.
  void OnManual();
  void OnContextSensitiveHelp();
  // A new project of a type through the wizard; a volume that this attempt
  // made and that did not open is deleted again.
  bool NewProject(int32_t projectType);
  // The command line's volume or image when it names one, else the
  // document asks for the file.
  bool OpenProjectOrImage(bool image);
  // Opens the project saved as `volumePath` (folder and name, no extension)
  // as File > Open opens a chosen one; true at once while a project is open.
  [[nodiscard]] bool ReopenProject(const std::string& volumePath);
  bool OpenPhysicalImage();
  // Append to the disc in `recorder` (null: the selected recorder). The
  // session and track a Disc Information dialog chose come along; the
  // append dialog still asks for the target, over the disc read afresh.
  bool AppendToDisc(int session, int track, CRecorder* recorder);
  // Closes the open project after the layer-break reminder.
  void CloseCurrentProject();
  // Wraps an image the user chooses in a volume for Copy Disc Image; the
  // volume stays on disk for the caller. False at once while a project is open.
  bool PrepareImageCopy(std::string& volumePath, std::string& imagePath, std::string& description);
  void SetProjectWindowTitle(ui::MDIChildWnd* frame, project::CKelnDoc* doc);
  // Opens the booklet and inlay print window of the project `name` in
  // `folder` above the main window, with the track text and second text it
  // starts with, and keeps it; no command of the program calls it.
  void OpenPrintWindow(const std::string& folder, const std::string& name,
                       const std::string& trackText, const std::string& secondText);
  // The print window's frame; null once its window closed.
  project::CPrintFrame* PrintFrame() const { return printWindow_ ? printFrame_ : nullptr; }
  // Dialogs that every new project document uses in place of its own, so a
  // test answers the wizard and its neighbours; nothing puts them back.
  void SetDocumentDialogs(std::optional<project::DocumentDialogs> dialogs) {
    documentDialogs_ = std::move(dialogs);
  }
  // "DOCS/<product name> - User Guide.pdf" in the program folder.
  std::filesystem::path UserGuidePath() const;

  app::SGuiSettings& Settings() { return store_.record(); }
  app::AppSettings& Store() { return store_; }
  const STextFunc& UiTexts() const { return uiModule_.table(); }
  const STextFunc& HelpTexts() const { return helpModule_.table(); }
  const app::CommandLineSwitches& CommandLine() const { return commandLine_; }
  void ForgetCommandLinePath() { commandLine_.path.clear(); }
  const std::filesystem::path& ProgramFolder() const { return programFolder_; }
  const std::filesystem::path& SettingsFolder() const { return store_.location().folder; }
  const std::filesystem::path& SettingsPath() const { return store_.location().file; }
  ui::MultiDocTemplate* DocTemplate() const { return docTemplate_; }
  CMainFrame* MainFrame() const { return mainFrame_.get(); }
  // The start window, made after the main window when ShowWelcomeDlg is on.
  CWelcomeDlg* WelcomeDialog() const { return welcome_.get(); }
  void ShowWelcomeDialog();
  bool StartupComplete() const { return startupComplete_; }
  // Tells the user, once a session, that the settings file could not be
  // written, naming it and why: in a box while `windowShown` on a display,
  // else on standard error (the program's end, a session's end, no display).
  void TellSettingsNotSaved(bool windowShown);

  // ---- Shared state: plain reads and writes on the GUI thread, except
  // the interrupt flag (see there).
  CKELNApi* GetApi() const { return api_.get(); }
  // Project type of the open or next project; kept in the settings record,
  // so it lasts from one run to the next.
  int32_t GetProjectType() const;
  void SetProjectType(int32_t type);
  bool IsProjectOpen() const { return projectOpen_; }
  void SetProjectOpen(bool open) { projectOpen_ = open; }
  // Set while a DDP command holds its DDP writer open.
  bool IsDDPWriterOpen() const { return ddpWriterOpen_; }
  void SetDDPWriterOpen(bool open) { ddpWriterOpen_ = open; }
  // 1 CD, 2 DVD, 3 HD DVD, 4 Blu-ray.
  int32_t GetMediaClass() const { return mediaClass_; }
  void SetMediaClass(int32_t mediaClass) { mediaClass_ = mediaClass; }
  bool IsCDMedia() const { return mediaClass_ == 1; }
  bool IsDVDMedia() const { return mediaClass_ == 2; }
  bool IsHDDVDMedia() const { return mediaClass_ == 3; }
  bool IsBDMedia() const { return mediaClass_ == 4; }
  // The external image that writes of project type 100 hand to the engine,
  // with its image type (-1: the image cannot be wrapped).
  const std::string& GetExtImagePath() const { return extImagePath_; }
  void SetExtImagePath(std::string path) { extImagePath_ = std::move(path); }
  int32_t GetExtImageType() const { return extImageType_; }
  void SetExtImageType(int32_t type) { extImageType_ = type; }
  void SetProjectMinutes(int32_t minutes) { projectMinutes_ = minutes; }
  int32_t GetProjectMinutes() const { return projectMinutes_; }
  // 15: no device chosen.
  int32_t GetSelectedDeviceKind() const { return selectedDeviceKind_; }
  void SetSelectedDeviceKind(int32_t kind) { selectedDeviceKind_ = kind; }
  bool IsLastUsedDevice(const tagKelnDeviceInfo_t* address) const;
  bool SetLastUsedDevice(const tagKelnDeviceInfo_t* address);
  // The user asked to cancel the running engine operation: the flag of the
  // engine callbacks service. Read from any thread (the engine's interrupt
  // callback, worker loops); set by Cancel, cleared by the code that starts
  // an operation.
  bool IsInterruptRequested() const { return callbacks_.IsInterruptRequested(); }
  // Sets or clears the flag and answers its previous value.
  bool SetInterruptRequest(bool on) { return callbacks_.SetInterruptRequest(on); }
  // The engine callbacks of the process: the status targets, the log lines
  // and the interrupt flag.
  app::EngineCallbacks& Callbacks() { return callbacks_; }
  // Generator/AppendMode, loaded at start-up and saved at exit. False only
  // for a null pointer.
  bool GetAppendMode(int32_t* mode) const;
  bool SetAppendMode(const int32_t* mode);

  // ---- Services (GUI thread).
  // The jukebox and tape objects, and the disk defaults from section
  // HardDisk handed to the engine. False without a session.
  bool CreateDeviceObjects();
  CJukebox* Jukebox() const { return jukebox_.get(); }
  CTape* Tape() const { return tape_.get(); }
  // The engine shut-down, from the main frame's destructor.
  bool StopEngine();
  // SIGTERM, SIGINT or SIGHUP (TerminationSignals): asks the running engine
  // call to stop and ends the event loops; ExitInstance then stops the jobs,
  // which remove what they had not finished, and saves the layout and the
  // settings as Exit does. The exit code is 128 plus the signal's number.
  // Start-up looks for it between its steps (StartupStep): a signal that
  // comes before the event loop runs, even one a start-up window's own loop
  // took, ends the start there, and the event loop never starts.
  void EndOnSignal(int signo);
  // The signal that asked the program to end; 0 while none has.
  int StopSignal() const { return stopSignal_; }
  bool GetProjectTypeName(std::string& name, int32_t projectType) const;
  // The name of a track type in the current project, cut to fit `size`
  // bytes; false and an empty text for a type without a name.
  bool GetTrackTypeName(char* buffer, size_t size, int32_t trackType) const;
  // True for a name a project may have; otherwise the user is told which
  // character is refused.
  bool CheckProjectName(const std::string& name);
  // The engine's working folder. False, and `folder` untouched, when the
  // engine does not answer.
  bool GetWorkingDirectory(std::string& folder) const;
  // The same into a buffer of `size` bytes; false, and an empty text, when
  // the engine does not answer or the folder does not fit.
  bool GetWorkingDirectoryBuf(char* buffer, size_t size) const;
  // The engine's answer; the caller says what a refusal means.
  [[nodiscard]] bool SetWorkingDirectory(const char* path);
  // The folder and file-name helpers (folderhelpers.h, namerules.h).
  static bool PathExists(const std::filesystem::path& path) { return app::PathExists(path); }
  static bool IsFolderWritable(const std::filesystem::path& folder) {
    return app::IsFolderWritable(folder);
  }
  static void MakeValidFileName(std::string& name) { app::MakeValidFileName(name); }
  static bool CreateSubFolder(const std::filesystem::path& base, const std::string& name,
                              bool* created, bool* writable) {
    return app::CreateSubFolder(base, name, created, writable);
  }
  // The Windows NT 4 rules of the settings pages never apply here.
  bool IsWindowsNT4() const { return false; }

 private:
  // `batchThenExit`: a "/B ... /X" start, whose refusal is written to
  // standard error instead of shown in a box.
  bool ClaimInstance(bool batchThenExit);
  // True when a stop request came before `step`: start-up ends there, as
  // an orderly end, not as a failed start.
  bool StopBefore(StartupStep step);
  void RaiseMainWindow();
  void PlaceMainFrame();
  // The tape object points to the session: it goes first.
  void ReleaseDeviceObjects();
  // A message through the engine's message-dialog callback, as the
  // engine's own messages are shown.
  void ShowMessage(const std::string& text);
  void BuildProjectCommandMap();
  project::CKelnDoc* CreateProjectDocument();
  bool ShowProject(project::CKelnDoc* doc);
  void GiveUpProject(project::CKelnDoc* doc);
  bool OpenProjectOfType(int32_t projectType);
  bool OpenProjectOfType(int32_t projectType, const std::string& path);

  StartupServices services_;
  // Made first and destroyed last: the engine calls it until it has stopped.
  app::EngineCallbacks callbacks_;
  std::filesystem::path programFolder_;
  std::unique_ptr<keln::win::SingleInstance> instance_;
  std::unique_ptr<keln::win::EventLog> systemLog_;
  std::unique_ptr<QSocketNotifier> instanceNotifier_;
  app::AppSettings store_;
  app::LanguageModule uiModule_;
  app::LanguageModule helpModule_;
  std::unique_ptr<CKELNApi> api_;
  SUserFunc userFunc_{};  // the table the running engine was given
  app::CommandLineSwitches commandLine_;
  ui::MultiDocTemplate* docTemplate_ = nullptr;
  std::unique_ptr<CMainFrame> mainFrame_;
  // The explorer panes' drives, over the main frame's device table.
  std::unique_ptr<TableDrives> drives_;
  std::unique_ptr<CWelcomeDlg> welcome_;
  std::optional<project::DocumentDialogs> documentDialogs_;
  bool startupComplete_ = false;
  bool startFailed_ = false;  // ended by an error, not by handing over to a running instance
  int stopSignal_ = 0;
  bool projectOpen_ = false;
  bool ddpWriterOpen_ = false;
  int32_t mediaClass_ = 1;
  std::string extImagePath_;
  int32_t extImageType_ = 0;
  int32_t projectMinutes_ = 0;
  int32_t selectedDeviceKind_ = 15;
  app::LastUsedDevices lastUsedDevices_;
  std::unique_ptr<CJukebox> jukebox_;
  std::unique_ptr<CTape> tape_;
  // The print window's frame while its window lives (the window owns it).
  QPointer<QObject> printWindow_;
  project::CPrintFrame* printFrame_ = nullptr;
};

// The application object, or null.
CKelnGuiApp* GetKelnApp();

}  // namespace shell
