// The main frame's first activation: the device initialisation under a busy
// window, then the command line, then the device timer.
#include <kelnui/services.h>
#include <kelnui/unattended.h>

#include <QGuiApplication>
#include <QMainWindow>

#include <cstdio>
#include <cstdlib>

#include <app/callbacks/enginecallbacks.h>
#include <app/common/apptexts.h>
#include <app/progress/operationscope.h>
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
      app->CreateDeviceObjects();  // result not used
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
      OpenFromCommandLine(cl.image);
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
  // Without a display nobody sees the log window: what the batch's words
  // answer (DIR, VOLINFO) goes to standard output as well.
  const QString platform = QGuiApplication::platformName();
  const bool headless =
      platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
  app::EngineCallbacks* callbacks = app::EngineCallbacks::Current();
  if (headless && cl.exitAfter && callbacks)
    callbacks->SetLogEcho(stdout);
  const int result = RunBatchFile(cl.path, cl.automatic);
  if (callbacks)
    callbacks->SetLogEcho(nullptr);
  if (cl.exitAfter) {
    // The caller of "/B /X" learns from the exit code whether the batch
    // worked; a box nobody could answer (no display) counts as a failure.
    // The engine is stopped first so its files are complete; the settings
    // are not saved.
    app->StopEngine();
    processExit()(result && ui::UnattendedAnswers() == 0 ? 0 : 1);
  }
  return result;
}

}  // namespace shell
