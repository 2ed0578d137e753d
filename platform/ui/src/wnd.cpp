#include <kelnui/services.h>
#include <kelnui/wnd.h>

#include <QCoreApplication>
#include <QWidget>

#include "wndbridge.h"

namespace ui {

QEvent::Type MessageEvent::Kind() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

bool WndBridge::event(QEvent* e) {
  if (e->type() == MessageEvent::Kind()) {
    auto* m = static_cast<MessageEvent*>(e);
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
  for (; w; w = w->parentWidget()) {
    QVariant v = w->property(kCtrlIdProperty);
    if (v.isValid())
      return v.toInt();
  }
  return 0;
}

Wnd::Wnd() : bridge_(std::make_unique<WndBridge>(this)) {}

Wnd::~Wnd() {
  DestroyWindowNow();
}

HWND Wnd::Handle() const {
  return widget_ ? HWND(bridge_.get()) : HWND();
}

LRESULT Wnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return Dispatch(msg, wParam, lParam);
}

bool Wnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!widget_)
    return false;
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

void Wnd::SetTimer(int id, int intervalMs) {
  Services().timers->Start(*this, id, intervalMs);
}

bool Wnd::KillTimer(int id) {
  return Services().timers->Stop(*this, id);
}

void Wnd::DispatchTimer(int id) {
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
  w->setProperty(kWndProperty, true);
}

QWidget* Wnd::DetachWidget() {
  if (!bridge_)
    return nullptr;
  Services().timers->StopAll(*this);
  QCoreApplication::removePostedEvents(bridge_.get());
  QWidget* w = widget_.data();
  if (w)
    OnDetach(w);
  widget_.clear();
  return w;
}

void Wnd::DestroyWindowNow() {
  delete DetachWidget();
}

void Wnd::DestroyWindowLater() {
  if (QWidget* w = DetachWidget()) {
    w->hide();
    w->deleteLater();
  }
}

}  // namespace ui
