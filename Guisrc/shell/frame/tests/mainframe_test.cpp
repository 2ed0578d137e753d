// The main frame over a real start-up (engine, language modules, the
// built-in world), offscreen with scripted UI services: the devices it
// lists, its closing rules, the command line's batch and its exit code,
// the double click on a device row, the log window and help mode.
#include <controls/audio/testing/audiofixtures.h>
#include <devices/devicetexts.h>
#include <devices/progresslistctrl.h>
#include <gtest/gtest.h>
#include <kelnui/doctemplate.h>
#include <kelnui/messages.h>
#include <kelnui/testing/scriptedui.h>
#include <kelnui/wnd.h>
#include <sys/stat.h>
#include <testsupport/scopedenv.h>
#include <unistd.h>

#include <QComboBox>
#include <QCursor>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

#include <kelnapi/recorder.h>
#include <kelntk32/engine.h>
#include <kelntk32/trace.h>

#include <app/callbacks/enginecallbacks.h>
#include <app/callbacks/kelnstatusbar.h>
#include <app/common/apptexts.h>
#include <app/dialogs/dialogids.h>
#include <app/logwindow/logwindowids.h>
#include <app/logwindow/logwinsetdlg.h>
#include <app/progress/progressids.h>
#include <app/progress/writecddlg.h>
#include <app/shellutil/shellutilids.h>
#include <app/testing/startup_fixture.h>
#include <audio/audioids.h>
#include <audio/copytracksdlg.h>
#include <audio/windows/audioeditorframebase.h>
#include <audio/windows/viewaudioeditor.h>
#include <devices/deviceids.h>
#include <devices/devicemanager.h>
#include <devicesettings/cdrset.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/tapeset.h>
#include <discops/copydiscdlg.h>
#include <discops/discinfoadvdlg.h>
#include <discops/discopsids.h>
#include <jukebox/jukeboxids.h>
#include <shell/frame/frameids.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>
#include <shell/frame/mainmenu.h>
#include <shell/frame/starupdlg.h>
#include <shell/frame/tabledrives.h>

#include <shell/frame/terminationsignals.h>
#include <shell/frame/tests/mainframe_fixture.h>

namespace shell {

namespace fs = std::filesystem;

namespace {

using test::MainFrameTest;

// Selects row `row` of the device table and no other.
void selectRow(CMainFrame& frame, int row) {
  devices::CProgressListCtrl* list = frame.DeviceBar().GetDeviceList();
  for (int i = 0; i < list->GetItemCount(); ++i)
    list->SetSelected(i, i == row);
}

QStringList linesOf(const QListWidget* box) {
  QStringList lines;
  for (int i = 0; i < box->count(); ++i)
    lines << box->item(i)->text();
  return lines;
}

TEST_F(MainFrameTest, FirstActivationListsTheDevicesAndStartsTheTimer) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->DevicesInitialised());
  EXPECT_TRUE(frame->JukeboxPresent());
  EXPECT_TRUE(frame->DeviceTimerRunning());
  ASSERT_EQ(frame->DeviceTable()->Count(), 5);
  devices::CProgressListCtrl* list = frame->DeviceBar().GetDeviceList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetItemCount(), 5);
  EXPECT_EQ(list->GetItemText(4, 0), "Tape    :  KELN DDP Tape Unit 1.00");

  // The timer's tick refreshes the rows.
  ui.timers.Fire(*frame, shell::kDeviceTimerId);
  EXPECT_EQ(list->GetItemText(0, 1), "Available");
  EXPECT_EQ(list->GetItemText(0, 2), "Idle");

  // The menus speak the language module's texts; the bars exist.
  QMenuBar* menu = frame->MenuBar();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 10);
  EXPECT_EQ(menu->actions()[0]->text(), "&File");
  EXPECT_EQ(menu->actions()[6]->text(), "&Mastering");
  EXPECT_EQ(menu->actions()[7]->text(), "&Audio");
  EXPECT_GE(frame->StatusBar()->MinHeight(), 25);
  EXPECT_EQ(frame->StatusBar()->PaneCount(), 4);
  EXPECT_TRUE(frame->LogBar().IsVisible());
  EXPECT_TRUE(frame->DeviceBar().IsVisible());
  keln.ExitInstance();
}

TEST_F(MainFrameTest, ClosingIsRefusedWhileARowIsBusyOrTheFrameIsBusy) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  devices::DeviceEntry_t& row = frame->DeviceTable()->Row(1);

  row.live.phase = 8;
  frame->OnClose();
  ASSERT_EQ(ui.boxes.shown.size(), 1u);
  EXPECT_EQ(ui.boxes.shown[0].text,
            "The application cannot be closed, some devices are still busy.");
  EXPECT_EQ(ui.boxes.shown[0].caption, "Close Application");
  EXPECT_EQ(ui.boxes.shown[0].type & ui::MB_ICONMASK, ui::MB_ICONWARNING);
  EXPECT_NE(frame->GetSafeHwnd(), nullptr);
  EXPECT_FALSE(frame->OnQueryEndSession());
  row.live.phase = 0;

  frame->SetBusy(true);
  frame->OnClose();
  EXPECT_EQ(ui.boxes.shown.size(), 2u);
  EXPECT_NE(frame->GetSafeHwnd(), nullptr);
  EXPECT_FALSE(frame->OnQueryEndSession());
  frame->SetBusy(false);
  EXPECT_TRUE(frame->OnQueryEndSession());

  frame->OnClose();
  EXPECT_EQ(ui.boxes.shown.size(), 2u);
  EXPECT_EQ(frame->GetSafeHwnd(), nullptr) << "an idle frame closes";
  EXPECT_FALSE(frame->DeviceTimerRunning());
  keln.ExitInstance();
}

TEST_F(MainFrameTest, BatchWithExitEndsWithTheBatchResult) {
  struct Case {
    const char* name;
    const char* text;
    int code;
  } cases[] = {{"bad.kbf", "NOSUCHCOMMAND\n", 1}, {"good.kbf", "# nothing to do\n", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exitCodes.clear();
    args = {"/B", batch(c.name, c.text).string(), "/X"};
    shell::CKelnGuiApp keln(services());
    ASSERT_TRUE(keln.InitInstance());
    EXPECT_EQ(exitCodes, std::vector<int>{c.code});
    EXPECT_TRUE(keln.CommandLine().path.empty()) << "the path is forgotten after its action";
    keln.ExitInstance();
  }
}

// "/B ... /X" ends the process at once: a volume the batch left open must
// be saved with what the batch put in and unlocked before that, whether the
// batch ran or failed on a later line.
TEST_F(MainFrameTest, BatchWithExitSavesAndUnlocksTheVolumesItLeftOpen) {
  const fs::path source = program / "keep.txt";
  std::ofstream(source) << "kept";
  struct Case {
    const char* name;
    const char* last;
    int code;
  } cases[] = {{"ran.kbf", "# done\n", 0}, {"failed.kbf", "DELTRK 9\n", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string volume = std::string("Left") + (c.code ? "Failed" : "Ran");
    const fs::path file = batch(
        c.name, "NEWVOL " + volume + "\nNEWTRK 2\nCOPY \"" + source.string() + "\"\n" + c.last);
    // What a caller finds once the process has exited: looked at from the
    // exit itself, since the test's process goes on.
    std::string saved;
    bool locked = true;
    shell::CMainFrame::SetProcessExit([&](int code) {
      exitCodes.push_back(code);
      const fs::path root = fs::path(std::getenv("HOME")).parent_path();
      for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.path().filename() == volume + ".VOL") {
          std::ifstream in(e.path());
          saved.assign(std::istreambuf_iterator<char>(in), {});
          locked = fs::exists(e.path().parent_path() / ("." + volume + ".VOL.lock"));
        }
      }
    });
    args = {"/B", file.string(), "/X"};
    shell::CKelnGuiApp keln(services());
    ASSERT_TRUE(keln.InitInstance());
    EXPECT_EQ(exitCodes, std::vector<int>{c.code});
    EXPECT_NE(saved.find("keep.txt"), std::string::npos) << saved;
    EXPECT_FALSE(locked) << "the lock file outlived the process";
    exitCodes.clear();
    keln.ExitInstance();
  }
}

// The engine's calls of ParseCommand since the trace was cleared, up to
// their first argument.
std::vector<std::string> parsedCommands() {
  std::vector<std::string> out;
  for (const std::string& line : test::TracedCalls("ParseCommand"))
    out.push_back(line.substr(0, line.find(',')));
  return out;
}

