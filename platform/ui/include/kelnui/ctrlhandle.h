#pragma once
// CtrlHandle: a handle on one control of a window, found by its id in a
// dialog, a view or a bar alike, or given as the control's widget. A handle
// on a control that is gone does nothing and answers empty values.
#include <kelnui/notify.h>

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

class QObject;

namespace ui {

class Wnd;

class CtrlHandle {
 public:
  CtrlHandle() = default;
  explicit CtrlHandle(QWidget* control) : w_(control) {}
  CtrlHandle(const Wnd& owner, int id);

  QWidget* widget() const { return w_.data(); }
  bool exists() const { return !w_.isNull(); }
  int GetDlgCtrlID() const;

  void EnableWindow(bool enable);
  bool IsWindowEnabled() const;
  void ShowWindow(bool show);
  bool IsWindowVisible() const;
  void SetFocus();
  // The control's place in its parent, in pixels.
  QRect GetWindowRect() const;
  void MoveWindow(const QRect& r);
  // Stops and restarts drawing while the program changes much at once.
  void SetRedraw(bool redraw);
  // The client area: where the control's client coordinates are (below a
  // list's column headers). What lies over cells (progress bars) is made as
  // a child of Viewport().
  QWidget* Viewport() const;
  QRect GetClientRect() const;
  QPoint ClientToScreen(QPoint p) const;
  QPoint ScreenToClient(QPoint p) const;

  // A class built on a control (a subclassed control) sees the control's
  // notifications before its owner does, WM_CONTEXTMENU among them: a hook
  // answering true keeps the notification from the owner. The hook lives
  // as long as `context`.
  void AddNotifyHook(QObject* context, std::function<bool(NotifyInfo&)> hook);
  // Makes `owner` the window whose message map the control's notifications reach.
  void SetOwner(const Wnd& owner);

 protected:
  QPointer<QWidget> w_;
};

}  // namespace ui
