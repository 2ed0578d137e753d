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

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#ifdef KELN_TEST_X_SERVER
// On an X display Qt talks to the session bus, and libdbus keeps a buffer
// to the end of the process that LeakSanitizer (asan preset) would report
// as the program's. Read by the sanitizer at start-up; without it the
// function is never called.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
#endif

namespace {

#ifdef KELN_TEST_X_SERVER
// A private X server for this test program; stopped at the end.
class XServer {
 public:
  // False (with the reason in error) when Xvfb could not be started.
  bool Start(std::string* error) {
    int fds[2];
    if (pipe(fds) != 0) {
      *error = "pipe failed";
      return false;
    }
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                          "1280x1024x24", "-nolisten",  "tcp",      "-noreset", nullptr};
    pid_ = fork();
    if (pid_ == 0) {
      // The server ends with this test program, however that ends (a
      // crash, a test timeout's kill).
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(fds[0]);
      // The server's own chatter (keymap warnings) is not the test's output.
      const int quiet = open("/dev/null", O_WRONLY);
      if (quiet >= 0)
        dup2(quiet, 2);
      execvp("Xvfb", const_cast<char**>(argv));
      _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      pid_ = 0;
      *error = "Xvfb could not be started";
      return false;
    }
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
      number += c;
    close(fds[0]);
    if (number.empty()) {
      *error = "Xvfb did not start (is the xvfb package installed?)";
      return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return true;
  }
  void Stop() {
    if (pid_ <= 0)
      return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
  }
  ~XServer() { Stop(); }

 private:
  pid_t pid_ = 0;
};
#endif

void failOnWarnings(QtMsgType type, const QMessageLogContext&, const QString& msg) {
  if (type == QtDebugMsg || type == QtInfoMsg)
    return;
  // The offscreen platform cannot honour some window-manager requests; these
  // say nothing about the program.
  if (msg.contains(QLatin1String("This plugin does not support")))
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
  XServer server_;
#endif
  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] testing::Environment* const g_env =
    testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
