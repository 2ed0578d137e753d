// The focus after a long operation, on a real X display: it goes back to the
// window the operation was started from. The end of every operation raised
// the main window, so a window without an owner (the new-project wizard)
// went under it while the user was still working in it.
#include <gtest/gtest.h>
#include <kelnui/busyframe.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

namespace {

// The X server has answered every request sent so far and its events are
// handled: a focus change asked for has happened by now.
void Settle() {
  QGuiApplication::sync();
  QCoreApplication::processEvents();
}

TEST(BusyFrameDisplay, TheWindowThatHadTheFocusGetsItBack) {
  struct Case {
    const char* name;
    bool fromOwnWindow;  // started from a window without an owner
  };
  for (const Case& c :
       {Case{"from the main window", false}, Case{"from a window of its own", true}}) {
    SCOPED_TRACE(c.name);
    QWidget main;
    main.setWindowTitle("main");
    main.resize(300, 200);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QDialog own;  // no owner, as the new-project wizard
    own.setWindowTitle("own");
    own.resize(200, 100);
    if (c.fromOwnWindow) {
      own.show();
      own.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&own));
    }
    QWidget* const started = c.fromOwnWindow ? static_cast<QWidget*>(&own) : &main;
    { ui::BusyFrame frame(&main); }
    Settle();
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(QApplication::activeWindow(), started);
  }
}

}  // namespace
