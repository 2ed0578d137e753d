#pragma once
// The main frame over a real start-up (engine, language modules, the
// built-in world) with scripted UI services; the command line's exit is
// recorded instead of ending the test.
#include <gtest/gtest.h>
#include <kelnui/testing/scriptedui.h>
#include <unistd.h>
#include <win/testing/recordingeventlog.h>

#include <QListWidget>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <app/testing/startup_fixture.h>
#include <devices/progresslistctrl.h>
#include <kelntk32/trace.h>
#include <project/model/documentdialogs.h>
#include <resource/commands.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>
#include <shell/frame/starupdlg.h>
#include <testsupport/hermetic.h>

namespace shell::test {

namespace fs = std::filesystem;

inline const fs::path kFrameBin = KELN_BIN_DIR;

// A file's bytes; empty when it cannot be read.
inline std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Selects the device table's first row of class `cls` and no other.
inline void SelectFirstRowOfClass(CMainFrame& frame, uint8_t cls) {
  devices::CDeviceManager* table = frame.DeviceTable();
  devices::CProgressListCtrl* list = frame.DeviceBar().GetDeviceList();
  for (int i = 0; i < table->Count(); ++i)
    list->SetSelected(i, table->Row(i).address.Kind == cls && table->GetSelectedIndex() < 0);
}

// A new project of `type` named `name`, in a fresh folder of that name, as
// the wizard answers and the main frame's New command makes it; false when
// none opened.
inline bool NewProject(CKelnGuiApp& keln, int32_t type, const std::string& name) {
  project::DocumentDialogs dialogs;
  project::NewProjectChoices choices;
  choices.projectType = type;
  choices.folder = keln::test::freshFolder(name).string();
  choices.name = name;
  choices.mediumCapacity = 333000;
  dialogs.newProject = [choices](int32_t) { return choices; };
  keln.SetDocumentDialogs(dialogs);
  return keln.MainFrame()->Router().Dispatch(res::ID_FILE_NEW_PROJECT) && keln.IsProjectOpen();
}

// The lines of a list box (the log window's).
inline QStringList linesOf(const QListWidget* box) {
  QStringList lines;
  for (int i = 0; i < box->count(); ++i)
    lines << box->item(i)->text();
  return lines;
}

// The engine's trace lines of one function since the trace was cleared.
inline std::vector<std::string> TracedCalls(const std::string& function) {
  std::vector<std::string> out;
  for (int32_t i = 0, n = tk_trace_count(); i < n; ++i) {
    char line[1024] = {};
    tk_trace_line(i, line, sizeof line);
    if (std::string(line).rfind(function + "(", 0) == 0)
      out.push_back(line);
  }
  return out;
}

class MainFrameTest : public app::StartupFixture {
 protected:
  MainFrameTest() {
    fs::copy_file(kFrameBin / "uitxten.so", program / "uitxten.so");
    fs::copy_file(kFrameBin / "hlptxten.so", program / "hlptxten.so");
    shipSettings("[Generic]\nShowMaximized=FALSE\nShowLogWindow=TRUE\n");
    ui.modal.byTemplate[shell::CStarupDlg::IDD] = [this](ui::Dialog& d) {
      ui.timers.Fire(d, shell::kStartupTimerStart);
      ui::testing::RunEventLoopOnce();
      ui.timers.Fire(d, shell::kStartupTimerClose);
    };
    shell::CMainFrame::SetProcessExit([this](int code) { exitCodes.push_back(code); });
  }
  ~MainFrameTest() override { shell::CMainFrame::SetProcessExit({}); }

  shell::StartupServices services() {
    static int counter = 0;
    shell::StartupServices s;
    s.folders = folders();
    s.programFolder = program;
    s.launchFolder = program;
    s.args = args;
    s.instanceName = "KELNTEST_FRAME_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    s.eventLog = &log;
    return s;
  }
  fs::path batch(const std::string& name, const std::string& text) {
    fs::path p = program / name;
    std::ofstream(p) << text;
    return p;
  }

  ui::testing::ScopedServices ui;
  keln::win::testing::RecordingEventLog log;
  std::vector<std::string> args;
  std::vector<int> exitCodes;
};

}  // namespace shell::test
