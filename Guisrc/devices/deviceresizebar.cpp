#include <devices/deviceresizebar.h>

#include <QDockWidget>
#include <QEvent>
#include <QMouseEvent>

namespace devices {

namespace {

// Clicks on the bar's own area (its title) neither start a drag nor float
// the bar; the device window inside gets its clicks as usual.
class BarClickFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && (event->type() == QEvent::MouseButtonPress ||
                                event->type() == QEvent::MouseButtonDblClick)) {
      return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

CDeviceResizeBar::CDeviceResizeBar() = default;

CDeviceResizeBar::~CDeviceResizeBar() {
  // The dialog's window lives inside the bar's: let it go first.
  dlg_.DestroyWindow();
}

bool CDeviceResizeBar::Create(const std::string& name, ui::MDIFrameWnd* frame, QSize defaultSize,
                              int id) {
  if (!ui::SizingControlBar::Create(name, frame, defaultSize, id))
    return false;
  if (!dlg_.Create(Dock()) || !dlg_.window())
    return false;
  SetContent(dlg_.window());
  Dock()->installEventFilter(new BarClickFilter(Dock()));
  return true;
}

}  // namespace devices
