#pragma once
// Wnd: a window of the program seen the way its message maps see it. It owns
// a Qt widget, finds controls by id, takes private messages (sent: handled at
// once; posted: queued until the event loop runs), window timers by id, the
// notifications of its controls by code and id, the context menu, and the
// mouse capture with its cursor.
#include <kelnui/cmdtarget.h>
#include <kelnui/notify.h>
#include <kelnui/wintypes.h>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <type_traits>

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
[[nodiscard]] bool PostMessage(const HWND& to, UINT msg, WPARAM wParam, LPARAM lParam);

// The property under which every control keeps its id.
inline constexpr const char* kCtrlIdProperty = "ctrlId";
// Marks the top widget of every Wnd.
inline constexpr const char* kWndProperty = "kelnWnd";
// The id a widget carries, walking up to the nearest widget with one; 0 if none.
int ControlIdOf(const QWidget* w);
// The window a widget belongs to: the nearest Wnd at or above it; null if none.
Wnd* WndFromWidget(const QWidget* w);
// The window of the program under a screen point (a view, a dialog, a bar),
// as a drag finds its target; null outside the program's windows.
Wnd* WindowFromPoint(QPoint screenPos);

// Standard cursors by their resource names.
enum StandardCursor : int {
  IDC_ARROW = 32512,
  IDC_IBEAM = 32513,
  IDC_WAIT = 32514,
  IDC_CROSS = 32515,
  IDC_SIZENS = 32645,
  IDC_SIZEWE = 32644,
  IDC_NO = 32648,
  IDC_HAND = 32649,
};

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
  [[nodiscard]] bool PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

  // Window timers: OnTimer(id) every interval until KillTimer(id).
  void SetTimer(int id, int intervalMs);
  [[nodiscard]] bool KillTimer(int id);
  // Called by the timer source. A timer is the lowest of the window's
  // messages: what was posted before it fired is handled first, so a timer
  // that looks at what a posted message did sees it done.
  void DispatchTimer(int id);

  // The control with this id among the window's descendants, or null.
  QWidget* GetDlgItem(int id) const;

  // ---- Notifications and commands of the window's controls
  // Runs the handler of the code and id (or the reflected handler of the
  // code when the control is the window's own); answers its result and
  // marks the notification handled.
  virtual LRESULT Notify(NotifyInfo& info);
  // WM_CONTEXTMENU: a control (ctrlId, or the window itself) asks for its
  // context menu at a screen point; (-1, -1) when asked from the keyboard.
  virtual void OnContextMenu(int ctrlId, QPoint screenPos) { (void)ctrlId, (void)screenPos; }

  // Command routing for what this window owns (popup menus tracked with it
  // as owner): the state its update rules give a command, and running it
  // (checked again first), through CommandRoute.
  virtual CommandState QueryCommand(int id);
  [[nodiscard]] virtual bool RouteCommand(int id);
  // The targets asked, in order: a window that is a command target asks
  // itself; views add their document, frames give their whole chain.
  virtual std::vector<CmdTarget*> CommandRoute();

  // ---- Mouse capture and cursor
  // While captured, the mouse reaches this window wherever it is.
  void SetCapture();
  static void ReleaseCapture();
  static Wnd* GetCapture();
  // The cursor over the window (and everywhere while it has the capture).
  void SetCursor(int cursorId);

 protected:
  // Handlers by notification code and control id, as a message map lists
  // them. A handler that answers takes a NotifyInfo& and sets its result.
  void On(int code, int id, std::function<void()> handler);
  void OnNotify(int code, int id, std::function<void(NotifyInfo&)> handler);
  // A handler that takes what the notification carries.
  template <class F, std::enable_if_t<std::is_invocable_v<F&, NotifyInfo&>, int> = 0>
  void On(int code, int id, F handler) {
    OnNotify(code, id, std::function<void(NotifyInfo&)>(std::move(handler)));
  }
  template <class T>
  void On(int code, int id, void (T::*fn)()) {
    T* self = static_cast<T*>(this);
    On(code, id, std::function<void()>([self, fn] { (self->*fn)(); }));
  }
  template <class T>
  void On(int code, int id, void (T::*fn)(const NotifyInfo&)) {
    T* self = static_cast<T*>(this);
    OnNotify(code, id, [self, fn](NotifyInfo& n) { (self->*fn)(n); });
  }
  template <class T>
  void On(int code, int id, void (T::*fn)(NotifyInfo&)) {
    T* self = static_cast<T*>(this);
    OnNotify(code, id, [self, fn](NotifyInfo& n) { (self->*fn)(n); });
  }
  // Notifications of the window's own control (a list view's list).
  void OnNotifyReflect(int code, std::function<void(NotifyInfo&)> handler);
  template <class T>
  void OnNotifyReflect(int code, void (T::*fn)(NotifyInfo&)) {
    T* self = static_cast<T*>(this);
    OnNotifyReflect(code, [self, fn](NotifyInfo& n) { (self->*fn)(n); });
  }
  template <class T>
  void OnNotifyReflect(int code, void (T::*fn)(const NotifyInfo&)) {
    T* self = static_cast<T*>(this);
    OnNotifyReflect(code, [self, fn](NotifyInfo& n) { (self->*fn)(n); });
  }
  bool HasHandler(int code, int id) const { return handlers_.count({code, id}) > 0; }
  // The widget that takes the mouse while the window has the capture.
  virtual QWidget* CaptureWidget() const { return GetSafeHwnd(); }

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
  std::map<std::pair<int, int>, std::function<void(NotifyInfo&)>> handlers_;
  QPointer<QWidget> widget_;
  std::unique_ptr<WndBridge> bridge_;
};

}  // namespace ui
