// The main frame's first activation: the device initialisation under a busy
// window, then the command line, then the device timer.
#include <kelnaw32/wholefile.h>
#include <kelnui/services.h>
#include <kelnui/unattended.h>

#include <QGuiApplication>
#include <QMainWindow>

#include <cstdio>
#include <cstdlib>

#include <app/callbacks/enginecallbacks.h>
#include <app/common/apptexts.h>
#include <app/progress/operationscope.h>
#include <app/startup/commandline.h>
#include <shell/frame/batchcommands.h>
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

// A batch file opened from the desktop is engine commands from wherever the
// file came from: it runs only once the user has seen its name and first
// lines and said Yes (No is the default). Without a display nobody can, so
// it does not run, and standard error says so.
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
  // The name goes into the first "%s" and the lines into the second,
  // so a name holding "%s" fills nothing.
  std::string question = app::UiText(IDS_DESKTOP_BATCH_QUESTION);
  const size_t name = question.find("%s");
  const size_t lines = name == std::string::npos ? name : question.find("%s", name + 2);
  if (lines != std::string::npos)
    question.replace(lines, 2, BatchExcerpt(text));
  if (name != std::string::npos)
    question.replace(name, 2, path);
  return ui::AfxMessageBox(question, ui::MB_YESNO | ui::MB_ICONWARNING | ui::MB_DEFBUTTON2,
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