TEST_F(MainFrameTest, BatchPreparationFollowsForcedInitAndTheSelectedRow) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  devices::CDeviceManager* table = frame->DeviceTable();
  devices::CProgressListCtrl* list = frame->DeviceBar().GetDeviceList();
  const fs::path file = batch("good.kbf", "# nothing to do\n");
  auto select = [&](int row) {
    for (int i = 0; i < list->GetItemCount(); ++i)
      list->SetSelected(i, i == row);
  };
  struct Case {
    const char* name;
    bool forced;
    int row;
    bool bracketed;
  } cases[] = {{"forced, recorder", true, 0, true},
               {"forced, tape", true, 4, false},
               {"not forced", false, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    keln.Settings().BatchForcedInitCDR = c.forced;
    select(c.row);
    // A recorder that the program holds open before the batch.
    ASSERT_NE(table->GetFreeRecorderByDrive("F:"), nullptr);
    tk_trace_clear();
    tk_trace_enable(1);
    EXPECT_NE(frame->RunBatchFile(file.string(), true), 0);
    tk_trace_enable(0);
    const std::vector<std::string> parsed = parsedCommands();
    if (c.bracketed) {
      EXPECT_EQ(parsed, (std::vector<std::string>{"ParseCommand(line=\"INITCDR\"",
                                                  "ParseCommand(line=\"EXITCDR\""}));
    } else {
      EXPECT_TRUE(parsed.empty()) << ::testing::PrintToString(parsed);
    }
    if (c.row != 4) {
      // Every free recorder was given back closed before the batch ran.
      EXPECT_EQ(table->Row(1).recorder, nullptr);
    }
    for (int i = 0; i < table->Count(); ++i)
      EXPECT_EQ(table->Row(i).locked, 0) << i;
  }
  keln.ExitInstance();
}

// With BatchForcedInitCDR and no recorder to prepare the batch runs nothing
// and says why: nothing selected is no recorder (it once said the recorder
// was locked), a row another command holds is locked.
TEST_F(MainFrameTest, ForcedInitWithoutARecorderToPrepareSaysWhy) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  devices::CDeviceManager* table = frame->DeviceTable();
  const fs::path file = batch("good.kbf", "# nothing to do\n");
  keln.Settings().BatchForcedInitCDR = true;
  const struct Case {
    const char* name;
    int row;  // -1 none
    bool lockedByAnother;
    const char* text;
  } cases[] = {
      {"nothing selected", -1, false,
       "No recorder is selected in the device window: the batch was not run.\nBatches "
       "initialize the selected recording device first (File > Preferences, General). Select "
       "a recorder, or switch that off, and run the batch again."},
      {"a recorder another command holds", 0, true,
       "Recorder is locked, cannot create a new image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    selectRow(*frame, c.row);
    CRecorder* held = c.lockedByAnother ? table->LockSelectedRecorder(nullptr) : nullptr;
    ui.boxes.shown.clear();
    tk_trace_clear();
    tk_trace_enable(1);
    EXPECT_EQ(frame->RunBatchFile(file.string(), true), 0);
    tk_trace_enable(0);
    EXPECT_TRUE(parsedCommands().empty());
    EXPECT_TRUE(test::TracedCalls("tk_batch").empty()) << "the batch did not run";
    ASSERT_EQ(ui.boxes.shown.size(), 1u);
    EXPECT_EQ(ui.boxes.shown[0].text, c.text);
    EXPECT_EQ(ui.boxes.shown[0].caption, "New Volume");
    if (held)
      table->ReleaseRecorder(held, false);
  }
  keln.ExitInstance();
}

// With BatchForcedInitCDR the batch's recorder is the selected row's, the
// second recorder as well as the first.
TEST_F(MainFrameTest, ForcedInitOpensTheSelectedRecorder) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  devices::CDeviceManager* table = frame->DeviceTable();
  devices::CProgressListCtrl* list = frame->DeviceBar().GetDeviceList();
  QListWidget* box = frame->LogBar().ListBox();
  const fs::path file = batch("good.kbf", "# nothing to do\n");
  keln.Settings().BatchForcedInitCDR = true;
  for (int row : {0, 1}) {
    SCOPED_TRACE(row);
    ASSERT_EQ(table->Row(row).address.Kind, devices::DEVCLASS_RECORDER);
    for (int i = 0; i < list->GetItemCount(); ++i)
      list->SetSelected(i, i == row);
    box->clear();
    EXPECT_NE(frame->RunBatchFile(file.string(), true), 0);
    const tagKelnDeviceInfo_t& a = table->Row(row).address;
    const std::string at = " at " + std::to_string(a.HostAdapter) + ":" + std::to_string(a.Target) +
                           ":" + std::to_string(a.Lun);
    // Locking the free recorders opens them too; INITCDR's is the last
    // one opened before the batch starts.
    const QStringList lines = linesOf(box);
    QString opened;
    for (const QString& line : lines) {
      if (line.startsWith("Batch started"))
        break;
      if (line.startsWith("Recorder opened"))
        opened = line;
    }
    EXPECT_TRUE(opened.endsWith(QString::fromStdString(at))) << at << "\n"
                                                             << lines.join("\n").toStdString();
  }
  keln.ExitInstance();
}

// A batch's own INITCDR opens the recorder selected in the device table, or
// the one it names; with no recorder selected and none named it opens
// nothing (it once opened the recorder the engine's defaults last named, the
// table's last, and wrote or erased that disc).
TEST_F(MainFrameTest, ABatchsInitCdrOpensTheSelectedOrTheNamedRecorderOnly) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  devices::CDeviceManager* table = frame->DeviceTable();
  QListWidget* box = frame->LogBar().ListBox();
  const struct {
    const char* name;
    bool forced;
    int row;  // selected: 0 and 1 recorders, 2 a reader, 4 the tape unit
    const char* batch;
    const char* opened;  // by the batch's INITCDR; empty: refused
  } cases[] = {
      {"the first recorder", false, 0, "INITCDR\nEXITCDR\n", " at 0:1:0"},
      {"the second recorder", false, 1, "INITCDR\nEXITCDR\n", " at 0:2:0"},
      {"the reader", false, 2, "INITCDR\nEXITCDR\n", " at 0:3:0"},
      {"prepared by the program as well", true, 0, "INITCDR\nEXITCDR\n", " at 0:1:0"},
      {"the tape unit: no recorder chosen", false, 4, "INITCDR\nEXITCDR\n", ""},
      {"the tape unit and a named recorder", false, 4, "INITCDR F:\nEXITCDR\n", " at 0:2:0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    keln.Settings().BatchForcedInitCDR = c.forced;
    selectRow(*frame, c.row);
    box->clear();
    const int ran = frame->RunBatchFile(batch("init.kbf", c.batch).string(), true);
    const QStringList lines = linesOf(box);
    QString opened;
    bool inBatch = false;
    for (const QString& line : lines) {
      inBatch = inBatch || line.startsWith("Batch started");
      if (inBatch && line.startsWith("Recorder opened"))
        opened = line;
    }
    if (*c.opened) {
      EXPECT_NE(ran, 0) << lines.join("\n").toStdString();
      EXPECT_TRUE(opened.endsWith(c.opened)) << lines.join("\n").toStdString();
    } else {
      EXPECT_EQ(ran, 0);
      EXPECT_TRUE(opened.isEmpty()) << opened.toStdString();
      EXPECT_TRUE(lines.join("\n").contains("no recorder is selected"))
          << lines.join("\n").toStdString();
    }
    for (int i = 0; i < table->Count(); ++i)
      EXPECT_EQ(table->Row(i).locked, 0) << i;
  }
  keln.ExitInstance();
}

// A batch's tape words find the tape unit open, as the program's own tape
// work does, whichever row is selected (they once failed with "no tape unit
// is open"); the unit is given back when the batch ends.
TEST_F(MainFrameTest, ABatchsTapeWordsFindTheTapeUnitOpen) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  devices::CDeviceManager* table = frame->DeviceTable();
  const fs::path files = keln::test::freshFolder("tape-files");
  std::ofstream(files / "notes.txt") << "kept on tape";
  for (int row : {0, 4}) {
    SCOPED_TRACE(row);
    selectRow(*frame, row);
    const fs::path restored = keln::test::freshFolder("restored");
    const std::string name = "Taped" + std::to_string(row);
    const fs::path file =
        batch("tape.kbf", "NEWVOL " + name + "\nNEWTRK 2\nCOPY \"" +
                              (files / "notes.txt").string() + "\"\nCLOSEVOL\nWRITETP " + name +
                              "\nREADTAPE \"" + restored.string() + "\"\n");
    EXPECT_NE(frame->RunBatchFile(file.string(), true), 0)
        << linesOf(frame->LogBar().ListBox()).join("\n").toStdString();
    EXPECT_TRUE(fs::exists(restored / "DDPID")) << "the set came back from the tape";
    EXPECT_EQ(table->Row(4).locked, 0);
    EXPECT_EQ(table->Row(4).tape, nullptr) << "the tape unit is closed again";
  }
  keln.ExitInstance();
}

TEST_F(MainFrameTest, BatchWithoutExitGoesOn) {
  args = {"/B", batch("good.kbf", "# nothing to do\n").string()};
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  EXPECT_TRUE(exitCodes.empty());
  EXPECT_TRUE(keln.MainFrame()->DeviceTimerRunning());
  EXPECT_TRUE(keln.MainFrame()->GetSafeHwnd()->isEnabled()) << "the frame comes back after the run";
  // The engine's lines of the run are in the log window, which the
  // registry holds as the line targets once the start-up window has gone.
  QListWidget* box = keln.MainFrame()->LogBar().ListBox();
  ASSERT_NE(box, nullptr);
  const app::StatusTargets& targets = keln.Callbacks().Targets();
  EXPECT_EQ(targets.GetStatusTarget(app::TGT_LOGLINE), box);
  EXPECT_EQ(targets.GetStatusTarget(app::TGT_TEMPLINE), box);
  const QStringList lines = linesOf(box);
  EXPECT_FALSE(lines.filter("Batch started: ").isEmpty()) << lines.join("|").toStdString();
  EXPECT_FALSE(lines.filter("Batch done: ").isEmpty()) << lines.join("|").toStdString();
  keln.ExitInstance();
}

