// Widget tests need a QApplication. This environment makes one on the
// offscreen platform before the first test (the test main has already set
// QT_QPA_PLATFORM) and turns every Qt warning into a test failure, so a
// bad connection or a widget misuse cannot pass unnoticed.
#include <gtest/gtest.h>

#include <QApplication>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>

namespace {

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
  }

 private:
  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] testing::Environment* const g_env =
    testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
