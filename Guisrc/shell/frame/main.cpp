// keln: the program. The application object runs start-up, the event loop
// and the shut-down; its exit code is the process's.
#include <QApplication>

#include <shell/frame/kelnguiapp.h>

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  // The main frame ends the loop itself when it is destroyed; the start-up
  // window closing before the frame exists must not.
  qt.setQuitOnLastWindowClosed(false);

  shell::StartupServices services;
  const QStringList arguments = QApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i)
    services.args.push_back(arguments[i].toStdString());
  shell::CKelnGuiApp keln(std::move(services));
  return keln.Run();
}