// A command-line volume that does not open leaves no empty project window.
TEST_F(MainFrameTest, VolumeSwitchWithABrokenFileOpensNothing) {
  for (const char* sw : {"/V", "/I"}) {
    SCOPED_TRACE(sw);
    args = {sw, batch("broken.vol", "not a volume\n").string()};
    shell::CKelnGuiApp keln(services());
    ASSERT_TRUE(keln.InitInstance());
    EXPECT_FALSE(keln.IsProjectOpen());
    EXPECT_EQ(keln.DocTemplate()->DocumentCount(), 0u);
    EXPECT_TRUE(keln.MainFrame()->GetSafeHwnd()->isEnabled());
    keln.ExitInstance();
  }
}

// Cancel in the progress window of a batch is delivered by the message pump
// of the engine's interrupt callback, inside the engine call, and stops the
// batch through the application's one interrupt flag.
TEST_F(MainFrameTest, CancelDuringABatchStopsItThroughTheApplicationsFlag) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  const fs::path file = batch("two.kbf", "INITCDR\nEXITCDR\n");
  bool flagSeen = false;
  bool clicked = false;
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        auto* window = dynamic_cast<app::CWriteCDDlg*>(
            keln.Callbacks().Targets().Slot(app::TGT_BUSYWND).wnd.get());
        auto* cancel = window
                           ? qobject_cast<QPushButton*>(window->GetDlgItem(app::IDC_WRITECD_CANCEL))
                           : nullptr;
        if (!cancel || !cancel->isEnabled())
          return;
        cancel->click();
        clicked = true;
        flagSeen = keln.IsInterruptRequested();
      },
      Qt::QueuedConnection);
  EXPECT_EQ(frame->RunBatchFile(file.string(), true), 0);
  EXPECT_TRUE(clicked) << "the progress window was up during the engine call";
  EXPECT_TRUE(flagSeen);

  const QStringList lines = linesOf(frame->LogBar().ListBox());
  EXPECT_TRUE(lines.contains("User interrupt detected")) << lines.join("|").toStdString();
  EXPECT_TRUE(lines.filter("INITCDR").isEmpty()) << "no command ran";
  EXPECT_TRUE(frame->GetSafeHwnd()->isEnabled());
  // After the run the main status bar's panes are the status targets again.
  EXPECT_EQ(keln.Callbacks().Targets().GetStatusTarget(app::TGT_ACTION), frame->StatusBar());
  EXPECT_EQ(keln.Callbacks().Targets().Slot(app::TGT_BUSYWND).wnd.get(), nullptr);
  keln.ExitInstance();
}

// A batch that fails after making a volume and putting a file in it, or
// that never closes the one it opened, leaves it closed and unlocked when it
// ends: nothing stays held in the engine, and the volume opens afresh
// afterwards.
TEST_F(MainFrameTest, ABatchClosesTheVolumesItLeftOpenHoweverItEnds) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  struct Case {
    const char* name;
    const char* text;
    bool ran;
  };
  const fs::path kept = program / "kept.txt";
  std::ofstream(kept) << "kept";
  const std::string fails =
      "NEWVOL LeftOpen\nNEWTRK 2\nCOPY \"" + kept.string() + "\"\nCOPY \"/no/such/file\"\n";
  for (const Case& c :
       {Case{"fails.kbf", fails.c_str(), false}, Case{"ends.kbf", "OPENVOL LeftOpen\n", true}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(frame->RunBatchFile(batch(c.name, c.text).string(), true) != 0, c.ran);
    TKError_t err{};
    int count = -1;
    ASSERT_NE(tk_openvolumes(1, &err, nullptr, 0, &count), 0) << err.ErrorText;
    EXPECT_EQ(count, 0);
  }
  TKError_t err{};
  const TKHandle volume = tk_openvol(1, &err, "LeftOpen", 0);
  ASSERT_NE(volume, 0u) << err.ErrorText;
  EXPECT_NE(tk_closevol(1, &err, volume), 0) << err.ErrorText;
  keln.ExitInstance();
}

// SIGTERM while a batch writes an image: the write stops through the
// program's interrupt flag, its partial file goes, the volume is closed and
// unlocked, and the exit code names the signal.
TEST_F(MainFrameTest, ATerminationSignalDuringAWriteLeavesNoPartialFile) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  const fs::path tree = program / "big";
  fs::create_directories(tree);
  {
    // Sparse: quick to make, but the image still takes every byte.
    std::ofstream big(tree / "big.bin", std::ios::binary);
    big.seekp(std::streamoff{1} << 30);
    big.put('x');
  }
  const fs::path work = keln.Settings().WorkingDirectory;
  auto partialFiles = [&] {
    std::vector<fs::path> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(work, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.size() > 5 && name.front() == '.' && name.ends_with(".part"))
        found.push_back(it->path());
    }
    return found;
  };
  int seen = 0;
  bool raised = false;
  shell::TerminationSignals stopSignals([&](int signo) {
    seen = signo;
    keln.EndOnSignal(signo);
  });
  ASSERT_TRUE(stopSignals.Installed());
  // Raised once the image's partial file exists, from the engine call's
  // own message pump.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!raised && !partialFiles().empty()) {
      raised = true;
      ::raise(SIGTERM);
    }
  });
  watch.start(0);
  const fs::path file = batch("term.kbf", "NEWVOL Terminated\nNEWTRK 2\nCOPYTREE \"" +
                                              tree.string() + "\" Files\nPHYSVOL\nCLOSEVOL\n");
  EXPECT_EQ(frame->RunBatchFile(file.string(), true), 0) << "the batch did not complete";
  watch.stop();
  ASSERT_TRUE(raised) << "the write never made its partial file";
  EXPECT_EQ(seen, SIGTERM);
  EXPECT_TRUE(keln.IsInterruptRequested());
  EXPECT_EQ(partialFiles(), std::vector<fs::path>{});
  EXPECT_FALSE(fs::exists(work / "Terminated.images/track01.iso")) << "no image was finished";
  EXPECT_TRUE(fs::exists(work / "Terminated.VOL")) << "the project is kept";
  TKError_t err{};
  int count = -1;
  ASSERT_NE(tk_openvolumes(1, &err, nullptr, 0, &count), 0) << err.ErrorText;
  EXPECT_EQ(count, 0) << "the volume was closed and unlocked";
  EXPECT_EQ(keln.ExitInstance(), 128 + SIGTERM);
}

// Menu and toolbar prompts land in pane 0; the other panes stay in view.
TEST_F(MainFrameTest, PromptsGoToTheFirstPaneAndLeaveTheOthersShown) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  frame->MainWindow()->show();
  app::CKELNStatusBar* bar = frame->StatusBar();
  bar->SetPaneText(1, "Track 2");

  QAction* open = frame->Router().FindAction(32907);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->toolTip(), "Open a project");
  open->showStatusText(frame->MenuBar());
  EXPECT_EQ(bar->GetPaneText(0), "Open a project");
  EXPECT_TRUE(bar->currentMessage().isEmpty()) << "no message hides the panes";
  EXPECT_TRUE(bar->Pane(1)->isVisible());
  EXPECT_EQ(bar->GetPaneText(1), "Track 2");

  // A toolbar button's prompt, then a command without one: the pane empties.
  QStatusTipEvent help(frame->Router().FindAction(57669)->statusTip());
  QCoreApplication::sendEvent(frame->ToolBar(), &help);
  EXPECT_EQ(bar->GetPaneText(0), "Context Sensitive Help");
  QAction* exit = frame->Router().FindAction(57665);
  ASSERT_NE(exit, nullptr);
  EXPECT_TRUE(exit->statusTip().isEmpty());
  exit->showStatusText(frame->MenuBar());
  EXPECT_EQ(bar->GetPaneText(0), "");
  keln.ExitInstance();
}

// The jukebox row chosen with the keys while the pointer rested on the
// test-write button kept "Perform a test-run" in the status bar; a prompt
// outlived the pointer's leaving the toolbar.
TEST_F(MainFrameTest, APromptGoesWithThePointerOrWhenAnotherDeviceRowIsSelected) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  frame->MainWindow()->show();
  app::CKELNStatusBar* bar = frame->StatusBar();
  QToolBar* tools = frame->ToolBar();
  QCursor::setPos(tools->mapToGlobal(tools->rect().center()));
  if (QApplication::widgetAt(QCursor::pos()) == nullptr)
    GTEST_SKIP() << "this platform places no pointer";
  devices::CDeviceManager* table = frame->DeviceTable();
  ASSERT_GT(table->Count(), 3);
  auto select = [&](int row) {
    devices::CProgressListCtrl* list = frame->DeviceBar().GetDeviceList();
    list->SetItemState(-1, 0, ui::LVIS_SELECTED);
    list->SetSelected(row, true);
  };
  select(0);
  frame->ShowPrompt("Perform a test-run");
  ui.timers.Fire(*frame, shell::kDeviceTimerId);
  EXPECT_EQ(bar->GetPaneText(0), "Perform a test-run") << "the same row: the prompt stays";

  select(3);
  ui.timers.Fire(*frame, shell::kDeviceTimerId);
  EXPECT_EQ(bar->GetPaneText(0), "");

  // An engine's status written over a prompt is no prompt: it stays.
  frame->ShowPrompt("Erase disc");
  bar->SetPaneText(0, "Writing track 1");
  select(0);
  ui.timers.Fire(*frame, shell::kDeviceTimerId);
  EXPECT_EQ(bar->GetPaneText(0), "Writing track 1");

  // The pointer leaves the toolbar for the device list.
  frame->ShowPrompt("Perform a test-run");
  QWidget* devices = frame->DeviceBar().GetDeviceList()->widget();
  QCursor::setPos(devices->mapToGlobal(devices->rect().center()));
  ui.timers.Fire(*frame, shell::kDeviceTimerId);
  EXPECT_EQ(bar->GetPaneText(0), "");
  keln.ExitInstance();
}

