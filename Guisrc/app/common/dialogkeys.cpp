/*
 * Adds event filters to dialog widgets. EventWatcher is parented to its widget, so it is deleted
 * with it; it runs a callback for one event type and lets the event go on. DialogKeyFilter watches
 * a widget and its focusable children and swallows Escape and Enter. It hands Ctrl, Alt and
 * function-key combinations to the accelerators callback, whose answer decides whether the key
 * stops there.
 */
#include <app/common/dialogkeys.h>

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace app {

namespace {

class EventWatcher : public QObject {
 public:
  EventWatcher(QObject* parent, QEvent::Type type, std::function<void()> onEvent)
      : QObject(parent), type_(type), onEvent_(std::move(onEvent)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == type_)
      onEvent_();
    return QObject::eventFilter(watched, event);
  }

 private:
  QEvent::Type type_;
  std::function<void()> onEvent_;
};

}  // namespace

void OnEvent(QWidget* w, QEvent::Type type, std::function<void()> onEvent) {
  if (w)
    w->installEventFilter(new EventWatcher(w, type, std::move(onEvent)));
}

void OnResize(QWidget* w, std::function<void()> onResize) {
  OnEvent(w, QEvent::Resize, std::move(onResize));
}

void DialogKeyFilter::Watch(QWidget* w) {
  if (!w)
    return;
  w->installEventFilter(this);
  // Only children that exist when Watch runs get the filter; widgets added later need another
  // call.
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
  // Returning true ends the key here, so no default button or close action in the dialog sees it.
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
  // The keypad flag is dropped, so a keypad key builds the same sequence as its main-keyboard
  // twin.
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  // Plain typing stays with the control (arrows, letters for type-ahead).
  const bool command = (mods & (Qt::ControlModifier | Qt::AltModifier)) ||
                       (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35);
  if (!command || !accel_)
    return QObject::eventFilter(watched, event);
  // For example, Ctrl+W becomes one QKeySequence; a false answer lets the control handle the key
  // as usual.
  return accel_(QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key->key()))));
}

}  // namespace app
