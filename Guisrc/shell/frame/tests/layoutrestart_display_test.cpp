// The main window's layout across restarts on a real X display under a
// window manager (openbox): a maximised window is placed by the manager
// after it is shown, which is where bar sizes were lost before.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <app/logwindow/logresizebar.h>
#include <resource/commands.h>
#include <shell/frame/tests/mainframe_fixture.h>
#include <shell/frame/tests/wmclose.h>

namespace shell {

namespace {

using test::MainFrameTest;

// The window manager works in its own process: on a busy machine it may
// take a while to map, maximise and restack.
constexpr int kWindowManagerMs = 20000;

// What a start shows of the layout.
struct Layout {
  bool maximized = false;
  QSize window;
  int device = 0;  // the bars' heights
  int log = 0;
  bool logShown = false;
  bool logFloating = false;
  bool showLogSetting = false;
  std::vector<int> columns;
};

std::ostream& operator<<(std::ostream& out, const Layout& l) {
  out << (l.maximized ? "maximised " : "normal ") << l.window.width() << "x" << l.window.height()
      << ", device " << l.device << ", log " << l.log << (l.logShown ? " shown" : " hidden")
      << (l.logFloating ? " floating" : " docked")
      << (l.showLogSetting ? ", Show Log on" : ", Show Log off") << ", columns";
  for (int c : l.columns)
    out << " " << c;
  return out;
}

bool operator==(const Layout& a, const Layout& b) {
  return a.maximized == b.maximized && a.window == b.window && a.device == b.device &&
         a.log == b.log && a.logShown == b.logShown && a.logFloating == b.logFloating &&
         a.showLogSetting == b.showLogSetting && a.columns == b.columns;
}

// Leaves the program as a user does, with File > Exit from its running
// event loop: the program's shutdown then closes every window it has.
void exitAsTheUser(CKelnGuiApp& keln) {
  CMainFrame* frame = keln.MainFrame();
  QTimer::singleShot(0, frame->MainWindow(),
                     [frame] { EXPECT_TRUE(frame->Router().Dispatch(res::ID_APP_EXIT)); });
  // A frame that refuses to close would leave the loop running.
  QTimer stuck;
  stuck.setSingleShot(true);
  QObject::connect(&stuck, &QTimer::timeout, [] {
    ADD_FAILURE() << "the program did not end";
    QCoreApplication::quit();
  });
  stuck.start(kWindowManagerMs);
  QApplication::exec();
  keln.ExitInstance();
}

// Waits until the manager has placed the window (maximised when asked to)
// and the frame's layout has followed, then reads it.
Layout settle(CKelnGuiApp& keln, bool maximized) {
  CMainFrame& frame = *keln.MainFrame();
  QMainWindow* window = frame.MainWindow();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window, kWindowManagerMs));
  if (maximized) {
    const QRect area = window->screen()->availableGeometry();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return window->isMaximized() && window->frameGeometry().height() >= area.height() - 2;
        },
        kWindowManagerMs))
        << "the window manager never maximised the window";
  }
  QCoreApplication::processEvents();
  window->layout()->activate();
  Layout l;
  l.maximized = window->isMaximized();
  l.window = window->size();
  l.device = frame.DeviceBar().Dock()->height();
  l.logShown = frame.LogBar().IsVisible();
  l.logFloating = frame.LogBar().IsFloating();
  l.log = l.logShown && !l.logFloating ? frame.LogBar().Dock()->height() : 0;
  l.showLogSetting = keln.Settings().ShowLogWindow;
  devices::CProgressListCtrl* list = frame.DeviceBar().GetDeviceList();
  // The last column fills what the window leaves, so only the others keep
  // the widths the user gave them.
  for (int i = 0; i + 1 < list->GetColumnCount(); ++i)
    l.columns.push_back(list->GetColumnWidth(i));
  return l;
}