// The function keys of the main window send the commands of its
// accelerator table and no other: F8 once sent Select Device, which no key
// sends.
TEST_F(MainFrameTest, FunctionKeysSendTheirCommandsAndF8None) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  ui::CommandRouter& router = keln.MainFrame()->Router();
  const struct {
    QKeySequence keys;
    int command;  // 0: none
  } cases[] = {
      {QKeySequence(Qt::Key_F2), res::ID_EDIT_RENAME_FILE},
      {QKeySequence(Qt::Key_F3), res::ID_RECORDER_SETTINGS},
      {QKeySequence(Qt::Key_F4), res::ID_FILE_PREFERENCES},
      {QKeySequence(Qt::Key_F5), res::ID_VIEW_REFRESH},
      {QKeySequence(Qt::Key_F7), 0},
      {QKeySequence(Qt::Key_F8), 0},
      {QKeySequence(Qt::Key_F9), res::ID_WINDOW_SELECT_DEVICE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(router.AcceleratorCommand(c.keys), c.command) << c.keys.toString().toStdString();
  keln.ExitInstance();
}

// A language's tip longer than a tooltip holds is cut before the character
// that would be split; commands without a tip have none.
TEST(CommandTips, CutAtACharacterAndEmptyForOtherCommands) {
  static const std::string longText = std::string(79, 'a') + "\xC3\xA9 more";
  TxtGetFn longTexts = [](int) { return longText.c_str(); };
  EXPECT_EQ(shell::CommandTip(32903, longTexts), std::string(79, 'a'));
  TxtGetFn none = [](int) { return ""; };
  EXPECT_EQ(shell::CommandTip(32990, none), "Rip Disc");
  EXPECT_EQ(shell::CommandTip(32903, none), "Create a new project");
  EXPECT_EQ(shell::CommandTip(57665, none), "");
}

TEST_F(MainFrameTest, DoubleClickOnAResultShowsItsErrorText) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  frame->SendMessage(ui::WM_DEVICE_ROW_DBLCLK, 0, 6);
  ASSERT_EQ(ui.boxes.shown.size(), 1u);
  EXPECT_EQ(ui.boxes.shown[0].text, "No extra information available");

  // The device column of a recorder opens its disc information instead.
  frame->SendMessage(ui::WM_DEVICE_ROW_DBLCLK, 0, 0);
  ASSERT_FALSE(ui.modal.ran.empty());
  EXPECT_EQ(ui.modal.ran.back(), discops::CDiscInfoAdvDlg::IDD);
  EXPECT_EQ(ui.boxes.shown.size(), 1u);
  keln.ExitInstance();
}

TEST_F(MainFrameTest, LogListSwallowsEscapeAndEnterAndPassesCommandKeys) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  QListWidget* box = frame->LogBar().ListBox();
  ASSERT_NE(box, nullptr);
  frame->GetSafeHwnd()->show();
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Escape);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_TRUE(frame->LogBar().IsVisible());
  EXPECT_FALSE(frame->LogBar().Dialog().IsEnded());

  // Ctrl+L (Generate Log File) pressed in the log list reaches the frame.
  ui.files.fileAnswers = {{}};  // the save dialog is cancelled
  QTest::keyClick(box, Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(ui.files.fileRequests.size(), 1u);
  keln.ExitInstance();
}

TEST_F(MainFrameTest, GenerateLogStartsThenStops) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  const fs::path logFile = program / "engine.log";
  ui.files.fileAnswers = {{logFile.string()}};
  frame->OnGenerateLog();
  EXPECT_TRUE(keln.GetApi()->mf_IsLoggingActive());
  ASSERT_EQ(ui.files.fileRequests.size(), 1u);
  const ui::FileRequest& request = ui.files.fileRequests[0];
  EXPECT_FALSE(request.open);
  EXPECT_EQ(request.title, "Create Logfile");
  EXPECT_EQ(request.locationLabel, "Create &In:");
  EXPECT_EQ(request.acceptLabel, "&Create");
  EXPECT_EQ(request.defaultExt, "") << "the name is taken as typed";
  frame->OnGenerateLog();  // the second stops without asking
  EXPECT_FALSE(keln.GetApi()->mf_IsLoggingActive());
  EXPECT_EQ(ui.files.fileRequests.size(), 1u);
  keln.ExitInstance();
}

// A log file of the chosen name is the user's: asked about as Save As asks,
// No leaves it as it was and starts no log, Yes starts the log in a new
// file of that name, never on the end of the old one. The name asked about
// is the one the log gets, ".log" added.
TEST_F(MainFrameTest, GenerateLogAsksBeforeItReplacesAFileOfTheName) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  const fs::path logFile = program / "session.log";
  const std::string mine = "the user's notes, not a log\n";
  for (const int answer : {ui::IDNO, ui::IDYES}) {
    SCOPED_TRACE(answer == ui::IDYES ? "Yes" : "No");
    std::ofstream(logFile, std::ios::binary) << mine;
    ui.boxes.shown.clear();
    ui.boxes.answers = {answer};
    ui.files.fileAnswers = {{(program / "session").string()}};
    frame->OnGenerateLog();
    ASSERT_EQ(ui.boxes.shown.size(), 1u);
    EXPECT_EQ(ui.boxes.shown[0].text,
              logFile.string() + " exists already.\nDo you want to replace it?");
    EXPECT_EQ(ui.boxes.shown[0].caption, "Create Logfile");
    EXPECT_EQ(keln.GetApi()->mf_IsLoggingActive() != 0, answer == ui::IDYES);
    if (answer == ui::IDNO) {
      EXPECT_EQ(readText(logFile), mine);
      continue;
    }
    frame->OnGenerateLog();
    const std::string log = readText(logFile);
    EXPECT_EQ(log.find("the user's notes"), std::string::npos) << log;
    EXPECT_NE(log.find("Engine log started"), std::string::npos) << log;
  }
  keln.ExitInstance();
}

TEST_F(MainFrameTest, LogWindowSettingsRefuseOutOfRangeValues) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  struct Case {
    const char* size;
    const char* buffer;
    bool accepted;
  } cases[] = {{"3", "50", false},  {"4", "50", true},  {"25", "50", true},  {"26", "50", false},
               {"10", "24", false}, {"10", "25", true}, {"10", "150", true}, {"10", "151", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.size) + "/" + c.buffer);
    const size_t boxes = ui.boxes.shown.size();
    int end = -1;
    ui.modal.byTemplate[app::CLogWinSetDlg::IDD] = [&](ui::Dialog& d) {
      EXPECT_EQ(d.GetDlgItemText(app::IDC_LOGSET_SIZE_LABEL), "Size");
      d.SetDlgItemText(app::IDC_LOGSET_SIZE, c.size);
      d.SetDlgItemText(app::IDC_LOGSET_BUFFER, c.buffer);
      d.ClickDlgButton(ui::IDOK);
      end = d.IsEnded() ? d.EndCode() : -1;
    };
    app::CLogWinSetDlg dlg;
    dlg.DoModal();
    EXPECT_EQ(end == ui::IDOK, c.accepted);
    EXPECT_EQ(ui.boxes.shown.size() > boxes, !c.accepted) << "the range message";
    if (c.accepted) {
      EXPECT_EQ(dlg.WindowSize(), std::stoi(c.size));
    }
  }
  keln.ExitInstance();
}

TEST_F(MainFrameTest, ClassifyCommandAsksTheEngineForTheKind) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  int32_t engineKind = -1;
  uint32_t progressKind = 0;
  EXPECT_TRUE(keln.MainFrame()->ClassifyCommand("erasecd 1", &engineKind, &progressKind));
  EXPECT_EQ(progressKind, 19u);
  TKEngine_t expected = 0;
  ASSERT_TRUE(keln.GetApi()->mf_GetCommandEngine("erasecd 1", &expected));
  EXPECT_EQ(engineKind, expected);
  EXPECT_FALSE(keln.MainFrame()->ClassifyCommand("", &engineKind, &progressKind));
  EXPECT_EQ(progressKind, 17u);
  keln.ExitInstance();
}

TEST_F(MainFrameTest, ResizeLogWindowShowsThatManyLines) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  frame->MainWindow()->resize(900, 700);
  frame->MainWindow()->show();
  QListWidget* box = frame->LogBar().ListBox();
  box->addItem("a line");
  for (int lines : {4, 12}) {
    frame->ResizeLogWindow(lines);
    QCoreApplication::processEvents();
    EXPECT_EQ(box->height(), lines * box->sizeHintForRow(0) + 2 * box->frameWidth()) << lines;
  }
  keln.ExitInstance();
}

