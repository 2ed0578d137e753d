#include <shell/frame/kelnguiapp.h>

#include <app/common/product.h>
#include <app/common/textformat.h>
#include <app/settings/gensettings.h>
#include <app/startup/defaultfolders.h>
#include <app/startup/instancecheck.h>
#include <app/startup/placement.h>
#include <app/startup/settingslocation.h>
#include <kelnui/doctemplate.h>
#include <kelnui/services.h>
#include <kelnui/unattended.h>
#include <project/model/kelndoc.h>
#include <project/views/datachildframe.h>
#include <project/views/viewimagefilelist.h>
#include <resource/commands.h>
#include <win/knownfolders.h>

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdio>
#include <optional>
#include <vector>

#include <app/common/apptexts.h>
#include <project/ui/windoweddocumentui.h>
#include <shell/frame/appdocumenthost.h>
#include <shell/frame/frameids.h>
#include <shell/frame/mainframe.h>
#include <shell/frame/starupdlg.h>
#include <shell/frame/terminationsignals.h>
#include <shell/frame/welcomedlg.h>

namespace shell {

namespace {

void showWarning(const std::string& text, const std::string& caption = {}) {
  ui::AfxMessageBox(text, ui::MB_OK | ui::MB_ICONWARNING, caption);
}

// The class layer's own start-failure messages (engine version, engine
// start) open a message box with no owner.
void showToolkitMessage(const char* title, const char* text) {
  ui::AfxMessageBox(text ? text : "", ui::MB_OK | ui::MB_ICONERROR, title ? title : "");
}

}  // namespace

void CKelnGuiApp::TellSettingsNotSaved(bool windowShown) {
  const std::string why = store_.TakeWriteFailure();
  if (why.empty())
    return;
  const std::string text = app::FormatText(app::UiText(IDS_SETTINGS_NOT_SAVED), {why});
  const QString platform = QGuiApplication::platformName();
  const bool display =
      platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
  if (windowShown && display)
    showWarning(text);
  else
    std::fprintf(stderr, "%s\n", text.c_str());
}

CKelnGuiApp* GetKelnApp() {
  return dynamic_cast<CKelnGuiApp*>(ui::AfxGetApp());
}

CKelnGuiApp::CKelnGuiApp(StartupServices services) : services_(std::move(services)) {
  if (services_.launchFolder.empty()) {
    std::error_code ec;
    services_.launchFolder = std::filesystem::current_path(ec);
  }
  if (services_.instanceName.empty())
    services_.instanceName = app::kInstanceName;
  BuildProjectCommandMap();
}

CKelnGuiApp::~CKelnGuiApp() {
  instanceNotifier_.reset();
  welcome_.reset();
  // Frames and documents go before the session and the texts they use.
  CloseAllDocuments();
  mainFrame_.reset();
  ReleaseDeviceObjects();
  api_.reset();
}

bool CKelnGuiApp::InitApplication() {
  return true;
}

app::StartClaim CKelnGuiApp::ClaimInstance(const app::CommandLineSwitches& commandLine) {
  if (!services_.eventLog)
    systemLog_ = keln::win::makeSystemEventLog();
  keln::win::EventLog& log = services_.eventLog ? *services_.eventLog : *systemLog_;
  instance_ = std::make_unique<keln::win::SingleInstance>(
      services_.instanceName, services_.actingUid,
      app::InstanceLockFile(services_.folders.appData(true)));
  instance_->setHandOver(app::HandOverArguments(commandLine));
  // A "/B ... /X" run may have no one to press OK (a scheduled job, no
  // display): its refusal goes to standard error only. Any refusal goes
  // there, where a caller of the program looks; a box without a display
  // writes itself there.
  const bool batchThenExit = commandLine.batch && commandLine.exitAfter;
  const app::StartClaim claim = app::ClaimSingleInstance(
      *instance_, log, [batchThenExit](const std::string& caption, const std::string& text) {
        if (!batchThenExit)
          showWarning(text, caption);
        if (batchThenExit || !ui::AnsweringUnattended())
          std::fprintf(stderr, "%s\n", text.c_str());
      });
  if (claim != app::StartClaim::First)
    return claim;
  instance_->setRaiseHandler([this] { RaiseMainWindow(); });
  instance_->setHandOverHandler(
      [this](const std::vector<std::string>& arguments) { return TakeHandOver(arguments); });
  instanceNotifier_ =
      std::make_unique<QSocketNotifier>(instance_->listenFd(), QSocketNotifier::Read);
  QObject::connect(instanceNotifier_.get(), &QSocketNotifier::activated, instanceNotifier_.get(),
                   [this] { instance_->serviceRequests(0); });
  return claim;
}

std::string CKelnGuiApp::TakeHandOver(const std::vector<std::string>& arguments) {
  app::CommandLineSwitches taken;
  std::string refusal =
      app::HandOverRefusal(arguments, ui::AnsweringUnattended(), endsAfterBatch_, &taken);
  if (!refusal.empty())
    return refusal;
  handedOver_.push_back({taken.path, taken.automatic});
  if (mainFrame_)
    mainFrame_->HandOverArrived(taken.path);
  return {};
}

std::optional<CKelnGuiApp::HandedOverBatch> CKelnGuiApp::TakeHandedOverBatch() {
  if (handedOver_.empty())
    return std::nullopt;
  HandedOverBatch next = std::move(handedOver_.front());
  handedOver_.pop_front();
  return next;
}

void CKelnGuiApp::RaiseMainWindow() {
  QWidget* w = mainFrame_ ? mainFrame_->GetSafeHwnd() : nullptr;
  if (!w)
    return;
  if (w->isMinimized())
    w->showNormal();
  w->raise();
  w->activateWindow();
}

namespace {

// The program's icon for every window: the desktop's icon theme holds it
// once installed; otherwise the drawn sizes beside the program folder, in a
// build tree (bin/../share) or an installed copy (lib/keln/../../share).
QIcon ProgramIcon(const std::filesystem::path& programFolder) {
  QIcon icon = QIcon::fromTheme(QStringLiteral("keln"));
  if (!icon.isNull() || programFolder.empty())
    return icon;
  for (const char* share : {"../share", "../../share"}) {
    const std::filesystem::path theme = programFolder / share / "icons/hicolor";
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
      const std::filesystem::path file =
          theme / (std::to_string(size) + "x" + std::to_string(size)) / "apps/keln.png";
      std::error_code ec;
      if (std::filesystem::is_regular_file(file, ec))
        icon.addFile(QString::fromStdString(file.string()));
    }
    if (!icon.isNull())
      break;
  }
  return icon;
}

}  // namespace

