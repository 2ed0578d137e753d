// The main frame's context help: Shift+F1 (or the toolbar's help button)
// starts help mode; the next left click shows the help text of the control
// under it and ends help mode.
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMainWindow>
#include <QMouseEvent>

#include <shell/frame/mainframe.h>

namespace shell {

namespace {

// Catches the one help-mode click anywhere in the program. The click is
// the frame's, as with a captured mouse: no control under it sees it. The
// popup opens once the button is up again, so neither half of the click
// reaches the popup and closes it.
class HelpClickFilter : public QObject {
 public:
  explicit HelpClickFilter(CMainFrame* frame) : frame_(frame) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
      return QObject::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
      return QObject::eventFilter(watched, event);
    if (type == QEvent::MouseButtonPress) {
      pressed_ = true;
    } else if (type == QEvent::MouseButtonRelease && pressed_) {
      pressed_ = false;
      const QPoint at = mouse->globalPosition().toPoint();
      CMainFrame* frame = frame_;
      // Tied to the frame's window: a frame gone by then shows nothing.
      QMetaObject::invokeMethod(
          frame->MainWindow(), [frame, at] { frame->OnHelpClick(at); }, Qt::QueuedConnection);
    }
    return true;
  }

 private:
  CMainFrame* frame_;
  bool pressed_ = false;
};

}  // namespace

void CMainFrame::OnContextHelp() {
  if (helpClickFilter_)
    return;
  helpMode_ = 1;
  helpClickFilter_ = new HelpClickFilter(this);
  qApp->installEventFilter(helpClickFilter_);
  QApplication::setOverrideCursor(Qt::WhatsThisCursor);
}

void CMainFrame::EndHelpMode() {
  helpMode_ = 0;
  if (!helpClickFilter_)
    return;
  qApp->removeEventFilter(helpClickFilter_);
  // The filter may be the caller: let it go when the event is done.
  helpClickFilter_->deleteLater();
  helpClickFilter_ = nullptr;
  QApplication::restoreOverrideCursor();
}

bool CMainFrame::OnHelpClick(QPoint screenPos) {
  QMainWindow* window = MainWindow();
  if (!helpMode_ || !window)
    return true;
  // Help mode ends with this click, wherever it lands.
  EndHelpMode();
  const QRect frame = window->frameGeometry();
  const bool inside = screenPos.x() > frame.left() && screenPos.x() < frame.right() &&
                      screenPos.y() > frame.top() && screenPos.y() < frame.bottom();
  if (!inside)
    return false;
  QWidget* under = QApplication::widgetAt(screenPos);
  // A toolbar button is its command: its help is the command's own text,
  // the line the status bar shows for it.
  if (const int command = ToolbarCommandAt(under)) {
    help_.ShowText(Router().Prompt(command), screenPos);
    return true;
  }
  help_.OnHelpInfo(ui::HelpInfo{ui::ControlIdOf(under), screenPos});
  return true;
}

}  // namespace shell
