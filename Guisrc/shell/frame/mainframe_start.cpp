// The main frame's first activation: the device initialisation under a busy
// window, then the command line, then the device timer. Afterwards the
// batches opened from the desktop that later starts handed over.
#include <kelnapi/kelnapi.h>
#include <kelnaw32/wholefile.h>
#include <kelnui/services.h>
#include <kelnui/unattended.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <app/callbacks/enginecallbacks.h>
#include <app/common/apptexts.h>
#include <app/common/textformat.h>
#include <app/progress/operationscope.h>
#include <app/startup/commandline.h>
#include <shell/frame/batchcommands.h>
#include <shell/frame/commandrules.h>
#include <shell/frame/frameids.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>

namespace shell {

namespace {

CMainFrame::ProcessExit& processExit() {
  static CMainFrame::ProcessExit exit = [](int code) {
    std::fflush(nullptr);
    std::_Exit(code);
  };
  return exit;
}

// The engine's reading of a batch line and its first word.
int readBatchLine(const std::string& line, std::string& word) {
  char first[64] = {};
  const int kind = CKELNApi::mf_GetCommandLineKind(line.c_str(), first, sizeof first);
  word = first;
  return kind;
}

// The question before a batch opened from the desktop runs: its name, the
// commands it runs and the words among them that change discs, tapes or
// files.
std::string desktopBatchQuestion(const std::string& path, const std::string& text) {
  const BatchPreview preview = PreviewBatch(text, readBatchLine);
  std::string commands;
  if (preview.shown.empty()) {
    commands = app::UiText(IDS_DESKTOP_BATCH_NO_COMMANDS);
  } else {
    std::string lines;
    for (const std::string& line : preview.shown)
      lines += line + "\n";
    commands = app::FormatText(app::UiText(IDS_DESKTOP_BATCH_COMMANDS), {lines});
    if (preview.more > 0)
      commands += app::FormatText(app::UiText(IDS_DESKTOP_BATCH_MORE), {preview.more});
  }
  if (!preview.changing.empty()) {
    std::string words;
    for (const std::string& word : preview.changing)
      words += (words.empty() ? "" : ", ") + word;
    commands += app::FormatText(app::UiText(IDS_DESKTOP_BATCH_CHANGES), {words});
  }
  // Each argument fills its own "%s": a name holding "%s" fills nothing.
  return app::FormatText(app::UiText(IDS_DESKTOP_BATCH_QUESTION), {path, commands});
}

// A batch file opened from the desktop is engine commands from wherever the
// file came from: it runs only once the user has seen its name and the
// commands it runs and said Yes (No is the default). Without a display
// nobody can, so it does not run, and standard error says so.
bool confirmDesktopBatch(const std::string& path, bool headless) {
  if (headless) {
    std::fputs(app::DesktopBatchRefusal(path).c_str(), stderr);
    return false;
  }
  std::string text, why;
  // A file that cannot be read runs nothing: the run refuses it with its
  // reason, as it does for a batch given on the command line.
  if (!keln::readWholeFile(path, keln::kMaxBatchBytes, text, why))
    return true;
  return ui::AfxMessageBox(desktopBatchQuestion(path, text),
                           ui::MB_YESNO | ui::MB_ICONWARNING | ui::MB_DEFBUTTON2,
                           app::UiText(IDS_DESKTOP_BATCH_CAPTION)) == ui::IDYES;
}

}  // namespace

void CMainFrame::SetProcessExit(ProcessExit exit) {
  processExit() = exit ? std::move(exit) : ProcessExit([](int code) {
    std::fflush(nullptr);
    std::_Exit(code);
  });
}

void CMainFrame::ActivateFrame(int nCmdShow) {
  if (activated_) {
    // Later activations only show the frame: the devices are scanned once.
    ui::MDIFrameWnd::ActivateFrame(nCmdShow);
    return;
  }
  activated_ = true;
  RegisterLogTargets();
  ui::MDIFrameWnd::ActivateFrame(nCmdShow);
  if (!restoredBarState_)
    SizeBottomBars();
  FillProjectTypeCombo();

  {
    app::BusyWindowScope busy("Initdevices.avi", app::UiText(IDS_INITIALIZATION),
                              app::UiText(IDS_INITIALIZING_DEVICES), false, false);
    if (CKelnGuiApp* app = GetKelnApp())
      // False only without an engine, which start-up has told already.
      (void)app->CreateDeviceObjects();
    devices_->ScanDevices(this, deviceBar_.GetDeviceList());
    devicesInitialised_ = true;
    if (!restoredBarState_)
      FitDeviceBarToRows();
    ResetStatusTargets();
  }
  SetDefaultProjectButton();

  CKelnGuiApp* app = GetKelnApp();
  if (app) {
    const app::CommandLineSwitches& cl = app->CommandLine();
    if (cl.batch && !cl.path.empty()) {
      RunCommandLineBatch();
    } else if ((cl.volume || cl.image) && !cl.path.empty()) {
      (void)OpenFromCommandLine(cl.image);  // always true; the document tells a failure
    }
    app->ForgetCommandLinePath();
  }
  // The scan and the command line changed what the buttons' rules see.
  UpdateToolBar();
  SetDeviceTimer(true);
  // Batches handed over meanwhile, and later, are asked about whenever the
  // program goes idle and could run one.
  takesHandOver_ = true;
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                   GetSafeHwnd(), [this] { PostHandedOverBatch(); });
  PostHandedOverBatch();
}

