// The application's start-up and shut-down, offscreen, with the real engine
// and language modules and scripted UI services: the start-up window runs
// the engine start-up from its timers, which the test fires.
#include <gtest/gtest.h>
#include <kelnui/doctemplate.h>
#include <kelnui/testing/scriptedui.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <QCoreApplication>

#include <testsupport/hermetic.h>
#include <testsupport/runtool.h>
#include <testsupport/scopedenv.h>
#include <win/singleinstance.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <app/callbacks/enginecallbacks.h>
#include <app/common/product.h>
#include <app/startup/instancecheck.h>
#include <app/startup/settingslocation.h>
#include <shell/frame/frameids.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>
#include <shell/frame/starupdlg.h>
#include <shell/frame/terminationsignals.h>
#include <shell/frame/tests/appstart_fixture.h>

namespace fs = std::filesystem;
using AppStart = shell::test::AppStart;

TEST_F(AppStart, FirstStartRunsTheEngineAndShowsTheMainWindow) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance()) << ::testing::PrintToString(shownTexts());
  EXPECT_TRUE(ui.boxes.shown.empty()) << ::testing::PrintToString(shownTexts());
  EXPECT_GT(startupLines, 0) << "the engine's start-up lines land in the start-up window";
  ASSERT_NE(keln.GetApi(), nullptr);
  EXPECT_TRUE(keln.GetApi()->mf_IsInitialized());
  ASSERT_NE(keln.MainFrame(), nullptr);
  EXPECT_EQ(keln.MainFrame()->GetWindowText(), "KELN-Studio");
  EXPECT_TRUE(keln.MainFrame()->GetSafeHwnd()->isVisible());
  EXPECT_TRUE(keln.StartupComplete());
  EXPECT_EQ(keln.DocTemplate()->DocumentCount(), 0u) << "no project after start-up";

  EXPECT_TRUE(fs::exists(settingsFile()));
  for (const char* f : {keln.Settings().WorkingDirectory, keln.Settings().TempDirectory,
                        keln.Settings().TempWaveDirectory})
    EXPECT_TRUE(fs::is_directory(f)) << f;

  EXPECT_EQ(keln.ExitInstance(), 0);
  EXPECT_TRUE(shutDownSaved());
}

// The start-up window takes the line targets for the engine start and gives
// back what they held when it goes.
TEST_F(AppStart, StartupWindowHoldsTheLineTargetsOnlyWhileItIsUp) {
  app::EngineCallbacks callbacks;
  app::StatusTargets& targets = callbacks.Targets();
  QListWidget before;
  targets.RegisterStatusTarget(app::TGT_LOGLINE, &before);
  QWidget* duringTemp = nullptr;
  QWidget* duringLog = nullptr;
  QWidget* list = nullptr;
  ui.modal.byTemplate[shell::CStarupDlg::IDD] = [&](ui::Dialog& d) {
    ui.timers.Fire(d, shell::kStartupTimerStart);
    ui::testing::RunEventLoopOnce();
    list = d.GetDlgItem(shell::IDC_STARTUP_LIST);
    duringTemp = targets.GetStatusTarget(app::TGT_TEMPLINE);
    duringLog = targets.GetStatusTarget(app::TGT_LOGLINE);
    ui.timers.Fire(d, shell::kStartupTimerClose);
  };
  {
    shell::CStarupDlg startup;
    startup.DoModal();
  }
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(duringTemp, list);
  EXPECT_EQ(duringLog, list);
  EXPECT_EQ(targets.GetStatusTarget(app::TGT_LOGLINE), &before);
  EXPECT_EQ(targets.GetStatusTarget(app::TGT_TEMPLINE), nullptr);
}

TEST_F(AppStart, StoredWidth300GivesACentred430By322WindowAndTheFileKeeps300) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  QWidget* w = keln.MainFrame()->GetSafeHwnd();
  EXPECT_EQ(w->width(), 430);
  EXPECT_EQ(w->height(), 322);
  QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(w->x(), area.x() + (area.width() - 430) / 2);
  EXPECT_EQ(w->y(), area.y() + (area.height() - 322) / 2);
  EXPECT_EQ(keln.Settings().WinSizeWidth, 430);
  keln.ExitInstance();
  ASSERT_TRUE(shutDownSaved());
  EXPECT_NE(readText(settingsFile()).find("WinSizeWidth=300"), std::string::npos);
}

