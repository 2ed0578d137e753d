#pragma once
// The application started for real, offscreen: the English language
// modules beside a program folder of the test's own, the real engine, and
// scripted UI services. The start-up window runs the engine start-up from
// its timers, which the fixture fires.
#include <gtest/gtest.h>
#include <kelnui/testing/scriptedui.h>
#include <unistd.h>
#include <win/testing/recordingeventlog.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <app/testing/startup_fixture.h>
#include <shell/frame/frameids.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/starupdlg.h>

namespace shell::test {

inline const std::filesystem::path kBin = KELN_BIN_DIR;

inline std::string uniqueInstanceName() {
  static int counter = 0;
  return "KELNTEST_GUI_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

class AppStart : public app::StartupFixture {
 protected:
  AppStart() {
    std::filesystem::copy_file(kBin / "uitxten.so", program / "uitxten.so");
    std::filesystem::copy_file(kBin / "hlptxten.so", program / "hlptxten.so");
    shipSettings("[Generic]\nShowMaximized=FALSE\nWinSizeWidth=300\n");
    // The start-up window: the start timer posts the engine start, the
    // event loop runs it, the close timer ends the window.
    ui.modal.byTemplate[shell::CStarupDlg::IDD] = [this](ui::Dialog& d) {
      ui.timers.Fire(d, shell::kStartupTimerStart);
      ui::testing::RunEventLoopOnce();
      startupLines = d.List(IDC_STARTUP_LIST).GetCount();
      ui.timers.Fire(d, shell::kStartupTimerClose);
    };
  }

  shell::StartupServices services() {
    shell::StartupServices s;
    s.folders = folders();
    s.programFolder = program;
    s.launchFolder = "/home/u/start";
    s.args = args;
    s.instanceName = instanceName;
    s.actingUid = actingUid;
    s.eventLog = &log;
    return s;
  }
  std::filesystem::path settingsFile() const { return appData / "KELN Studio 8.01" / "KELN.INI"; }
  // The shut-down of a complete start writes the append mode, which the
  // start-up's own save never does.
  bool shutDownSaved() const {
    return readText(settingsFile()).find("AppendMode=") != std::string::npos;
  }
  std::vector<std::string> shownTexts() const {
    std::vector<std::string> texts;
    for (const auto& r : ui.boxes.shown)
      texts.push_back(r.text);
    return texts;
  }

  ui::testing::ScopedServices ui;
  keln::win::testing::RecordingEventLog log;
  std::vector<std::string> args;
  std::string instanceName = uniqueInstanceName();
  std::optional<uid_t> actingUid;
  int startupLines = -1;
};

}  // namespace shell::test
