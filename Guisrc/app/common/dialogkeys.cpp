#include <app/common/dialogkeys.h>

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace app {

namespace {

class ResizeWatcher : public QObject {
 public:
  ResizeWatcher(QObject* parent, std::function<void()> onResize)
      : QObject(parent), onResize_(std::move(onResize)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize)
      onResize_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onResize_;
};

}  // namespace

void OnResize(QWidget* w, std::function<void()> onResize) {
  if (w)
    w->installEventFilter(new ResizeWatcher(w, std::move(onResize)));
}

void DialogKeyFilter::Watch(QWidget* w) {
  if (!w)
    return;
  w->installEventFilter(this);
  for (QWidget* child : w->findChildren<QWidget*>()) {
    if (child->focusPolicy() != Qt::NoFocus)
      child->installEventFilter(this);
  }
}

bool DialogKeyFilter::IsDialogKey(int qtKey) {
  return qtKey == Qt::Key_Escape || qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter;
}

bool DialogKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress)
    return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (IsDialogKey(key->key()))
    return true;
  switch (key->key()) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
      return QObject::eventFilter(watched, event);  // a modifier on its own
    default:
      break;
  }
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  // Plain typing stays with the control (arrows, letters for type-ahead).
  const bool command = (mods & (Qt::ControlModifier | Qt::AltModifier)) ||
                       (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35);
  if (!command || !accel_)
    return QObject::eventFilter(watched, event);
  return accel_(QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key->key()))));
}

}  // namespace app