TEST_F(AppStart, MaximisedStartIgnoresTheStoredWidth) {
  shipSettings("[Generic]\nShowMaximized=TRUE\nWinSizeWidth=300\n");
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  EXPECT_TRUE(keln.MainFrame()->GetSafeHwnd()->isMaximized());
  EXPECT_EQ(keln.Settings().WinSizeWidth, 300);
  keln.ExitInstance();
}

TEST_F(AppStart, MissingUIModuleIsShownAndEndsTheStart) {
  fs::remove(program / "uitxten.so");
  shell::CKelnGuiApp keln(services());
  EXPECT_FALSE(keln.InitInstance());
  EXPECT_EQ(shownTexts(),
            std::vector<std::string>{"Unable to load " + (program / "uitxten.so").string() + "."});
  EXPECT_EQ(keln.MainFrame(), nullptr);
  EXPECT_EQ(keln.ExitInstance(), 1) << "a failed start ends with a failure code";
  EXPECT_FALSE(shutDownSaved());
}

TEST_F(AppStart, EngineThatFailsToStartEndsWithoutSavingSettings) {
  // A world whose engine answers for another version: the session refuses it.
  fs::path world = keln::test::freshFolder("world") / "world.ini";
  std::ofstream(world) << "[engine]\nversion = 9.9.9\n";
  setenv("KELN_ENGINE_WORLD", world.c_str(), 1);
  shell::CKelnGuiApp keln(services());
  EXPECT_FALSE(keln.InitInstance());
  unsetenv("KELN_ENGINE_WORLD");
  EXPECT_FALSE(keln.GetApi()->mf_IsInitialized());
  ASSERT_EQ(ui.boxes.shown.size(), 1u) << "the session's own message";
  EXPECT_NE(ui.boxes.shown[0].text.find("wrong version"), std::string::npos);
  EXPECT_EQ(keln.MainFrame(), nullptr);
  EXPECT_FALSE(keln.StartupComplete());
  EXPECT_EQ(keln.ExitInstance(), 1);
  EXPECT_FALSE(shutDownSaved());
}

// A command line the program cannot use ends it at once with the usage on
// standard error and 2: no window waits for a caller that runs "/B /X".
TEST_F(AppStart, AnUnusableCommandLineEndsWithTheUsageAndTwo) {
  const std::vector<std::vector<std::string>> lines = {
      {"/Q"}, {"/B", "/X"}, {"/V"}, {"/B", "/Q", "/X", "job.kbf"}, {"/B", "/X", "a.kbf", "b.kbf"}};
  for (const std::vector<std::string>& line : lines) {
    SCOPED_TRACE(::testing::PrintToString(line));
    args = line;
    shell::CKelnGuiApp keln(services());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(keln.InitInstance());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Usage: keln"), std::string::npos) << err;
    EXPECT_EQ(keln.MainFrame(), nullptr);
    EXPECT_TRUE(ui.boxes.shown.empty());
    EXPECT_EQ(keln.ExitInstance(), 2);
    EXPECT_FALSE(shutDownSaved());
  }
}

// --help, -h and --version print the usage (--version the version before
// it) on standard output and end with 0, before any window or engine.
TEST_F(AppStart, HelpAndVersionPrintTheUsageAndEndWithZero) {
  for (const char* word : {"--help", "-h", "--version"}) {
    SCOPED_TRACE(word);
    args = {word};
    shell::CKelnGuiApp keln(services());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(keln.InitInstance());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(out.find("Usage: keln"), std::string::npos) << out;
    EXPECT_NE(out.find("2 the command line cannot be used"), std::string::npos) << out;
    const std::string version = std::string(app::kProductName) + " " + app::kVersionText + "\n";
    EXPECT_EQ(out.rfind(version, 0) == 0, std::string(word) == "--version") << out;
    EXPECT_EQ(keln.MainFrame(), nullptr);
    EXPECT_EQ(keln.ExitInstance(), 0);
    EXPECT_FALSE(shutDownSaved());
  }
}