bool CKelnGuiApp::InitInstance() {
  // A command line that cannot be used ends the program before any window:
  // under "/X" a caller would otherwise wait for a window nobody closes.
  const app::CommandLineSwitches cl =
      app::ReadCommandLineSwitches(services_.args, services_.launchFolder);
  if (!cl.message.empty()) {
    std::fputs(app::CommandLineRefusal(cl).c_str(), stderr);
    SetExitCode(2);
    return false;
  }
  if (cl.help || cl.version) {
    std::fputs(app::CommandLineHelp(cl).c_str(), stdout);
    SetExitCode(0);
    return false;
  }
  // One instance per machine. A later start ends with 0 only when the
  // running window took what it was started for (a bare start is brought
  // forward; a batch from the desktop is asked about there); a caller
  // waiting for "/B ... /X" must not take a refused start for a batch that
  // ran.
  endsAfterBatch_ = cl.batch && cl.exitAfter;
  const app::StartClaim claim = ClaimInstance(cl);
  if (claim != app::StartClaim::First) {
    // A file the running window was not handed was not taken either.
    const bool taken =
        claim == app::StartClaim::Taken && (cl.path.empty() || !app::HandOverArguments(cl).empty());
    if (!taken) {
      if (const std::string text = app::NotHandedOverText(cl); !text.empty())
        std::fprintf(stderr, "%s\n", text.c_str());
      startFailed_ = true;
    }
    return false;
  }
  // From here every early return is a failed start.
  startFailed_ = true;

  // The product title names the program from here on.
  ui::SetAppName(app::kProductTitle);

  // The program folder.
  programFolder_ = services_.programFolder;
  if (programFolder_.empty())
    programFolder_ = keln::win::programFolder().value_or("");
  QGuiApplication::setWindowIcon(ProgramIcon(programFolder_));

  // Settings folder, first-start copy, settings record, default
  // folders. The program folder becomes the current folder afterwards;
  // command-line names were already bound to the launch folder.
  store_.load(programFolder_, services_.folders);
  std::error_code ec;
  std::filesystem::current_path(programFolder_, ec);

  // The language modules of the settings' language.
  if (!LoadUITextModule(store_.language()))
    return false;
  if (!LoadHelpTextModule(store_.language()))
    return false;
  if (StopBefore(StartupStep::TextsLoaded))
    return false;

  // The toolkit session.
  CKELNApi::mf_SetMessageHook(&showToolkitMessage);
  api_ = std::make_unique<CKELNApi>();

  // The command line.
  ReadCommandLineSwitches();

  // The start-up window runs the engine start-up.
  {
    CStarupDlg startup;
    startup.DoModal();
  }
  // A signal taken by the start-up window's loop ended that loop only.
  if (StopBefore(StartupStep::StartupWindowClosed))
    return false;
  if (!api_->mf_IsInitialized())
    return false;

  drives_ = std::make_unique<TableDrives>(
      [this] { return mainFrame_ ? mainFrame_->DeviceTable() : nullptr; },
      [this] { return api_.get(); }, [this] { return &Settings(); });

  // The one document template.
  auto docTemplate = std::make_unique<ui::MultiDocTemplate>(
      res::IDR_MAINFRAME, app::kProductTitle,
      [] {
        return std::make_unique<project::CKelnDoc>(AppDocumentHost(), project::ProgramDocumentUI(),
                                                   AppDocumentDialogs());
      },
      [this] { return std::make_unique<project::CDataChildFrame>(drives_.get()); },
      [] { return std::make_unique<project::CViewImageFileList>(); });
  docTemplate_ = docTemplate.get();
  AddDocTemplate(std::move(docTemplate));

  // The main frame.
  mainFrame_ = std::make_unique<CMainFrame>();
  if (!mainFrame_->LoadFrame(app::kProductTitle)) {
    mainFrame_.reset();
    return false;
  }
  SetMainFrame(mainFrame_.get());

  // Placement, then the first activation.
  PlaceMainFrame();
  mainFrame_->ActivateFrame(-1);
  startupComplete_ = true;
  // The start writes the settings file once (the record, the folders).
  TellSettingsNotSaved(true);
  if (StopBefore(StartupStep::MainWindowShown))
    return false;

  // The optional first-start dialogs.
  if (Settings().ShowFileAssociationDlg) {
    Settings().ShowFileAssociationDlg = false;
    RunFileAssociationDlg();
  }
  if (Settings().ShowWelcomeDlg)
    ShowWelcomeDialog();
  if (StopBefore(StartupStep::Done))
    return false;
  startFailed_ = false;
  return true;
}