TEST_F(MainFrameTest, ProjectBarListsTheTypesAndFollowsTheOpenProject) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  auto* combo = frame->GetProjectBar()->findChild<QComboBox*>();
  ASSERT_NE(combo, nullptr);
  const int types[] = {90, 80, 1,  2,  3,  6,  7,  9, 8,   10,  11,
                       12, 15, 52, 20, 50, 51, 60, 0, 200, 300, 100};
  ASSERT_EQ(combo->count(), 22);
  for (int i = 0; i < 22; ++i)
    EXPECT_EQ(combo->itemData(i).toInt(), types[i]) << i;
  EXPECT_EQ(combo->itemText(0), "New Blu-ray data disc (UDF)");
  EXPECT_EQ(combo->itemData(combo->currentIndex()).toInt(), keln.GetProjectType());

  QPushButton* button = nullptr;
  for (QPushButton* b : frame->GetProjectBar()->findChildren<QPushButton*>())
    if (b->property(ui::kCtrlIdProperty).toInt() == IDC_PROJECTBAR_BUTTON)
      button = b;
  ASSERT_NE(button, nullptr);
  keln.SetProjectType(300);
  frame->UpdateProjectButton();
  EXPECT_EQ(button->text(), "Open...");
  keln.SetProjectOpen(true);
  frame->UpdateProjectButton();
  EXPECT_EQ(button->text(), "Close");
  EXPECT_FALSE(combo->isEnabled());
  EXPECT_EQ(frame->GetProjectBarTip(IDC_PROJECTBAR_BUTTON), "Edit Disc Project");
  keln.SetProjectOpen(false);
  keln.ExitInstance();
}

TEST_F(MainFrameTest, ClicksOnTheDeviceBarItselfDoNotFloatIt) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  frame->MainWindow()->show();
  QDockWidget* dock = frame->DeviceBar().Dock();
  ASSERT_FALSE(dock->isFloating());
  QTest::mouseDClick(dock, Qt::LeftButton, {}, QPoint(10, 5));  // the title
  EXPECT_FALSE(dock->isFloating());
  keln.ExitInstance();
}

TEST_F(MainFrameTest, HelpModeEndsAfterOneClick) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  QMainWindow* window = frame->MainWindow();
  window->show();
  frame->OnContextHelp();
  EXPECT_EQ(*frame->HelpModeFlag(), 1);
  const QPoint inside = window->mapToGlobal(window->rect().center());
  EXPECT_TRUE(frame->OnHelpClick(inside));
  EXPECT_EQ(*frame->HelpModeFlag(), 0);

  frame->OnContextHelp();
  const QPoint outside = window->frameGeometry().bottomRight() + QPoint(50, 50);
  EXPECT_FALSE(frame->OnHelpClick(outside)) << "a click outside is not passed on";
  EXPECT_EQ(*frame->HelpModeFlag(), 0);
  keln.ExitInstance();
}

// A double-click on a recorder row and the Disc Information command open
// the Disc Information dialog on that recorder, which is free again once
// the dialog is closed.
TEST_F(MainFrameTest, DoubleClickOrCommandOpensDiscInformation) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  test::SelectFirstRowOfClass(*frame, devices::DEVCLASS_RECORDER);
  devices::CDeviceManager* table = frame->DeviceTable();
  const int row = table->GetSelectedIndex();
  ASSERT_GE(row, 0);
  int shown = 0;
  ui.modal.byTemplate[discops::CDiscInfoAdvDlg::IDD] = [&](ui::Dialog& d) {
    ++shown;
    EXPECT_EQ(table->Row(row).locked, 1);
    EXPECT_NE(d.GetWindowText().find(table->Row(row).displayName), std::string::npos);
    d.ClickDlgButton(ui::IDOK);
  };
  table->OnDeviceRowDblClk(row, 0);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(table->Row(row).locked, 0);
  EXPECT_TRUE(frame->Router().Dispatch(res::ID_RECORDER_DISC_INFO));
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(table->Row(row).locked, 0);
  keln.ExitInstance();
}

// The explorer panes and the disc information view read a drive with the
// recorder of its row: taking it clears that row's last result (what it
// says of the disc no longer holds) and no other row's; a row another
// command holds gives none and keeps its result.
TEST_F(MainFrameTest, ADriveReadFromTheExplorerClearsItsRowsLastResultOnly) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  devices::CDeviceManager* table = keln.MainFrame()->DeviceTable();
  shell::TableDrives drives([&] { return table; }, [&] { return keln.GetApi(); });
  const std::vector<project::ExplorerDrive> shown = drives.Drives();
  ASSERT_FALSE(shown.empty());
  for (int i = 0; i < table->Count(); ++i)
    table->Row(i).SetResultText("Recording failed");

  CRecorder* recorder = drives.TakeFreeRecorder(shown.front().folder);
  ASSERT_NE(recorder, nullptr);
  const int row = table->GetRowIndex(recorder);
  ASSERT_GE(row, 0);
  EXPECT_EQ(table->Row(row).ResultText(), "");
  EXPECT_EQ(table->Row(row).locked, 0) << "a read does not lock the row";
  for (int i = 0; i < table->Count(); ++i) {
    if (i != row) {
      EXPECT_EQ(table->Row(i).ResultText(), "Recording failed") << i;
    }
  }
  drives.GiveBack(recorder);

  table->Row(row).SetResultText("Recording failed");
  table->Row(row).locked = 1;
  EXPECT_EQ(drives.TakeFreeRecorder(shown.front().folder), nullptr);
  EXPECT_EQ(table->Row(row).ResultText(), "Recording failed");
  table->Row(row).locked = 0;
  keln.ExitInstance();
}

// The device table's context menu over the selected row, shown; null when
// no menu shows.
QMenu* ShowDeviceMenu(shell::CMainFrame& frame) {
  devices::CProgressListCtrl* list = frame.DeviceBar().GetDeviceList();
  list->ShowDeviceMenu(list->widget()->mapToGlobal(QPoint(10, 10)));
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The menu's entry of a command, or null.
QAction* MenuAction(QMenu& menu, int command) {
  for (QAction* a : menu.actions())
    if (a->data().toInt() == command)
      return a;
  return nullptr;
}

// Copy Tracks from the device table's context menu: the menu over the
// reader's row (its disc can be read) is the Recorder menu, whose Rip Disc
// entry opens the copy tracks window on that drive's disc; the drive is
// free again once the window is closed.
TEST_F(MainFrameTest, RipDiscFromTheDeviceMenuOpensTheCopyTracksWindowOnTheDrive) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  keln.Settings().UseFreeDB = false;
  shell::CMainFrame* frame = keln.MainFrame();
  frame->MainWindow()->show();
  test::SelectFirstRowOfClass(*frame, devices::DEVCLASS_DVDROM);
  devices::CDeviceManager* table = frame->DeviceTable();
  const int row = table->GetSelectedIndex();
  ASSERT_GE(row, 0);
  int shown = 0;
  ui.modal.byTemplate[audio::CCopyTracksDlg::IDD] = [&](ui::Dialog& d) {
    ++shown;
    EXPECT_GT(d.ListView(audio::IDC_COPYTRACKS_LIST).GetItemCount(), 0) << "the disc's tracks";
    EXPECT_EQ(table->Row(row).locked, 1);
    EXPECT_NE(d.GetWindowText().find(table->Row(row).displayName), std::string::npos);
    d.ClickDlgButton(ui::IDOK);
  };
  ASSERT_NE(frame->DeviceBar().GetDeviceList(), nullptr);
  QMenu* popup = ShowDeviceMenu(*frame);
  ASSERT_NE(popup, nullptr) << "the device menu is shown";
  QAction* rip = MenuAction(*popup, res::ID_RECORDER_RIP_DISC);
  ASSERT_NE(rip, nullptr) << "the Recorder menu holds Rip Disc";
  EXPECT_TRUE(rip->isEnabled());
  popup->close();
  rip->trigger();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(table->Row(row).locked, 0);
  keln.ExitInstance();
}

// Copy Disc from the device table's context menu: the menu over a
// recorder's row is the Recorder menu, whose Copy Disc entry opens the disc
// copy dialog with every free recorder locked; cancelled, the dialog gives
// every row back.
TEST_F(MainFrameTest, CopyDiscFromTheDeviceMenuOpensTheCopyDialogAndGivesTheRowsBack) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  frame->MainWindow()->show();
  test::SelectFirstRowOfClass(*frame, devices::DEVCLASS_RECORDER);
  devices::CDeviceManager* table = frame->DeviceTable();
  ASSERT_GE(table->GetSelectedIndex(), 0);
  auto lockedRecorders = [table] {
    int locked = 0;
    for (int i = 0; i < table->Count(); ++i)
      if (table->Row(i).deviceType == devices::DEVCLASS_RECORDER && table->Row(i).locked)
        ++locked;
    return locked;
  };
  int recorders = 0;
  for (int i = 0; i < table->Count(); ++i)
    recorders += table->Row(i).deviceType == devices::DEVCLASS_RECORDER ? 1 : 0;
  int shown = 0;
  ui.modal.byTemplate[discops::CCopyDiscDlg::IDD] = [&](ui::Dialog& d) {
    ++shown;
    ui::testing::RunEventLoopOnce();  // the slow start after showing
    EXPECT_EQ(lockedRecorders(), recorders) << "the dialog holds every free recorder";
    EXPECT_GT(d.ListView(discops::IDC_COPY_DISC_DESTINATIONS).GetItemCount(), 0);
    d.ClickDlgButton(ui::IDCANCEL);
  };
  ASSERT_NE(frame->DeviceBar().GetDeviceList(), nullptr);
  QMenu* popup = ShowDeviceMenu(*frame);
  ASSERT_NE(popup, nullptr) << "the device menu is shown";
  QAction* copy = MenuAction(*popup, res::ID_RECORDER_COPY_DISC);
  QAction* copyImage = MenuAction(*popup, res::ID_RECORDER_COPY_IMAGE);
  ASSERT_NE(copy, nullptr) << "the Recorder menu holds Copy Disc";
  EXPECT_NE(copyImage, nullptr) << "the Recorder menu holds Copy Image";
  EXPECT_TRUE(copy->isEnabled());
  popup->close();
  copy->trigger();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(lockedRecorders(), 0);
  keln.ExitInstance();
}