// The program itself without a display: a batch opened from the desktop
// ends at once with 1 and the reason (Qt never starts, so nothing waits for
// a display), and --version answers before anything else.
TEST_F(AppStart, TheProgramWithoutADisplayRefusesADesktopBatchAndAnswersVersion) {
  const fs::path job = keln::test::freshFolder("desktop") / "job.kbf";
  std::ofstream(job) << "# nothing\n";
  const std::string keln = (shell::test::kBin / "keln").string();
  const std::vector<std::string> noDisplay = {
      "env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"};
  std::vector<std::string> desktop = noDisplay;
  desktop.insert(desktop.end(), {keln, "/B", "/D", job.string()});
  const keln::test::ToolResult refused = keln::test::runTool(desktop);
  EXPECT_EQ(refused.exitCode, 1) << refused.err;
  EXPECT_NE(refused.err.find(job.string() + " was opened from the desktop"), std::string::npos)
      << refused.err;
  std::vector<std::string> version = noDisplay;
  version.insert(version.end(), {keln, "--version"});
  const keln::test::ToolResult answered = keln::test::runTool(version);
  EXPECT_EQ(answered.exitCode, 0) << answered.err;
  EXPECT_EQ(answered.out.rfind(std::string(app::kProductName) + " " + app::kVersionText, 0), 0u)
      << answered.out;
}

// SIGTERM (as SIGINT and SIGHUP) ends the program as Exit does: the
// running engine call is asked to stop, the settings are saved and the exit
// code says which signal it was.
TEST_F(AppStart, ATerminationSignalEndsTheProgramAndSavesItsSettings) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  int seen = 0;
  {
    shell::TerminationSignals stopSignals([&](int signo) {
      seen = signo;
      keln.EndOnSignal(signo);
    });
    ASSERT_TRUE(stopSignals.Installed());
    ::raise(SIGTERM);
    for (int round = 0; round < 100 && seen == 0; ++round)
      QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  EXPECT_EQ(seen, SIGTERM);
  EXPECT_TRUE(keln.IsInterruptRequested());
  EXPECT_EQ(keln.ExitInstance(), 128 + SIGTERM);
  EXPECT_TRUE(shutDownSaved());
}

// A stop request during start-up ends the program there, as Exit would: the
// event loop never starts to wait for a window nobody asked for, the exit
// code names the signal, and the settings and the layout are saved once the
// main window was made, never before. The signal is sent at each step of
// start-up, and once from inside the start-up window's own event loop,
// which used to take it and let start-up go on into an event loop nothing
// ended.
TEST_F(AppStart, ATerminationSignalDuringStartUpEndsTheStartThere) {
  using shell::StartupStep;
  const struct Case {
    const char* name;
    std::optional<StartupStep> sentAt;  // none: from the start-up window's loop
    bool mainWindowMade;
  } cases[] = {
      {"before the start-up window", StartupStep::TextsLoaded, false},
      {"inside the start-up window's loop", std::nullopt, false},
      {"after the start-up window", StartupStep::StartupWindowClosed, false},
      {"with the main window shown", StartupStep::MainWindowShown, true},
      {"as start-up ends", StartupStep::Done, true},
  };
  const auto normalStartup = ui.modal.byTemplate[shell::CStarupDlg::IDD];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(settingsFile());
    shell::CKelnGuiApp* started = nullptr;
    ui.modal.byTemplate[shell::CStarupDlg::IDD] = normalStartup;
    if (!c.sentAt) {
      // The window's loop runs the engine start and takes the signal.
      ui.modal.byTemplate[shell::CStarupDlg::IDD] = [&](ui::Dialog& d) {
        ::raise(SIGTERM);
        ui.timers.Fire(d, shell::kStartupTimerStart);
        for (int round = 0; round < 100 && started->StopSignal() == 0; ++round)
          ui::testing::RunEventLoopOnce();
        EXPECT_EQ(started->StopSignal(), SIGTERM) << "the window's loop never took the signal";
        ui.timers.Fire(d, shell::kStartupTimerClose);
      };
    }
    shell::StartupServices s = services();
    // Should start-up go on into the event loop, this ends it, so that the
    // case fails instead of waiting for ever.
    QTimer loopGuard;
    loopGuard.setSingleShot(true);
    bool loopRan = false;
    QObject::connect(&loopGuard, &QTimer::timeout, [&] {
      loopRan = true;
      if (started && started->MainFrame())
        started->MainFrame()->DestroyWindow();
    });
    s.onStep = [&](StartupStep step) {
      if (step == StartupStep::Done)
        loopGuard.start(0);
      if (c.sentAt && step == *c.sentAt)
        ::raise(SIGTERM);
    };
    shell::CKelnGuiApp keln(std::move(s));
    started = &keln;
    int exitCode = -1;
    {
      shell::TerminationSignals stopSignals([&](int signo) { keln.EndOnSignal(signo); });
      ASSERT_TRUE(stopSignals.Installed());
      exitCode = keln.Run();
    }
    EXPECT_FALSE(loopRan) << "start-up went on into the event loop";
    EXPECT_EQ(keln.StopSignal(), SIGTERM);
    EXPECT_EQ(exitCode, 128 + SIGTERM);
    EXPECT_EQ(shutDownSaved(), c.mainWindowMade);
    EXPECT_EQ(readText(settingsFile()).find("ColumnWidths=") != std::string::npos, c.mainWindowMade)
        << "the layout is kept as Exit keeps it";
    EXPECT_TRUE(ui.boxes.shown.empty()) << ::testing::PrintToString(shownTexts());
  }
  ui.modal.byTemplate[shell::CStarupDlg::IDD] = normalStartup;
}