bool CKelnGuiApp::StopBefore(StartupStep step) {
  if (services_.onStep)
    services_.onStep(step);
  // A signal that came while no event loop ran still waits to be read.
  TerminationSignals::DeliverPending();
  if (!stopSignal_)
    return false;
  startFailed_ = false;
  return true;
}

void CKelnGuiApp::ShowWelcomeDialog() {
  WelcomeActions actions;
  // The document and the wizard tell each failure themselves.
  actions.newProject = [this] { (void)NewProject(GetProjectType()); };
  actions.openProject = [this] { (void)OpenProjectOrImage(false); };
  actions.appendDisc = [this] { (void)AppendToDisc(0, 0, nullptr); };
  actions.copyDisc = [this] {
    if (mainFrame_)
      (void)mainFrame_->Router().Dispatch(res::ID_RECORDER_COPY_DISC);  // a refusal says why
  };
  welcome_ = std::make_unique<CWelcomeDlg>(std::move(actions), &Settings().ShowWelcomeDlg,
                                           mainFrame_.get());
  (void)welcome_->Create();  // a dialog just made, of a registered template
}

void CKelnGuiApp::PlaceMainFrame() {
  QWidget* w = mainFrame_->GetSafeHwnd();
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  app::MainWindowPlacement p = PlaceMainWindow(
      &Settings(), {area.x(), area.y(), area.width(), area.height()}, w->width(), w->height());
  // The place and size the user last left the window in come back, on a
  // screen there is now.
  std::vector<app::WindowRect> screens = {{area.x(), area.y(), area.width(), area.height()}};
  for (QScreen* other : QGuiApplication::screens()) {
    const QRect r = other->availableGeometry();
    if (other != screen)
      screens.push_back({r.x(), r.y(), r.width(), r.height()});
  }
  std::optional<app::WindowRect> saved;
  if (std::optional<app::WindowRect> place = mainFrame_->SavedWindowPlace())
    saved = app::RestoredWindowRect(*place, screens);
  if (p.maximized) {
    // Un-maximised later, it goes back to where the user left it.
    if (saved) {
      w->resize(saved->width, saved->height);
      w->move(saved->x, saved->y);
    }
    // Shown, not activated: the first activation is step 16's.
    w->showMaximized();
    return;
  }
  if (saved)
    p.rect = *saved;
  w->resize(p.rect.width, p.rect.height);
  w->move(p.rect.x, p.rect.y);
}

