/*
 * Shared behaviour of the layer's own controls, plus the handle used to reach any control by id. A
 * notification or context-menu request goes first to the hooks added by classes built on top, in
 * the order they were added. It reaches the owner window only when no hook takes it. CtrlHandle
 * forwards window calls to its widget and does nothing when the widget is missing. Client
 * coordinates go through the control's client area where it has one.
 */
#include "controlwidget.h"

#include <kelnui/ctrlhandle.h>

namespace ui {

void ControlWidget::addHook(QObject* context, std::function<bool(NotifyInfo&)> hook) {
  hooks_.push_back({context, std::move(hook)});
}

LRESULT ControlWidget::send(NotifyInfo& n) {
  n.id = id();
  // Copied: a hook may add another or end its context.
  const std::vector<Hook> hooks = hooks_;
  for (const Hook& h : hooks) {
    // A hook whose context object has been destroyed is skipped. The first hook that answers true
    // ends the search with whatever result it set.
    if (h.context && h.run(n))
      return n.result;
  }
  if (Wnd* o = owner())
    o->Notify(n);
  return n.result;
}

void ControlWidget::contextMenu(QPoint screenPos) {
  NotifyInfo n;
  n.code = static_cast<int>(WM_CONTEXTMENU);
  n.point = screenPos;
  n.id = id();
  const std::vector<Hook> hooks = hooks_;
  for (const Hook& h : hooks) {
    if (h.context && h.run(n))
      return;
  }
  if (Wnd* o = owner())
    o->OnContextMenu(n.id, screenPos);
}

bool ControlWidget::isContextMenuKey(int key, Qt::KeyboardModifiers mods) {
  // Shift+F10 counts with or without the keypad flag, but not with Ctrl or Alt added. The menu key
  // counts with any modifiers.
  mods &= ~Qt::KeypadModifier;
  return key == Qt::Key_Menu || (key == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

// ---------------------------------------------------------------- handle

CtrlHandle::CtrlHandle(const Wnd& owner, int id) : w_(owner.GetDlgItem(id)) {}

int CtrlHandle::GetDlgCtrlID() const {
  // Answers 0 for a missing widget or for one without the id property.
  return w_ ? w_->property(kCtrlIdProperty).toInt() : 0;
}

void CtrlHandle::EnableWindow(bool enable) {
  if (w_)
    w_->setEnabled(enable);
}

bool CtrlHandle::IsWindowEnabled() const {
  return w_ && w_->isEnabled();
}

void CtrlHandle::ShowWindow(bool show) {
  if (w_)
    w_->setVisible(show);
}

bool CtrlHandle::IsWindowVisible() const {
  return w_ && w_->isVisible();
}

void CtrlHandle::SetFocus() {
  if (w_)
    w_->setFocus(Qt::OtherFocusReason);
}

QRect CtrlHandle::GetWindowRect() const {
  return w_ ? w_->geometry() : QRect();
}

void CtrlHandle::MoveWindow(const QRect& r) {
  if (w_)
    w_->setGeometry(r);
}

void CtrlHandle::SetRedraw(bool redraw) {
  if (w_)
    w_->setUpdatesEnabled(redraw);
}

QWidget* CtrlHandle::Viewport() const {
  // A widget that is not one of the layer's controls is its own client area.
  if (auto* c = controlOf<ControlWidget>(w_))
    return c->clientArea();
  return w_.data();
}

QRect CtrlHandle::GetClientRect() const {
  QWidget* v = Viewport();
  return v ? v->rect() : QRect();
}

QPoint CtrlHandle::ClientToScreen(QPoint p) const {
  QWidget* v = Viewport();
  // With no widget, points come back unchanged, in both directions.
  return v ? v->mapToGlobal(p) : p;
}

QPoint CtrlHandle::ScreenToClient(QPoint p) const {
  QWidget* v = Viewport();
  return v ? v->mapFromGlobal(p) : p;
}

void CtrlHandle::AddNotifyHook(QObject* context, std::function<bool(NotifyInfo&)> hook) {
  // Only the layer's controls take hooks and owners; other widgets ignore these calls.
  if (auto* c = controlOf<ControlWidget>(w_))
    c->addHook(context, std::move(hook));
}

void CtrlHandle::SetOwner(const Wnd& owner) {
  if (auto* c = controlOf<ControlWidget>(w_))
    c->setOwner(owner.Handle());
}

}  // namespace ui