TEST_F(AppStart, SecondStartOfTheSameUserRaisesTheFirstAndWritesNoEvent) {
  keln::win::SingleInstance first(instanceName);
  ASSERT_EQ(first.claim(), keln::win::InstanceClaim::First);
  std::atomic<int> raised{0};
  first.setRaiseHandler([&] { ++raised; });
  std::thread loop([&] { first.serviceRequests(10000); });

  shell::CKelnGuiApp keln(services());
  EXPECT_FALSE(keln.InitInstance());
  loop.join();
  EXPECT_EQ(raised.load(), 1);
  EXPECT_TRUE(log.events.empty());
  EXPECT_TRUE(ui.boxes.shown.empty());
  EXPECT_FALSE(fs::exists(settingsFile())) << "the second process touches no settings";
  EXPECT_EQ(keln.ExitInstance(), 0);
}

// A caller of "/B file /X" waits for the batch's exit code: a second start
// that hands over to the running program must not report a batch that ran.
TEST_F(AppStart, SecondStartWithABatchToRunEndsWithAFailureAndSaysWhy) {
  keln::win::SingleInstance first(instanceName);
  ASSERT_EQ(first.claim(), keln::win::InstanceClaim::First);
  std::thread loop([&] { first.serviceRequests(10000); });
  args = {"/B", "/home/u/start/job.kbf", "/X"};
  shell::CKelnGuiApp keln(services());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(keln.InitInstance());
  const std::string err = testing::internal::GetCapturedStderr();
  loop.join();
  EXPECT_NE(err.find("Another instance"), std::string::npos) << err;
  EXPECT_NE(err.find("job.kbf"), std::string::npos) << err;
  EXPECT_NE(keln.ExitInstance(), 0);
}

