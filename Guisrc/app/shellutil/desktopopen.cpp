#include <app/shellutil/desktopopen.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace app {

namespace {

std::chrono::milliseconds& openWait() {
  static std::chrono::milliseconds wait{10000};
  return wait;
}

// One opener and its watch. It lives until the opener has ended (so its
// end is collected), and is the application's, so a watch still running
// when the program ends ends with it.
class OpenerWatch : public QObject {
 public:
  OpenerWatch(const std::string& path, DesktopOpenDone done)
      : QObject(QCoreApplication::instance()), done_(std::move(done)) {
    // The opener's words go where the program's own go, and it reads
    // nothing: a terminal stays the user's.
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.setStandardInputFile(QProcess::nullDevice());
    QObject::connect(&process_, &QProcess::finished, this,
                     [this](int code, QProcess::ExitStatus status) {
                       Tell(status == QProcess::NormalExit && code == 0 ? DesktopOpen::Shown
                                                                        : DesktopOpen::Failed);
                       deleteLater();
                     });
    QObject::connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
      if (e != QProcess::FailedToStart)
        return;
      Tell(DesktopOpen::Failed);
      deleteLater();
    });
    // The viewer coming forward takes the focus from the program's windows.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      QObject::connect(gui, &QGuiApplication::applicationStateChanged, this,
                       [this](Qt::ApplicationState state) {
                         if (state != Qt::ApplicationActive)
                           cameForward_ = true;
                       });
    QTimer::singleShot(openWait(), this, [this] {
      Tell(cameForward_ ? DesktopOpen::Shown : DesktopOpen::NothingShown);
    });
    process_.start(QStringLiteral("xdg-open"), {QString::fromStdString(path)});
  }
  ~OpenerWatch() override {
    // The program ends while the opener waits for the viewer it started:
    // the opener goes, the viewer stays.
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      (void)process_.waitForFinished(1000);  // a killed process ends at once
    }
  }
  OpenerWatch(const OpenerWatch&) = delete;
  OpenerWatch& operator=(const OpenerWatch&) = delete;

 private:
  void Tell(DesktopOpen outcome) {
    if (told_)
      return;
    told_ = true;
    if (done_)
      done_(outcome);
  }

  QProcess process_;
  DesktopOpenDone done_;
  bool told_ = false;
  bool cameForward_ = false;
};

DesktopOpener& opener() {
  static DesktopOpener current;
  return current;
}

}  // namespace

void OpenWithDesktop(const std::string& path, DesktopOpenDone done) {
  if (opener()) {
    const bool shown = opener()(path);
    if (done)
      done(shown ? DesktopOpen::Shown : DesktopOpen::Failed);
    return;
  }
  new OpenerWatch(path, std::move(done));  // owned by the application, goes when the opener ends
}

void SetDesktopOpenWait(std::chrono::milliseconds wait) {
  openWait() = wait;
}

std::chrono::milliseconds DesktopOpenWait() {
  return openWait();
}

void SetDesktopOpener(DesktopOpener replacement) {
  opener() = std::move(replacement);
}

}  // namespace app