// The device commands follow the selected row: a free recorder enables the
// disc commands, a locked one disables them, and the jukebox row toggles
// the Jukebox bar.
TEST_F(MainFrameTest, DeviceCommandsFollowTheSelectedRow) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  ui::CommandRouter& router = frame->Router();
  devices::CDeviceManager* table = frame->DeviceTable();
  auto select = [&](uint8_t cls) { test::SelectFirstRowOfClass(*frame, cls); };
  select(devices::DEVCLASS_RECORDER);
  ASSERT_EQ(table->GetSelectedDeviceClass(), devices::DEVCLASS_RECORDER);
  for (int id :
       {res::ID_RECORDER_ERASE_DISC, res::ID_RECORDER_FORMAT_DISC, res::ID_RECORDER_CLOSE_SESSION,
        res::ID_RECORDER_OPEN_TRAY, res::ID_RECORDER_WRITE_VOLUME, res::ID_RECORDER_DISC_INFO})
    EXPECT_TRUE(router.Query(id).enabled) << id;
  EXPECT_FALSE(router.Query(res::ID_RECORDER_WRITE_PROJECT).enabled) << "no project";
  EXPECT_TRUE(router.Query(res::ID_RECORDER_COPY_DISC).enabled);
  CRecorder* recorder = table->LockSelectedRecorder(nullptr);
  ASSERT_NE(recorder, nullptr);
  EXPECT_FALSE(router.Query(res::ID_RECORDER_ERASE_DISC).enabled);
  EXPECT_TRUE(table->ReleaseRecorder(recorder, false));

  select(devices::DEVCLASS_JUKEBOX);
  ASSERT_TRUE(router.Query(res::ID_JUKEBOX_CONTROL).enabled);
  const bool shown = frame->JukeboxBar().IsVisible();
  EXPECT_TRUE(router.Dispatch(res::ID_JUKEBOX_CONTROL));
  EXPECT_NE(frame->JukeboxBar().IsVisible(), shown);
  EXPECT_TRUE(router.Dispatch(res::ID_JUKEBOX_CONTROL));
  EXPECT_EQ(frame->JukeboxBar().IsVisible(), shown);
  EXPECT_FALSE(router.Query(res::ID_RECORDER_ERASE_DISC).enabled);
  keln.ExitInstance();
}

// The Jukebox bar comes back as it was left, shown or hidden, like the other
// bars: the device scan, which meets the recorders before the jukebox, must
// not hide a bar that the saved layout shows. Without a jukebox on the bus
// its commands are disabled, so nothing could hide the bar again: then it
// starts hidden whatever the layout says.
TEST_F(MainFrameTest, JukeboxBarComesBackAsItWasLeftWhileItsJukeboxIsThere) {
  // One run of the program: `shown` is how the bar is left (none: as it
  // starts), `check` looks at the frame after the start.
  auto run = [&](std::optional<bool> shown, const std::function<void(CMainFrame&)>& check) {
    shell::CKelnGuiApp keln(services());
    ASSERT_TRUE(keln.InitInstance());
    shell::CMainFrame* frame = keln.MainFrame();
    check(*frame);
    if (shown) {
      test::SelectFirstRowOfClass(*frame, devices::DEVCLASS_JUKEBOX);
      if (frame->JukeboxBar().IsVisible() != *shown) {
        EXPECT_TRUE(frame->Router().Dispatch(res::ID_JUKEBOX_CONTROL));
      }
      ASSERT_EQ(frame->JukeboxBar().IsVisible(), *shown);
      frame->OnClose();
    }
    keln.ExitInstance();
  };
  std::optional<bool> left;
  for (bool shown : {true, false, true}) {
    SCOPED_TRACE(shown ? "left shown" : "left hidden");
    run(shown, [&](CMainFrame& frame) {
      if (left) {
        EXPECT_TRUE(frame.RestoredBarState());
        EXPECT_EQ(frame.JukeboxBar().IsVisible(), *left);
        EXPECT_TRUE(frame.DeviceBar().IsVisible());
      }
    });
    left = shown;
  }

  const fs::path world = keln::test::freshFolder("nojukebox") / "world.ini";
  std::ofstream(world) << "[engine]\ntimescale = 0\n"
                          "[device w]\nkind = 101\nvendor = V\nproduct = P\nrevision = 1\n"
                          "address = 0:1:0\ndrive = E:\n";
  ScopedEnv env("KELN_ENGINE_WORLD", world.c_str());
  run(std::nullopt, [](CMainFrame& frame) {
    EXPECT_TRUE(frame.RestoredBarState());
    EXPECT_FALSE(frame.JukeboxPresent());
    EXPECT_FALSE(frame.JukeboxBar().IsVisible());
  });
}

// Recorder > Settings and Mastering > Settings open their sheets on the
// selected row, locked for the run; what OK takes reaches the recorder and
// the settings file, and the rows are free again afterwards.
TEST_F(MainFrameTest, DeviceSettingsOpenFromTheirCommands) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  ui::CommandRouter& router = frame->Router();
  devices::CDeviceManager* table = frame->DeviceTable();
  auto select = [&](uint8_t cls) { test::SelectFirstRowOfClass(*frame, cls); };
  select(devices::DEVCLASS_RECORDER);
  ASSERT_TRUE(router.Query(res::ID_RECORDER_SETTINGS).enabled);
  const int row = table->GetSelectedIndex();
  bool locked = false;
  ui.modal.any = [&](ui::Dialog& d) {
    auto& sheet = dynamic_cast<devicesettings::CCDRSet&>(d);
    locked = table->Row(row).locked != 0;
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
      if (sheet.GetPage(i) == sheet.CommonPage()) {
        ASSERT_TRUE(sheet.SetActivePage(i));
      }
    }
    sheet.CommonPage()->SetDlgItemText(devicesettings::IDC_RECCOMMON_COPIES, "7");
    sheet.ClickDlgButton(ui::IDOK);
  };
  EXPECT_TRUE(router.Dispatch(res::ID_RECORDER_SETTINGS));
  EXPECT_TRUE(locked);
  EXPECT_EQ(table->Row(row).locked, 0);
  EXPECT_EQ(table->Row(row).recorder->mf_GetNrOfCopies(), 7);
  std::ifstream ini(keln.SettingsPath());
  const std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("[Recording_"), std::string::npos);

  select(devices::DEVCLASS_TAPE);
  ASSERT_TRUE(router.Query(res::ID_MASTERING_SETTINGS).enabled);
  std::vector<std::string> pages;
  ui.modal.any = [&](ui::Dialog& d) {
    auto& sheet = dynamic_cast<devicesettings::CTapeSet&>(d);
    for (int i = 0; i < sheet.GetPageCount(); ++i)
      pages.push_back(sheet.GetPage(i)->Title());
    sheet.ClickDlgButton(ui::IDCANCEL);
  };
  EXPECT_TRUE(router.Dispatch(res::ID_MASTERING_SETTINGS));
  EXPECT_EQ(pages, (std::vector<std::string>{"CD mastering", "DVD mastering", "General", "Customer",
                                             "Driver"}));
  EXPECT_EQ(table->Row(table->GetSelectedIndex()).locked, 0);
  keln.ExitInstance();
}