int CKelnGuiApp::ExitInstance() {
  instanceNotifier_.reset();
  if (instance_)
    instance_->release();
  // The main frame goes first; its destructor shuts the engine down. A
  // signal's end keeps the layout as Exit keeps it.
  if (stopSignal_ && mainFrame_)
    mainFrame_->SaveLayout();
  welcome_.reset();
  CloseAllDocuments();
  mainFrame_.reset();
  if (startupComplete_ && !store_.save())
    TellSettingsNotSaved(false);
  ReleaseDeviceObjects();
  api_.reset();
  app::RegisterUiTexts(nullptr);
  app::RegisterHelpTexts(nullptr);
  uiModule_.unload();
  helpModule_.unload();
  // A start that failed ends with a failure code; the user was told why.
  if (startFailed_)
    SetExitCode(1);
  return ui::WinApp::ExitInstance();
}

bool CKelnGuiApp::LoadUITextModule(int32_t code) {
  std::string message;
  if (!app::LoadUITextModule(programFolder_, code, &uiModule_, &message)) {
    showWarning(message);
    return false;
  }
  app::RegisterUiTexts(&uiModule_.table());
  return true;
}

bool CKelnGuiApp::LoadHelpTextModule(int32_t code) {
  std::string message;
  if (!app::LoadHelpTextModule(programFolder_, code, uiModule_.table(), &helpModule_, &message)) {
    showWarning(message);
    return false;
  }
  app::RegisterHelpTexts(&helpModule_.table());
  return true;
}

void CKelnGuiApp::ReadCommandLineSwitches() {
  commandLine_ = app::ReadCommandLineSwitches(services_.args, services_.launchFolder);
}

void CKelnGuiApp::CreateDefaultFolders(bool projects, bool temporary, bool audio) {
  app::CreateDefaultFolders(&Settings(), {projects, temporary, audio}, services_.folders);
}

int CKelnGuiApp::StartEngine() {
  if (!api_)
    return 0;
  userFunc_ = app::EngineCallbacks::UserFunc();
  if (!api_->mf_LoadLib()) {
    ShowMessage(app::FormatText(app::UiText(IDS_ENGINE_LOAD_FAILED), {app::kProductTitle}));
    return 0;
  }
  TKError_t err{};
  if (api_->mf_Initialize(&userFunc_, static_cast<ELanguageType>(store_.language()), &err)) {
    api_->mf_SetCommandMode(static_cast<uint16_t>(app::LoadCommandMode(store_.profile())));
    // A folder the engine refuses (gone since the settings were written)
    // leaves it in its own: every project sets the folder it is made or
    // opened in, and a refusal there is shown.
    (void)api_->mf_SetCurrentWorkingDirectory(Settings().WorkingDirectory, &err);
    // The generator's defaults are a starting point: the wizard hands each
    // project its parameters and reports a refusal of them.
    GenParams_t gen{};
    if (api_->mf_GetGenDefaults(&gen, &err)) {
      (void)app::LoadGenParams(store_.profile(), &gen);  // a whole record: every key is read
      (void)api_->mf_SetGenDefaults(&gen, &err);
    }
    (void)api_->mf_InitGen(&err);
  }
  return 1;
}

}  // namespace shell