// A later start ends with 0 only when the running window took what it was
// started for: a bare start (brought forward) and a batch opened from the
// desktop (asked about there). A batch from a terminal, a project, or a
// batch the running instance refuses ends with 1 and says why on standard
// error. A "/B file" start once ended with 0 although nothing ran.
TEST_F(AppStart, ASecondStartEndsWithZeroOnlyWhenTheRunningWindowTookItsFile) {
  const struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::vector<std::string> handed;  // what the running instance was given
    std::vector<std::string> said;    // on standard error
  } cases[] = {
      {"a bare start", {}, 0, {}, {}},
      {"a batch opened from the desktop",
       {"/B", "/D", "job.kbf"},
       0,
       {"/B", "/D", "/home/u/start/job.kbf"},
       {}},
      {"a desktop batch the running instance refuses",
       {"/B", "/D", "refused.kbf"},
       1,
       {"/B", "/D", "/home/u/start/refused.kbf"},
       {"KELN is already running: it runs without a display.",
        "the batch /home/u/start/refused.kbf was not run."}},
      {"a batch from a terminal",
       {"/B", "job.kbf"},
       1,
       {},
       {"Another instance of KELN is running: the batch /home/u/start/job.kbf was not run."}},
      {"a project", {"/V", "p.vol"}, 1, {}, {"/home/u/start/p.vol was not opened"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    keln::win::SingleInstance first(instanceName);
    ASSERT_EQ(first.claim(), keln::win::InstanceClaim::First);
    std::vector<std::string> handed;
    first.setHandOverHandler([&](const std::vector<std::string>& arguments) {
      handed = arguments;
      return arguments.back().find("refused") != std::string::npos
                 ? std::string("it runs without a display.")
                 : std::string();
    });
    std::thread loop([&] { first.serviceRequests(10000); });
    args = c.args;
    shell::CKelnGuiApp keln(services());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(keln.InitInstance());
    const std::string err = testing::internal::GetCapturedStderr();
    loop.join();
    EXPECT_EQ(handed, c.handed);
    for (const std::string& words : c.said)
      EXPECT_NE(err.find(words), std::string::npos) << err;
    if (c.said.empty()) {
      EXPECT_EQ(err, "");
    }
    EXPECT_EQ(keln.ExitInstance(), c.exitCode);
    EXPECT_FALSE(fs::exists(settingsFile())) << "the second process touches no settings";
  }
}

// The start timer posts the engine start; the close timer, due at the same
// moment, must find it done instead of waiting five more seconds.
TEST_F(AppStart, StartupWindowClosesOnTheFirstCloseTickAfterTheEngineStart) {
  bool endedAtOnce = false;
  int nextClose = -1;
  ui.modal.byTemplate[shell::CStarupDlg::IDD] = [&](ui::Dialog& d) {
    ui.timers.Fire(d, shell::kStartupTimerStart);
    ui.timers.Fire(d, shell::kStartupTimerClose);  // no event loop in between
    endedAtOnce = d.IsEnded();
    nextClose = ui.timers.Interval(d, shell::kStartupTimerClose);
    if (!endedAtOnce) {
      ui::testing::RunEventLoopOnce();
      ui.timers.Fire(d, shell::kStartupTimerClose);
    }
  };
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  EXPECT_TRUE(endedAtOnce);
  EXPECT_EQ(nextClose, -1) << "the close timer was started again";
  keln.ExitInstance();
}

TEST_F(AppStart, RunningProgramComesForwardForASecondStartOfItsUser) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  QWidget* w = keln.MainFrame()->GetSafeHwnd();
  w->showMinimized();
  ASSERT_TRUE(w->isMinimized());
  // The second start does not wait for the answer; the program answers
  // when its event loop looks at the request.
  keln::win::SingleInstance second(instanceName);
  EXPECT_EQ(second.claim(/*replyTimeoutMs=*/1), keln::win::InstanceClaim::RaiseRunning);
  ui::testing::RunEventLoopOnce();
  EXPECT_FALSE(w->isMinimized());
  keln.ExitInstance();
}

TEST_F(AppStart, StartOfAnotherUserWarnsWritesOneEventAndEnds) {
  keln::win::SingleInstance first(instanceName);
  ASSERT_EQ(first.claim(), keln::win::InstanceClaim::First);
  actingUid = geteuid() + 1;
  shell::CKelnGuiApp keln(services());
  EXPECT_FALSE(keln.InitInstance());
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.events[0].source, "KELN-Studio 8.01");
  EXPECT_EQ(log.events[0].id, 0x40020100u);
  EXPECT_EQ(shownTexts(), std::vector<std::string>{"Another user is using KELN.\nIt is not allowed "
                                                   "to start multiple instances of KELN."});
  EXPECT_EQ(keln.ExitInstance(), 1) << "a refused start ends with a failure code";
}

TEST_F(AppStart, ClosingTheMainWindowSavesTheSettingsAndTheBarLayout) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  keln.MainFrame()->GetSafeHwnd()->close();
  ui::testing::RunEventLoopOnce();
  keln.ExitInstance();
  EXPECT_TRUE(shutDownSaved());
  const std::string text = readText(settingsFile());
  EXPECT_NE(text.find("KELN.INI-Summary]"), std::string::npos) << text;
}

// A start whose name is free (another network namespace has names of its
// own) while its user's instance holds the lock in the settings folder is
// refused with the reason: in a box, or for "/B ... /X" on standard error
// with the failure code. It touches no settings.
TEST_F(AppStart, StartBesideAnInstanceItCannotReachIsRefused) {
  keln::win::SingleInstance running(shell::test::uniqueInstanceName(), std::nullopt,
                                    app::InstanceLockFile(appData));
  ASSERT_EQ(running.claim(), keln::win::InstanceClaim::First) << running.errorText();
  {
    shell::CKelnGuiApp keln(services());
    EXPECT_FALSE(keln.InitInstance());
    EXPECT_EQ(shownTexts(), std::vector<std::string>{app::kRunningElsewhereText});
    EXPECT_FALSE(fs::exists(settingsFile()));
    keln.ExitInstance();
  }
  ui.boxes.shown.clear();
  args = {"/B", "/home/u/start/job.kbf", "/X"};
  shell::CKelnGuiApp keln(services());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(keln.InitInstance());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ui.boxes.shown.empty()) << ::testing::PrintToString(shownTexts());
  EXPECT_NE(err.find(app::kRunningElsewhereText), std::string::npos) << err;
  EXPECT_NE(err.find("job.kbf was not run"), std::string::npos) << err;
  EXPECT_EQ(keln.ExitInstance(), 1);
  EXPECT_FALSE(fs::exists(settingsFile()));
}