// A settings sheet may take the engine's status for itself; each settings
// command gives it back to the main window's status bar afterwards, and
// the recorder settings also clear the write method they may have changed.
// Advanced Read Settings is the one left as it is.
TEST_F(MainFrameTest, SettingsCommandsGiveTheStatusBackToTheMainWindow) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  app::StatusTargets& targets = keln.Callbacks().Targets();
  QLabel stray;
  struct Case {
    const char* name;
    unsigned command;
    uint8_t selected;  // the class of the row selected first
    const char* caption;
    bool reset;
  };
  const Case cases[] = {
      {"Preferences", res::ID_FILE_PREFERENCES, devices::DEVCLASS_RECORDER, "Preferences", true},
      {"recorder settings", res::ID_RECORDER_SETTINGS, devices::DEVCLASS_RECORDER, nullptr, true},
      {"jukebox settings", res::ID_JUKEBOX_SETTINGS, devices::DEVCLASS_JUKEBOX, nullptr, true},
      {"mastering settings", res::ID_MASTERING_SETTINGS, devices::DEVCLASS_TAPE,
       "Mastering Settings", true},
      {"SCSI disk settings", res::ID_SCSI_DISK_SETTINGS, devices::DEVCLASS_RECORDER,
       "SCSI hard drive Settings", true},
      {"advanced read settings", res::ID_ADVANCED_READ_SETTINGS, devices::DEVCLASS_RECORDER,
       nullptr, false},
  };
  ui.modal.byTemplate[jukebox::IDD_JUKEBOX_WRITER_SELECTION] = [](ui::Dialog& d) {
    d.Combo(jukebox::IDC_JUKESELECT_DEVICES).SetCurSel(0);
    d.ClickDlgButton(ui::IDOK);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    selectRow(*frame, -1);
    test::SelectFirstRowOfClass(*frame, c.selected);
    targets.RegisterStatusTarget(app::TGT_ACTION, &stray);
    frame->StatusBar()->SetPaneText(3, "DAO");
    std::vector<std::string> captions;
    auto cancel = [&](ui::Dialog& d) {
      captions.push_back(d.GetWindowText());
      d.ClickDlgButton(ui::IDCANCEL);
    };
    ui.modal.any = cancel;
    ui.modal.byTemplate[jukebox::IDD_JUKEBOX_SETTINGS] = cancel;
    ASSERT_TRUE(frame->Router().Query(c.command).enabled);
    EXPECT_TRUE(frame->Router().Dispatch(c.command));
    ASSERT_EQ(captions.size(), 1u) << "the sheet ran";
    if (c.caption) {
      EXPECT_EQ(captions[0], c.caption);
    }
    EXPECT_EQ(targets.GetStatusTarget(app::TGT_ACTION),
              c.reset ? static_cast<QWidget*>(frame->StatusBar()) : &stray);
    EXPECT_EQ(frame->StatusBar()->GetPaneText(3),
              c.command == res::ID_RECORDER_SETTINGS ? "" : "DAO");
  }
  targets.RegisterStatusTarget(app::TGT_ACTION, static_cast<QWidget*>(nullptr));
  keln.ExitInstance();
}

// File > Exit has a handler: it is enabled from the start and closes the
// program under the closing rules, which refuse while a device is busy.
TEST_F(MainFrameTest, ExitIsAlwaysEnabledAndClosesUnderTheClosingRules) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  ui::CommandRouter& router = frame->Router();
  frame->DeviceTable()->Row(0).live.phase = 8;
  EXPECT_TRUE(router.Query(res::ID_APP_EXIT).enabled);
  EXPECT_TRUE(router.Dispatch(res::ID_APP_EXIT));
  EXPECT_EQ(ui.boxes.shown.size(), 1u) << "the busy warning";
  EXPECT_NE(frame->GetSafeHwnd(), nullptr);
  frame->DeviceTable()->Row(0).live.phase = 0;
  EXPECT_TRUE(router.Dispatch(res::ID_APP_EXIT));
  EXPECT_EQ(frame->GetSafeHwnd(), nullptr);
  keln.ExitInstance();
}

// Leaving the program while an audio editor holds changes no file has asks
// about them first: Cancel keeps the program and the editor, No lets the
// change go and the program closes.
TEST_F(MainFrameTest, ExitAsksAboutTheChangesOfAnOpenAudioEditor) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  const std::filesystem::path song = keln::test::freshFolder("exit-songs") / "song.wav";
  keln::controls::testing::WriteToneWave(song, {44100, 2, 16, 0.5, 440.0});
  ui.files.fileAnswers = {{song.string()}};
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_FILE_AUDIO_EDITOR));
  QMainWindow* editor = nullptr;
  for (QMainWindow* w : frame->MainWindow()->findChildren<QMainWindow*>())
    if (w->isWindow())
      editor = w;
  ASSERT_NE(editor, nullptr);
  auto* view = dynamic_cast<audio::CViewAudioEditor*>(ui::WndFromWidget(editor->centralWidget()));
  ASSERT_NE(view, nullptr);
  view->Session().Wait();
  view->Tick();
  ASSERT_TRUE(view->Frame()->Router().Dispatch(res::ID_AE_TRANSFORM_AMPLIFY_UP));
  view->Session().Wait();
  view->Tick();
  ASSERT_TRUE(view->Session().Engine().Modified());

  ui.boxes.shown.clear();
  ui.boxes.answers = {ui::IDCANCEL};
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_APP_EXIT));
  ASSERT_EQ(ui.boxes.shown.size(), 1u);
  EXPECT_NE(ui.boxes.shown[0].text.find(song.string()), std::string::npos);
  EXPECT_NE(frame->GetSafeHwnd(), nullptr) << "the program stays";
  EXPECT_TRUE(view->Session().Engine().Modified()) << "and so does the change";

  ui.boxes.answers = {ui::IDNO};
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_APP_EXIT));
  EXPECT_EQ(ui.boxes.shown.size(), 2u);
  EXPECT_EQ(frame->GetSafeHwnd(), nullptr);
  keln.ExitInstance();
}

// Right after start the toolbar shows each command's rule, as pictures that
// all fit the window.
TEST_F(MainFrameTest, ToolbarShowsPicturesThatFollowTheRulesFromTheStart) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  QToolBar* bar = frame->ToolBar();
  frame->MainWindow()->resize(640, 480);
  frame->MainWindow()->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
  int buttons = 0;
  for (QAction* action : bar->actions()) {
    if (action->isSeparator())
      continue;
    ++buttons;
    const int id = action == frame->Router().FindAction(ui::ID_CONTEXT_HELP) ? ui::ID_CONTEXT_HELP
                   : action->data().isValid() ? action->data().toInt()
                                              : 0;
    SCOPED_TRACE(action->toolTip().toStdString());
    // The scan leaves the first recorder selected: a session can be
    // appended, the disc erased, shown, copied and its tracks copied.
    const std::set<int> enabled = {
        ui::ID_CONTEXT_HELP,         res::ID_FILE_NEW_PROJECT,    res::ID_FILE_OPEN_PROJECT,
        res::ID_FILE_DELETE_PROJECT, res::ID_FILE_APPEND_SESSION, res::ID_RECORDER_ERASE_DISC,
        res::ID_RECORDER_RIP_DISC,   res::ID_RECORDER_DISC_INFO,  res::ID_RECORDER_COPY_DISC};
    EXPECT_EQ(action->isEnabled(), enabled.count(id) == 1) << id;
    EXPECT_FALSE(action->icon().isNull());
    EXPECT_FALSE(action->toolTip().isEmpty());
    QWidget* button = bar->widgetForAction(action);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible()) << "the button fits the toolbar";
  }
  EXPECT_EQ(buttons, 15);
  EXPECT_EQ(frame->Router().FindAction(res::ID_FILE_NEW_PROJECT)->toolTip(),
            "Create a new project");
  keln.ExitInstance();
}

// Menus show the shortcut labels as the menu resource writes them.
TEST_F(MainFrameTest, MenusShowTheKeysAsTheMenuWritesThem) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  const struct {
    int id;
    const char* label;
  } cases[] = {{res::ID_FILE_NEW_PROJECT, "&New KELN Project...\tCtrl + N"},
               {res::ID_VIEW_REFRESH, "&Refresh\t<F5>"},
               {res::ID_EDIT_DELETE, "&Delete\tDel"},
               {res::ID_WINDOW_SELECT_DEVICE, "Select Device Window\t<F9>"},
               {res::ID_APP_EXIT, "E&xit"}};
  for (const auto& c : cases) {
    QAction* action = keln.MainFrame()->Router().FindAction(c.id);
    ASSERT_NE(action, nullptr) << c.id;
    EXPECT_EQ(action->text().toStdString(), c.label);
  }
  keln.ExitInstance();
}

// No command brings the device bar back, so it has no close button and a
// saved layout never hides it; the log bar follows Show Log's setting, its
// close button included.
TEST_F(MainFrameTest, DeviceBarCannotBeLostAndALayoutWithBothBarsHiddenIsShown) {
  {
    shell::CKelnGuiApp keln(services());
    ASSERT_TRUE(keln.InitInstance());
    shell::CMainFrame* frame = keln.MainFrame();
    EXPECT_FALSE(frame->DeviceBar().Dock()->features() & QDockWidget::DockWidgetClosable);
    EXPECT_TRUE(frame->LogBar().Dock()->features() & QDockWidget::DockWidgetClosable);
    frame->DeviceBar().Dock()->hide();
    frame->LogBar().Dock()->hide();
    frame->OnClose();
    keln.ExitInstance();
  }
  {
    shell::CKelnGuiApp keln(services());
    ASSERT_TRUE(keln.InitInstance());
    shell::CMainFrame* frame = keln.MainFrame();
    EXPECT_TRUE(frame->RestoredBarState());
    EXPECT_TRUE(frame->DeviceBar().IsVisible());
    EXPECT_TRUE(frame->LogBar().IsVisible());
    frame->MainWindow()->show();
    frame->LogBar().Dock()->close();  // its close button
    EXPECT_FALSE(keln.Settings().ShowLogWindow);
    EXPECT_EQ(frame->Router().Query(res::ID_VIEW_SHOW_LOG).check, 0);
    keln.ExitInstance();
  }
}

// The device table and the log each get the frame's whole width, so the
// table's progress and result columns are in view at the start size.
TEST_F(MainFrameTest, DeviceTableAndLogAreStackedAtFullWidth) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  frame->MainWindow()->show();
  QCoreApplication::processEvents();
  const QRect device = frame->DeviceBar().Dock()->geometry();
  const QRect log = frame->LogBar().Dock()->geometry();
  EXPECT_GE(device.width(), frame->MainWindow()->width() * 9 / 10);
  EXPECT_EQ(log.width(), device.width());
  EXPECT_GE(log.top(), device.bottom());
  devices::CProgressListCtrl* list = frame->DeviceBar().GetDeviceList();
  EXPECT_GT(list->GetItemCount(), 0);
  keln.ExitInstance();
}

