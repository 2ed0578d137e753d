#pragma once
// Internal: the QObject that receives a Wnd's queued messages.
#include <kelnui/wintypes.h>

#include <QEvent>
#include <QObject>

namespace ui {

class Wnd;

class MessageEvent : public QEvent {
 public:
  static QEvent::Type Kind();
  MessageEvent(UINT m, WPARAM w, LPARAM l) : QEvent(Kind()), msg(m), wParam(w), lParam(l) {}
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// The object name of the window that shows the drag image.
inline constexpr const char* kDragImageName = "kelnDragImage";

class WndBridge : public QObject {
 public:
  explicit WndBridge(Wnd* owner) : owner_(owner) {}
  Wnd* owner() const { return owner_; }
  bool event(QEvent* e) override;

 private:
  Wnd* owner_;
};

}  // namespace ui
