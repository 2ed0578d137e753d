/*
 * Ties a Wnd to its Qt widget and delivers messages, notifications, commands, timers and mouse
 * capture to it. Each Wnd owns a WndBridge: posted messages are queued as MessageEvents to the
 * bridge, which hands them to Dispatch. The widget carries the bridge in a property, so that
 * widget or any widget below it leads back to its Wnd. DetachWidget undoes all of this before the
 * widget is deleted, either at once or later.
 */
#include <kelnui/services.h>
#include <kelnui/wnd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QWidget>

#include <climits>

#include "wndbridge.h"

namespace ui {

QEvent::Type MessageEvent::Kind() {
  // The type is registered once, on first use, and the static keeps every MessageEvent and
  // WndBridge::event agreeing on it.
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

bool WndBridge::event(QEvent* e) {
  if (e->type() == MessageEvent::Kind()) {
    auto* m = static_cast<MessageEvent*>(e);
    // A queued message takes the same path as SendMessage, only later.
    owner_->Dispatch(m->msg, m->wParam, m->lParam);
    return true;
  }
  return QObject::event(e);
}

HWND::HWND(WndBridge* b) : bridge_(b) {}

Wnd* HWND::get() const {
  return bridge_ ? static_cast<WndBridge*>(bridge_.data())->owner() : nullptr;
}

bool PostMessage(const HWND& to, UINT msg, WPARAM wParam, LPARAM lParam) {
  Wnd* w = to.get();
  return w && w->PostMessage(msg, wParam, lParam);
}

int ControlIdOf(const QWidget* w) {
  // Starts at the widget itself, so a child without an id takes its nearest ancestor's id; the
  // result is 0 when no ancestor has one.
  for (; w; w = w->parentWidget()) {
    QVariant v = w->property(kCtrlIdProperty);
    if (v.isValid())
      return v.toInt();
  }
  return 0;
}

Wnd* WndFromWidget(const QWidget* w) {
  for (; w; w = w->parentWidget()) {
    QVariant v = w->property(kWndProperty);
    // A widget without the property yields a null QObject, and the walk goes on to its parent.
    if (auto* bridge = static_cast<WndBridge*>(v.value<QObject*>()))
      return bridge->owner();
  }
  return nullptr;
}

namespace {
// The drag image lies under the mouse by design; a search for the window
// under a point looks through it.
QWidget* hiddenWhileSearching() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->objectName() == QLatin1String(kDragImageName))
      return w;
  return nullptr;
}

// The id key of reflected handlers, kept in the same map as per-control handlers.
constexpr int kReflected = INT_MIN;
QPointer<QObject> g_capture;  // the WndBridge of the window with the capture

Qt::CursorShape shapeOf(int cursorId) {
  switch (cursorId) {
    case IDC_IBEAM:
      return Qt::IBeamCursor;
    case IDC_WAIT:
      return Qt::WaitCursor;
    case IDC_CROSS:
      return Qt::CrossCursor;
    case IDC_SIZENS:
      return Qt::SizeVerCursor;
    case IDC_SIZEWE:
      return Qt::SizeHorCursor;
    case IDC_NO:
      return Qt::ForbiddenCursor;
    case IDC_HAND:
      return Qt::PointingHandCursor;
    default:
      return Qt::ArrowCursor;
  }
}
}  // namespace

Wnd* WindowFromPoint(QPoint screenPos) {
  QWidget* image = hiddenWhileSearching();
  if (image)
    image->hide();
  QWidget* under = QApplication::widgetAt(screenPos);
  if (image)
    image->show();
  return WndFromWidget(under);
}

Wnd::Wnd() : bridge_(std::make_unique<WndBridge>(this)) {}

Wnd::~Wnd() {
  DestroyWindowNow();
}

HWND Wnd::Handle() const {
  // A window without a widget gives an empty handle, so posting to it fails.
  return widget_ ? HWND(bridge_.get()) : HWND();
}

LRESULT Wnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return Dispatch(msg, wParam, lParam);
}

bool Wnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!widget_)
    return false;
  // The event goes to the bridge, not the widget, and Qt deletes it after delivery.
  QCoreApplication::postEvent(bridge_.get(), new MessageEvent(msg, wParam, lParam));
  return true;
}

LRESULT Wnd::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
  auto it = messages_.find(msg);
  if (it != messages_.end())
    return it->second(wParam, lParam);
  return DefWindowProc(msg, wParam, lParam);
}

LRESULT Wnd::DefWindowProc(UINT, WPARAM, LPARAM) {
  return 0;
}

void Wnd::On(int code, int id, std::function<void()> handler) {
  // Wraps the argument-less handler so every entry takes NotifyInfo; registering the same code and
  // id again replaces the earlier handler.
  handlers_[{code, id}] = [h = std::move(handler)](NotifyInfo&) { h(); };
}