// A log-off asks first: refused while busy; allowed, it keeps the layout.
TEST_F(MainFrameTest, SessionEndIsRefusedWhileBusyAndOtherwiseKeepsTheLayout) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  const fs::path settings = keln.SettingsPath();
  frame->SetBusy(true);
  EXPECT_FALSE(frame->CommitSessionData());
  std::ifstream before(settings);
  const std::string beforeText((std::istreambuf_iterator<char>(before)), {});
  EXPECT_EQ(beforeText.find("-Summary]"), std::string::npos);
  frame->SetBusy(false);
  EXPECT_TRUE(frame->CommitSessionData());
  std::ifstream after(settings);
  const std::string afterText((std::istreambuf_iterator<char>(after)), {});
  EXPECT_NE(afterText.find("-Summary]"), std::string::npos) << afterText;
  keln.ExitInstance();
}

// A failed batch says why: the engine's reason goes to the log window, and
// in a "/B /X" run to standard error, with the exit code 1.
TEST_F(MainFrameTest, FailedBatchTellsWhyInTheLogAndOnStandardError) {
  const fs::path job = batch("bad.kbf", "# a typo\nFROBNICATE 1\n");
  args = {"/B", job.string(), "/X"};
  shell::CKelnGuiApp keln(services());
  testing::internal::CaptureStderr();
  ASSERT_TRUE(keln.InitInstance());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(exitCodes, std::vector<int>{1});
  EXPECT_NE(err.find("line 2: unknown command word \"FROBNICATE\""), std::string::npos) << err;
  ui::testing::RunEventLoopOnce();
  const QStringList lines = linesOf(keln.MainFrame()->LogBar().ListBox());
  EXPECT_TRUE(lines.join('\n').contains("unknown command word \"FROBNICATE\""))
      << lines.join('\n').toStdString();
  keln.ExitInstance();
}

// "/B X /X" with an X that is no batch file ends with exit code 1 and says
// why on standard error, before the engine runs anything: a folder once
// aborted the program, a FIFO hung it for ever and /dev/zero was read until
// memory ran out.
TEST_F(MainFrameTest, ABatchPathThatIsNoBatchFileEndsWithOneAndTheReason) {
  const fs::path folder = keln::test::freshFolder("notbatches");
  const fs::path fifo = folder / "fifo.kbf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path huge = folder / "huge.kbf";
  std::ofstream(huge) << "# a comment\n";
  fs::resize_file(huge, (16u << 20) + 1);
  struct Case {
    fs::path path;
    std::string why;
  } cases[] = {{folder, "is a folder, not a file"},
               {fifo, "is not a regular file"},
               {"/dev/zero", "is not a regular file"},
               {huge, "is larger than 16 MiB"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    exitCodes.clear();
    args = {"/B", c.path.string(), "/X"};
    shell::CKelnGuiApp keln(services());
    testing::internal::CaptureStderr();
    ASSERT_TRUE(keln.InitInstance());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCodes, std::vector<int>{1});
    EXPECT_NE(err.find(c.path.string() + ": " + c.why), std::string::npos) << err;
    ui::testing::RunEventLoopOnce();
    const QStringList lines = linesOf(keln.MainFrame()->LogBar().ListBox());
    EXPECT_TRUE(lines.filter("Batch started: ").isEmpty()) << lines.join('\n').toStdString();
    EXPECT_FALSE(lines.filter(QString::fromStdString(c.why)).isEmpty())
        << lines.join('\n').toStdString();
    keln.ExitInstance();
  }
}

// A batch opened from the desktop ("/D") waits for the user's word, which
// nobody can give without a display (the tests' offscreen platform): it is
// not run, standard error says so, no box opens and the program ends with 1,
// with "/X" or without it.
TEST_F(MainFrameTest, ADesktopBatchWithoutADisplayIsNotRunAndEndsWithOne) {
  const fs::path job = batch("desktop.kbf", "# from the desktop\n");
  for (const bool exitAfter : {true, false}) {
    SCOPED_TRACE(exitAfter ? "/X" : "no /X");
    exitCodes.clear();
    args = {"/B", "/D", job.string()};
    if (exitAfter)
      args.push_back("/X");
    shell::CKelnGuiApp keln(services());
    testing::internal::CaptureStderr();
    ASSERT_TRUE(keln.InitInstance());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCodes, std::vector<int>{1});
    EXPECT_NE(err.find(job.string() + " was opened from the desktop"), std::string::npos) << err;
    EXPECT_NE(err.find("it was not run"), std::string::npos) << err;
    EXPECT_TRUE(ui.boxes.shown.empty());
    ui::testing::RunEventLoopOnce();
    const QStringList lines = linesOf(keln.MainFrame()->LogBar().ListBox());
    EXPECT_TRUE(lines.filter("Batch started: ").isEmpty()) << lines.join('\n').toStdString();
    keln.ExitInstance();
  }
}

// A "/B /X" run without a display (the tests' offscreen platform) writes
// what the batch's words answer to standard output, where its caller reads.
TEST_F(MainFrameTest, HeadlessBatchWritesTheLogToStandardOutput) {
  const fs::path job = batch("dir.kbf", "NEWVOL Echoed 1\nNEWTRK 1\nMKDIR Inner\nDIR\nCLOSEVOL\n");
  args = {"/B", job.string(), "/X"};
  shell::CKelnGuiApp keln(services());
  testing::internal::CaptureStdout();
  ASSERT_TRUE(keln.InitInstance());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(exitCodes, std::vector<int>{0});
  EXPECT_NE(out.find("Inner\\"), std::string::npos) << out;
  keln.ExitInstance();
}

// Run Batch File: the dialog of batch files with its texts; after the run
// the batch's path goes to the volume status item.
TEST_F(MainFrameTest, RunBatchAsksWithItsTextsAndShowsThePath) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  QLabel volume;
  keln.Callbacks().Targets().RegisterStatusTarget(app::TGT_VOLUME, &volume);
  const fs::path job = batch("bad.kbf", "NOSUCHWORD\n");
  ui.files.fileAnswers = {{job.string()}};
  frame->OnRunBatch();
  ASSERT_EQ(ui.files.fileRequests.size(), 1u);
  const ui::FileRequest& request = ui.files.fileRequests[0];
  EXPECT_TRUE(request.open);
  EXPECT_EQ(request.title, "Open KELN batchfile");
  EXPECT_EQ(request.locationLabel, "Look &in:");
  EXPECT_EQ(request.acceptLabel, "&Open");
  EXPECT_EQ(request.filter,
            "KELN Batch files (*.kbf)|*.kbf|KELN log files (*.log)|*.log|All files (*.*)|*.*||");
  ui::testing::RunEventLoopOnce();
  EXPECT_TRUE(volume.text().contains(QString::fromStdString(job.string())))
      << volume.text().toStdString();
  EXPECT_TRUE(linesOf(frame->LogBar().ListBox()).join('\n').contains("NOSUCHWORD"));
  keln.ExitInstance();
}

// F1 on any control must explain that control: every control of every
// registered dialog has its own English help text. Labels, group boxes,
// frames, pictures and OK/Cancel have none of their own.
TEST_F(MainFrameTest, EveryControlOfEveryDialogHasItsOwnHelpText) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  const TxtGetFn help = app::HelpTextFunction();
  const std::string fallback = help(app::ContextHelp::kFallbackHelpText);
  std::set<int> walked;
  for (const ui::DialogTemplate* t : ui::RegisteredTemplates()) {
    walked.insert(t->id);
    for (const ui::ControlTemplate& c : t->controls) {
      const bool ownText = c.kind != ui::Ctl::Static && c.kind != ui::Ctl::GroupBox &&
                           c.kind != ui::Ctl::Frame && c.kind != ui::Ctl::Icon &&
                           c.kind != ui::Ctl::Animation && c.id != ui::IDOK &&
                           c.id != ui::IDCANCEL && c.id > 0;
      if (!ownText)
        continue;
      const char* text = help(c.id);
      EXPECT_TRUE(text && *text && text != fallback)
          << "dialog " << t->id << " control " << c.id << " has no help text";
    }
  }
  // The walk saw the program's dialogs, not an empty registry.
  for (int id : {app::IDD_BUSY, devices::IDD_DEVICES, app::IDD_GENERIC, app::IDD_LOG,
                 app::IDD_LOG_SETTINGS, IDD_STARTUP, app::IDD_WRITECD})
    EXPECT_TRUE(walked.count(id)) << id;
  keln.ExitInstance();
}

TEST_F(MainFrameTest, AboutAndUpdatesOpenFromTheirCommands) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  shell::CMainFrame* frame = keln.MainFrame();
  ui.modal.ran.clear();
  EXPECT_TRUE(frame->Router().Dispatch(57664));  // About, the frame's
  EXPECT_TRUE(frame->Router().Dispatch(32925));  // Updates, the application's
  EXPECT_EQ(ui.modal.ran, (std::vector<int>{app::IDD_ABOUT, app::IDD_UPDATES}));
  keln.ExitInstance();
}

}  // namespace

}  // namespace shell