bool CMainFrame::ReadyForHandedOverBatch() const {
  if (!takesHandOver_ || askingHandOver_ || busy_ || QApplication::activeModalWidget())
    return false;
  const CommandRule* runBatch = FindCommandRule(res::ID_FILE_RUN_BATCH);
  return runBatch && runBatch->enable(CurrentState());
}

void CMainFrame::HandOverArrived(const std::string& path) {
  if (!ReadyForHandedOverBatch())
    WriteLogLine(app::FillText(app::UiText(IDS_DESKTOP_BATCH_WAITS), path));
  PostHandedOverBatch();
}

void CMainFrame::PostHandedOverBatch() {
  // Only from an idle moment that could run one: the question is a window
  // of its own, opened from the event loop, never from inside this check.
  CKelnGuiApp* app = GetKelnApp();
  if (handOverPosted_ || !app || !app->HasHandedOverBatch() || !ReadyForHandedOverBatch())
    return;
  handOverPosted_ = true;
  QTimer::singleShot(0, GetSafeHwnd(), [this] {
    handOverPosted_ = false;
    AskHandedOverBatch();
  });
}

void CMainFrame::AskHandedOverBatch() {
  CKelnGuiApp* app = GetKelnApp();
  if (!app || !ReadyForHandedOverBatch())
    return;
  const std::optional<CKelnGuiApp::HandedOverBatch> batch = app->TakeHandedOverBatch();
  if (!batch)
    return;
  askingHandOver_ = true;
  if (!confirmDesktopBatch(batch->path, false)) {
    ReportBatchFailure(app::FillText(app::UiText(IDS_DESKTOP_BATCH_NOT_RUN), batch->path));
  } else {
    askingHandOver_ = false;
    // Work may have started while the question waited.
    if (ReadyForHandedOverBatch())
      RunBatchAndRefresh(batch->path, batch->automatic);
    else
      ui::AfxMessageBox(app::FillText(app::UiText(IDS_DESKTOP_BATCH_BUSY), batch->path),
                        ui::MB_OK | ui::MB_ICONWARNING, app::UiText(IDS_DESKTOP_BATCH_CAPTION));
  }
  askingHandOver_ = false;
  // The next one, if any, at the next idle moment.
  PostHandedOverBatch();
}

int CMainFrame::RunCommandLineBatch() {
  CKelnGuiApp* app = GetKelnApp();
  if (!app || app->CommandLine().path.empty())
    return 0;
  const app::CommandLineSwitches cl = app->CommandLine();
  const QString platform = QGuiApplication::platformName();
  const bool headless =
      platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
  app::EngineCallbacks* callbacks = app::EngineCallbacks::Current();
  if (cl.fromDesktop && !confirmDesktopBatch(cl.path, headless)) {
    ReportBatchFailure(app::FillText(app::UiText(IDS_DESKTOP_BATCH_NOT_RUN), cl.path));
    // A caller of "/X" learns that nothing ran; a run without a display
    // has no window to stay open for.
    if (cl.exitAfter || headless) {
      (void)app->StopEngine();  // always true
      processExit()(1);
    }
    return 0;
  }
  // A "/B ... /X" run is a terminal's or a script's: what the batch's words
  // answer (DIR, VOLINFO, TRKINFO) goes to standard output as well as to
  // the log window, with a display or without one.
  if (cl.exitAfter && callbacks)
    callbacks->SetLogEcho(stdout);
  const int result = RunBatchFile(cl.path, cl.automatic);
  if (callbacks)
    callbacks->SetLogEcho(nullptr);
  if (cl.exitAfter) {
    // The caller of "/B /X" learns from the exit code whether the batch
    // worked; a box nobody could answer (no display) counts as a failure.
    // The engine is stopped first so its files are complete; the settings
    // are not saved.
    (void)app->StopEngine();  // always true
    processExit()(result && ui::UnattendedAnswers() == 0 ? 0 : 1);
  }
  return result;
}

}  // namespace shell