void Wnd::OnNotify(int code, int id, std::function<void(NotifyInfo&)> handler) {
  handlers_[{code, id}] = std::move(handler);
}

void Wnd::OnNotifyReflect(int code, std::function<void(NotifyInfo&)> handler) {
  handlers_[{code, kReflected}] = std::move(handler);
}

LRESULT Wnd::Notify(NotifyInfo& info) {
  auto it = handlers_.find({info.code, info.id});
  // Falls back to the reflected handler only when no exact handler exists and the notice carries
  // this window's own control id. For example, a window with id 5 that receives code C for id 5
  // runs its OnNotifyReflect(C) handler.
  if (it == handlers_.end() && widget_ && widget_->property(kCtrlIdProperty).isValid() &&
      widget_->property(kCtrlIdProperty).toInt() == info.id) {
    it = handlers_.find({info.code, kReflected});
  }
  if (it == handlers_.end())
    return info.result;
  // Copied: the handler may change this window's map.
  auto run = it->second;
  run(info);
  info.handled = true;
  return info.result;
}

std::vector<CmdTarget*> Wnd::CommandRoute() {
  // The route is the window alone when it is a CmdTarget, and empty otherwise.
  if (auto* self = dynamic_cast<CmdTarget*>(this))
    return {self};
  return {};
}

CommandState Wnd::QueryCommand(int id) {
  return QueryChain(CommandRoute(), id);
}

bool Wnd::RouteCommand(int id) {
  return DispatchChain(CommandRoute(), id);
}

void Wnd::SetCapture() {
  QWidget* w = CaptureWidget();
  if (!w)
    return;
  // Another window's capture is dropped first, so only one window holds it.
  if (Wnd* old = GetCapture(); old && old != this)
    ReleaseCapture();
  w->grabMouse();
  g_capture = bridge_.get();
}

void Wnd::ReleaseCapture() {
  Wnd* w = GetCapture();
  g_capture = nullptr;
  if (w && w->CaptureWidget())
    w->CaptureWidget()->releaseMouse();
}

Wnd* Wnd::GetCapture() {
  return g_capture ? static_cast<WndBridge*>(g_capture.data())->owner() : nullptr;
}

void Wnd::SetCursor(int cursorId) {
  if (QWidget* w = CaptureWidget())
    w->setCursor(QCursor(shapeOf(cursorId)));
}

void Wnd::SetTimer(int id, int intervalMs) {
  Services().timers->Start(*this, id, intervalMs);
}

bool Wnd::KillTimer(int id) {
  return Services().timers->Stop(*this, id);
}

void Wnd::DispatchTimer(int id) {
  // Posted messages are delivered before the timer, so the timer sees the state they leave.
  QCoreApplication::sendPostedEvents(nullptr, MessageEvent::Kind());
  // A posted message may have destroyed the window and its timers.
  if (widget_)
    OnTimer(id);
}

namespace {
// Controls of nested windows (a page inside its sheet) belong to those windows.
QWidget* findControl(const QWidget* parent, int id) {
  for (QObject* o : parent->children()) {
    auto* c = qobject_cast<QWidget*>(o);
    // Skips a child that is itself a Wnd's widget, along with everything under it; the search runs
    // depth first in child order.
    if (!c || c->property(kWndProperty).isValid())
      continue;
    QVariant v = c->property(kCtrlIdProperty);
    if (v.isValid() && v.toInt() == id)
      return c;
    if (QWidget* inner = findControl(c, id))
      return inner;
  }
  return nullptr;
}
}  // namespace

QWidget* Wnd::GetDlgItem(int id) const {
  return widget_ ? findControl(widget_, id) : nullptr;
}

void Wnd::AttachWidget(QWidget* w) {
  widget_ = w;
  w->setProperty(kWndProperty, QVariant::fromValue<QObject*>(bridge_.get()));
}

QWidget* Wnd::DetachWidget() {
  if (!bridge_)
    return nullptr;
  // Timers, queued messages and capture are removed before the widget is let go, so none of them
  // reaches a Wnd that has no widget.
  Services().timers->StopAll(*this);
  QCoreApplication::removePostedEvents(bridge_.get());
  if (GetCapture() == this)
    ReleaseCapture();
  QWidget* w = widget_.data();
  if (w) {
    OnDetach(w);
    w->setProperty(kWndProperty, QVariant());
  }
  widget_.clear();
  return w;
}

void Wnd::DestroyWindowNow() {
  // Deleting a null widget does nothing, so repeated calls have no effect.
  delete DetachWidget();
}

void Wnd::DestroyWindowLater() {
  if (QWidget* w = DetachWidget()) {
    // Hidden now, and deleted when control returns to the event loop.
    w->hide();
    w->deleteLater();
  }
}

}  // namespace ui
