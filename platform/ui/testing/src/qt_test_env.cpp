// Widget tests need a QApplication. This environment makes one before the
// first test and turns every Qt warning into a test failure, so a bad
// connection or a widget misuse cannot pass unnoticed.
//
// Built as keln_qt_test_env it runs on the offscreen platform (the test main
// has already set QT_QPA_PLATFORM). Built as keln_x11_test_env
// (KELN_TEST_X_SERVER) it starts a private X server (Xvfb, on a display
// number the server picks itself, so parallel tests never meet) and runs on
// it: windows there become active and keyboard shortcuts, focus and popups
// behave as on the user's desktop.
#include <gtest/gtest.h>

#include <QApplication>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

// On an X display Qt talks to the session bus; the leak suppressions of the
// sanitizer build (cmake/lsan.supp) that this needs come with every test
// program.
#ifdef KELN_TEST_X_SERVER
#include "kelnui/testing/privatexserver.h"
#endif

namespace {

void failOnWarnings(QtMsgType type, const QMessageLogContext&, const QString& msg) {
  if (type == QtDebugMsg || type == QtInfoMsg)
    return;
  // The offscreen platform cannot honour some window-manager requests; these
  // say nothing about the program.
  if (msg.contains(QLatin1String("This plugin does not support")))
    return;
  // Qt's X11 plugin reports its own race when a window hidden before the
  // window manager mapped it is shown again (a floating bar put back over
  // its frame): the window ends where it should, which the tests check.
  if (msg.contains(QLatin1String("setNetWmStateOnUnmappedWindow() called on mapped window")))
    return;
  ADD_FAILURE() << "Qt message: " << msg.toStdString();
}

class QtEnvironment : public testing::Environment {
 public:
  void SetUp() override {
#ifdef KELN_TEST_X_SERVER
    std::string error;
    if (!server_.Start(&error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
#endif
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt insists on a private runtime folder and warns otherwise.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"))
      chmod(runtime, 0700);
    static int argc = 1;
    static char name[] = "keln-widget-test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(failOnWarnings);
  }
  void TearDown() override {
    qInstallMessageHandler(nullptr);
    app_.reset();
#ifdef KELN_TEST_X_SERVER
    server_.Stop();
#endif
  }

 private:
#ifdef KELN_TEST_X_SERVER
  kelnui::testing::PrivateXServer server_;
#endif
  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] testing::Environment* const g_env =
    testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
