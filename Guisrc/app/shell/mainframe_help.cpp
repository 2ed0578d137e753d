// The main frame's context help: Shift+F1 (or the toolbar's help button)
// starts help mode; the next left click shows the help text of the control
// under it and ends help mode.
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMainWindow>
#include <QMouseEvent>

#include <app/shell/mainframe.h>

namespace app {

namespace {

// Catches the one help-mode click anywhere in the program.
class HelpClickFilter : public QObject {
 public:
  explicit HelpClickFilter(CMainFrame* frame) : frame_(frame) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) {
        // A click outside the frame shows nothing and goes no further.
        const bool inside = frame_->OnHelpClick(mouse->globalPosition().toPoint());
        return !inside;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  CMainFrame* frame_;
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
  const QWidget* under = QApplication::widgetAt(screenPos);
  help_.OnHelpInfo(ui::HelpInfo{ui::ControlIdOf(under), screenPos});
  return true;
}

}  // namespace app
