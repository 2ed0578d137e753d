#include <app/shellutil/extappl.h>
#include <kelnui/messages.h>
#include <kelnui/services.h>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>

namespace app {
namespace {

// Swallows the user's input for the whole application while installed.
class InputBlocker : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::Close:
        // The window manager's close (spontaneous: the user's, as a click
        // is) would close the program's windows under the running tool,
        // whose end then goes to a window that is gone. The program's own
        // closes are not spontaneous and go on.
        if (!e->spontaneous())
          return QObject::eventFilter(watched, e);
        e->ignore();
        return true;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
        return true;
      default:
        return QObject::eventFilter(watched, e);
    }
  }
};

}  // namespace

CExtAppl::CExtAppl(ui::Wnd* owner) : owner_(owner) {
  auto* w = new QWidget(owner ? owner->GetSafeHwnd() : nullptr);
  w->setEnabled(false);
  w->setGeometry(0, 0, 0, 0);
  w->hide();
  AttachWidget(w);
}

CExtAppl::~CExtAppl() {
  DestroyWindowNow();
}

bool CExtAppl::Run(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& workingFolder) {
  process_ = std::make_unique<QProcess>();
  process_->setProgram(QString::fromStdString(program));
  QStringList args;
  for (const std::string& a : arguments)
    args << QString::fromStdString(a);
  process_->setArguments(args);
  if (!workingFolder.empty())
    process_->setWorkingDirectory(QString::fromStdString(workingFolder));
  process_->setProcessChannelMode(QProcess::ForwardedChannels);
  process_->setInputChannelMode(QProcess::ForwardedInputChannel);

  finished_ = false;
  notified_ = false;
  process_->start();
  if (!process_->waitForStarted(-1)) {
    finished_ = notified_ = true;
    ui::Services().messageBoxes->Show(
        GetSafeHwnd(), {"Problem starting external function/application", "ERROR", ui::MB_OK});
    return false;
  }
  if (process_->state() != QProcess::NotRunning) {
    QEventLoop loop;
    QObject::connect(process_.get(), &QProcess::finished, &loop, &QEventLoop::quit);
    InputBlocker blocker;
    QCoreApplication::instance()->installEventFilter(&blocker);
    if (process_->state() != QProcess::NotRunning)
      loop.exec();
    QCoreApplication::instance()->removeEventFilter(&blocker);
  }
  // The loop also ends at once while the application is ending; the program
  // is still let finish, never killed half-way through the file it writes.
  if (process_->state() != QProcess::NotRunning)
    process_->waitForFinished(-1);
  exitCode_ = process_->exitCode();
  crashed_ = process_->exitStatus() == QProcess::CrashExit;
  finished_ = true;
  NotifyOwner();
  return true;
}

void CExtAppl::OnTimer(int id) {
  if (id != 1 || !process_ || process_->state() != QProcess::NotRunning)
    return;
  finished_ = true;
  (void)KillTimer(1);  // it runs: it just fired
  NotifyOwner();
}

void CExtAppl::NotifyOwner() {
  if (notified_)
    return;
  notified_ = true;
  if (owner_)
    owner_->SendMessage(ui::WM_EXTPROG_ENDED, 0, 0);
}

}  // namespace app
