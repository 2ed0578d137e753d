// keln: the program. The application object runs start-up, the event loop
// and the shut-down; its exit code is the process's.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <app/startup/commandline.h>
#include <kelnui/unattended.h>

#include <shell/frame/kelnguiapp.h>
#include <shell/frame/terminationsignals.h>

namespace {

QtMessageHandler g_qtDefault = nullptr;
bool g_headless = false;

// Notes of Qt's platform plugins ("This plugin does not support raise()")
// speak of the display, not of the user's work: a run without a display
// keeps them off the terminal, where a batch's own output goes.
void quietPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const bool platformNote =
      (context.category && std::strncmp(context.category, "qt.qpa", 6) == 0) ||
      text.startsWith(QLatin1String("This plugin does not support"));
  if (g_headless && platformNote && type != QtFatalMsg && type != QtCriticalMsg)
    return;
  if (g_qtDefault)
    g_qtDefault(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
  // A command line that cannot be used ends before Qt needs a display.
  const app::CommandLineSwitches cl = app::ReadCommandLineSwitches(
      std::vector<std::string>(argv + 1, argv + argc), std::filesystem::current_path());
  if (!cl.message.empty()) {
    std::fputs(app::CommandLineRefusal(cl).c_str(), stderr);
    return 2;
  }
  if (cl.help || cl.version) {
    std::fputs(app::CommandLineHelp(cl).c_str(), stdout);
    return 0;
  }
  const bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
  // A batch opened from the desktop waits for the user's word, which nobody
  // can give without a display.
  if (cl.batch && cl.fromDesktop && noDisplay && !std::getenv("QT_QPA_PLATFORM")) {
    std::fputs(app::DesktopBatchRefusal(cl.path).c_str(), stderr);
    return 1;
  }
  // A batch that ends the program ("/B file /X") runs where there is no
  // display too, as from a terminal or a scheduled job: without one, and
  // without a platform the user chose, it runs on the offscreen platform.
  if (cl.batch && cl.exitAfter && noDisplay && !std::getenv("QT_QPA_PLATFORM"))
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  g_qtDefault = qInstallMessageHandler(quietPlatformNotes);
  QApplication qt(argc, argv);
  const QString platform = QGuiApplication::platformName();
  g_headless = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
  // Nobody could close a box there: each one goes to standard error instead
  // and takes the answer that changes nothing.
  if (g_headless)
    ui::AnswerMessageBoxesUnattended();
  // The main frame ends the loop itself when it is destroyed; the start-up
  // window closing before the frame exists must not.
  qt.setQuitOnLastWindowClosed(false);

  shell::StartupServices services;
  const QStringList arguments = QApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i)
    services.args.push_back(arguments[i].toStdString());
  shell::CKelnGuiApp keln(std::move(services));
  shell::TerminationSignals stopSignals([&keln](int signo) { keln.EndOnSignal(signo); });
  return keln.Run();
}