// The layout a user leaves (bars sized and the window maximised, or the log
// floated) comes back the same at each of three restarts, each of which
// saves it again on its own exit.
TEST_F(MainFrameTest, LayoutComesBackAsLeftThroughThreeRestartsUnderAWindowManager) {
  test::WindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Error();
  const struct Case {
    const char* name;
    bool maximized;
    bool floatLog;
  } cases[] = {
      {"maximised, both bars sized", true, false},
      {"normal, the log floated", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shipSettings("[Generic]\nShowMaximized=FALSE\nShowLogWindow=TRUE\nShowWelcomeDlg=FALSE\n");
    Layout left;
    {
      shell::CKelnGuiApp keln(services());
      ASSERT_TRUE(keln.InitInstance());
      CMainFrame* frame = keln.MainFrame();
      QMainWindow* window = frame->MainWindow();
      if (c.maximized)
        window->showMaximized();
      else
        window->resize(1000, 760);
      settle(keln, c.maximized);
      window->resizeDocks({frame->DeviceBar().Dock(), frame->LogBar().Dock()}, {273, 242},
                          Qt::Vertical);
      devices::CProgressListCtrl* list = frame->DeviceBar().GetDeviceList();
      for (int i = 0; i < list->GetColumnCount(); ++i)
        EXPECT_TRUE(list->SetColumnWidth(i, 60 + 10 * i));
      if (c.floatLog) {
        frame->LogBar().Dock()->setFloating(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame->LogBar().Dock(), kWindowManagerMs));
      }
      left = settle(keln, c.maximized);
      if (c.maximized) {
        EXPECT_EQ(left.device, 273);
        EXPECT_EQ(left.log, 242);
      }
      exitAsTheUser(keln);
    }
    for (int start = 1; start <= 3; ++start) {
      SCOPED_TRACE("restart " + std::to_string(start));
      shell::CKelnGuiApp keln(services());
      ASSERT_TRUE(keln.InitInstance());
      const Layout back = settle(keln, c.maximized);
      EXPECT_EQ(back, left);
      if (c.floatLog) {
        // A floating log shown before the main window must not end up
        // behind it.
        const uint64_t log = keln.MainFrame()->LogBar().Dock()->winId();
        const uint64_t main = keln.MainFrame()->MainWindow()->winId();
        EXPECT_TRUE(QTest::qWaitFor([&] { return test::WindowManager::StackedAbove(log, main); },
                                    kWindowManagerMs))
            << "the floating log lies behind the main window";
      }
      if (start == 3 && c.floatLog) {
        // Docked again, the log takes room to show its lines.
        QDockWidget* log = keln.MainFrame()->LogBar().Dock();
        log->setFloating(false);
        EXPECT_TRUE(QTest::qWaitFor([log] { return log->height() >= 100; }, kWindowManagerMs))
            << "the log docked " << log->height() << " pixels high";
      }
      exitAsTheUser(keln);
    }
    std::filesystem::remove_all(appData);
  }
}

// Where a start shows the window, once the manager has placed it.
QRect placedFrame(CKelnGuiApp& keln) {
  QMainWindow* window = keln.MainFrame()->MainWindow();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window, kWindowManagerMs));
  QCoreApplication::processEvents();
  return QRect(window->pos(), window->size());
}

// The size and place the user gives the window (as the shipped settings
// start it: 1024 wide, not maximised) come back at the next start, and
// again after a start that ended maximised; the saved place shows at the
// start even under the shipped width.
TEST_F(MainFrameTest, WindowComesBackWhereAndAsLargeAsTheUserLeftIt) {
  test::WindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Error();
  shipSettings("[Generic]\nShowMaximized=FALSE\nWinSizeWidth=1024\nShowWelcomeDlg=FALSE\n");
  const QRect left(70, 90, 820, 610);
  {
    shell::CKelnGuiApp keln(services());
    ASSERT_TRUE(keln.InitInstance());
    QMainWindow* window = keln.MainFrame()->MainWindow();
    ASSERT_EQ(placedFrame(keln).width(), 1024) << "the shipped width at a first start";
    window->resize(left.size());
    window->move(left.topLeft());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QRect(window->pos(), window->size()) == left; },
                                kWindowManagerMs))
        << "the window manager never moved the window";
    exitAsTheUser(keln);
  }
  {
    shell::CKelnGuiApp keln(services());
    ASSERT_TRUE(keln.InitInstance());
    EXPECT_EQ(placedFrame(keln), left) << "the next start";
    // Maximised at the close: the place before it is the one kept.
    keln.MainFrame()->MainWindow()->showMaximized();
    settle(keln, true);
    exitAsTheUser(keln);
  }
  {
    shell::CKelnGuiApp keln(services());
    ASSERT_TRUE(keln.InitInstance());
    EXPECT_TRUE(settle(keln, true).maximized);
    QMainWindow* window = keln.MainFrame()->MainWindow();
    window->showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QRect(window->pos(), window->size()) == left; },
                                kWindowManagerMs))
        << "un-maximised at " << window->pos().x() << "," << window->pos().y() << " "
        << window->width() << "x" << window->height();
    exitAsTheUser(keln);
  }
}

// A place saved on a screen that is gone (another monitor, a larger
// display) brings the window back on the screen there is, caption and all.
TEST_F(MainFrameTest, APlaceOffEveryScreenComesBackVisible) {
  test::WindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Error();
  shipSettings("[Generic]\nShowMaximized=FALSE\nWinSizeWidth=1024\nShowWelcomeDlg=FALSE\n");
  writeUserSettings(
      "[Generic]\nShowMaximized=FALSE\nWinSizeWidth=1024\nShowWelcomeDlg=FALSE\n"
      "[KELN.INI-MainWindow]\nLeft=4000\nTop=-3000\nWidth=800\nHeight=600\n");
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  QMainWindow* window = keln.MainFrame()->MainWindow();
  const QRect placed = placedFrame(keln);
  const QRect area = window->screen()->availableGeometry();
  EXPECT_EQ(placed.size(), QSize(800, 600)) << "the saved size";
  EXPECT_TRUE(area.contains(window->frameGeometry())) << "the whole window on the screen";
  exitAsTheUser(keln);
}

}  // namespace

}  // namespace shell
