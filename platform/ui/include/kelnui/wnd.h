#pragma once
// Wnd: a window of the program seen the way its message maps see it. It owns
// a Qt widget, finds controls by id, takes private messages (sent: handled at
// once; posted: queued until the event loop runs) and window timers by id.
#include <kelnui/wintypes.h>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

namespace ui {

class Wnd;
class WndBridge;

// A handle that outlives its window safely: posting to a window that has
// gone is refused instead of reaching freed memory.
class HWND {
 public:
  HWND() = default;
  bool IsWindow() const { return !bridge_.isNull(); }
  Wnd* get() const;
  explicit operator bool() const { return IsWindow(); }

 private:
  friend class Wnd;
  explicit HWND(WndBridge* b);
  QPointer<QObject> bridge_;  // the window's WndBridge
};

// Posts a private message to a window; false when the window is gone.
// Windows live on the GUI thread: post from there (a worker hands its news
// to the GUI thread first).
bool PostMessage(const HWND& to, UINT msg, WPARAM wParam, LPARAM lParam);

// The property under which every control keeps its id.
inline constexpr const char* kCtrlIdProperty = "ctrlId";
// Marks the top widget of every Wnd.
inline constexpr const char* kWndProperty = "kelnWnd";
// The id a widget carries, walking up to the nearest widget with one; 0 if none.
int ControlIdOf(const QWidget* w);

class Wnd {
 public:
  using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;

  Wnd();
  virtual ~Wnd();
  Wnd(const Wnd&) = delete;
  Wnd& operator=(const Wnd&) = delete;

  // The Qt window, or null before creation and after destruction.
  QWidget* GetSafeHwnd() const { return widget_.data(); }
  HWND Handle() const;

  // Handled before the call returns.
  LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  // Queued; handled when the event loop runs. False without a window.
  bool PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

  // Window timers: OnTimer(id) every interval until KillTimer(id).
  void SetTimer(int id, int intervalMs);
  bool KillTimer(int id);
  // Called by the timer source. A timer is the lowest of the window's
  // messages: what was posted before it fired is handled first, so a timer
  // that looks at what a posted message did sees it done.
  void DispatchTimer(int id);

  // The control with this id among the window's descendants, or null.
  QWidget* GetDlgItem(int id) const;

 protected:
  // Registers a handler for a private or window message.
  void OnMessage(UINT msg, MessageHandler handler) { messages_[msg] = std::move(handler); }
  template <class T>
  void OnMessage(UINT msg, LRESULT (T::*fn)(WPARAM, LPARAM)) {
    T* self = static_cast<T*>(this);
    messages_[msg] = [self, fn](WPARAM w, LPARAM l) { return (self->*fn)(w, l); };
  }
  // Messages without a handler end here; answers 0.
  virtual LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  virtual void OnTimer(int id) { (void)id; }
  // The widget is about to leave this object (destroyed now or later).
  virtual void OnDetach(QWidget* w) { (void)w; }

  // Takes a newly made widget as this object's window (not owned by Qt
  // parentage alone: the Wnd deletes it in DestroyWindowNow).
  void AttachWidget(QWidget* w);
  // Stops timers, drops queued messages and deletes the widget.
  void DestroyWindowNow();
  // The same, but the widget is hidden now and deleted when the event loop
  // runs: for a window that closes itself from inside one of its own events.
  void DestroyWindowLater();

 private:
  friend class WndBridge;
  LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);
  // Stops timers and queued messages; hands the widget over (or null).
  QWidget* DetachWidget();

  std::map<UINT, MessageHandler> messages_;
  QPointer<QWidget> widget_;
  std::unique_ptr<WndBridge> bridge_;
};

}  // namespace ui