// The program itself, started in a network namespace of its own (as in a
// sandbox or container) over the same home: the abstract name is free
// there, the lock is not, and the batch is refused with the failure code.
TEST_F(AppStart, ProgramInAnotherNetworkNamespaceIsRefused) {
  if (!keln::test::toolAvailable("unshare") ||
      keln::test::runTool({"unshare", "-n", "true"}).exitCode != 0)
    GTEST_SKIP() << "this user may not make a network namespace (unshare -n needs root)";
  const std::optional<fs::path> home = app::SystemFolders::real().appData(true);
  ASSERT_TRUE(home);
  keln::win::SingleInstance running(shell::test::uniqueInstanceName(), std::nullopt,
                                    app::InstanceLockFile(home));
  ASSERT_EQ(running.claim(), keln::win::InstanceClaim::First) << running.errorText();
  const fs::path job = keln::test::freshFolder("batch") / "job.kbf";
  std::ofstream(job) << "# nothing\n";
  const keln::test::ToolResult second = keln::test::runTool(
      {"unshare", "-n", (shell::test::kBin / "keln").string(), "/B", job.string(), "/X"});
  EXPECT_EQ(second.exitCode, 1) << second.err;
  EXPECT_NE(second.err.find(app::kRunningElsewhereText), std::string::npos) << second.err;
  EXPECT_NE(second.err.find("was not run"), std::string::npos) << second.err;
  EXPECT_FALSE(fs::exists(*home / app::SettingsFolderName() / app::kSettingsFileName));
}

namespace shell::test {
namespace {

// The program without a display, as a scheduled job runs "/B job /X" over a
// world the engine cannot start on: its start-up failure once opened a box
// nobody could close, and the run never ended. It ends at once with 1, the
// box's words on standard error. The run is bounded by `timeout`, so a box
// that waits again fails the test (124) instead of holding it; in a network
// namespace of its own where the machine allows one, so that no other
// start of the program on the machine is taken for this one's instance.
// After the codes the engine's reason follows in words (the codes alone
// said nothing), and a folder given as the world file is refused, not taken
// for a world without devices.
TEST(HeadlessBatch, ABrokenWorldEndsTheRunAtOnceWithItsReason) {
  const fs::path folder = keln::test::freshFolder("headless");
  const fs::path job = folder / "job.kbf";
  std::ofstream(job) << "# nothing\n";
  const fs::path notAWorld = folder / "notaworld.ini";
  std::ofstream(notAWorld) << "\x7f"
                              "ELF this is no world file\n[engine\nversion = \n";
  const bool ownNetwork = keln::test::toolAvailable("unshare") &&
                          keln::test::runTool({"unshare", "-n", "true"}).exitCode == 0;
  struct Case {
    const char* name;
    fs::path world;
    std::string reason;
  };
  const Case cases[] = {
      {"not a world file", notAWorld, notAWorld.string() + " line 1: "},
      {"a missing world file", folder / "missing.ini",
       (folder / "missing.ini").string() + ": the world file does not exist"},
      {"a folder", folder, folder.string() + ": the world file is a folder, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv world("KELN_ENGINE_WORLD", c.world.c_str());
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    std::vector<std::string> argv = {"timeout", "-k", "5", "60"};
    if (ownNetwork)
      argv.insert(argv.end(), {"unshare", "-n"});
    argv.insert(argv.end(), {(kBin / "keln").string(), "/B", job.string(), "/X"});
    const keln::test::ToolResult run = keln::test::runTool(argv);
    EXPECT_EQ(run.exitCode, 1) << (run.exitCode == 124 ? "still running after 60 s" : run.err);
    // The engine refused the world (class 2, code 200).
    EXPECT_NE(run.err.find("Cannot initialize KELN Toolkit (2, 200,"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace shell::test
