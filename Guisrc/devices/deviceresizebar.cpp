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

void CDeviceResizeBar::OnDialogCreated() {
  Dock()->installEventFilter(new BarClickFilter(Dock()));
}

}  // namespace devices
