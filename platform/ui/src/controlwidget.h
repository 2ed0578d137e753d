#pragma once
// Internal: what the layer's own controls (list, tree, tab) share: the
// owner whose message map their notifications reach, the hooks of classes
// built on them, and the context menu by mouse and by keyboard.
#include <kelnui/notify.h>
#include <kelnui/wnd.h>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace ui {

class ControlWidget : public QWidget {
 public:
  explicit ControlWidget(QWidget* parent) : QWidget(parent) {}

  void setOwner(const HWND& owner) { owner_ = owner; }
  // Where the control's client coordinates are (a list's items, say).
  virtual QWidget* clientArea() { return this; }
  Wnd* owner() const { return owner_.get(); }
  int id() const { return property(kCtrlIdProperty).toInt(); }

  void addHook(QObject* context, std::function<bool(NotifyInfo&)> hook);
  // Fills in the id, offers the notification to the hooks, then to the
  // owner; answers the result.
  LRESULT send(NotifyInfo& n);
  // WM_CONTEXTMENU at a screen point, (-1, -1) from the keyboard.
  void contextMenu(QPoint screenPos);
  // True for the keys that ask for the context menu (Shift+F10, the menu key).
  static bool isContextMenuKey(int key, Qt::KeyboardModifiers mods);

  // True while the program, not the user, changes the control.
  bool quiet() const { return quiet_ > 0; }
  struct Quiet {
    explicit Quiet(ControlWidget* c) : c_(c) {
      if (c_)
        ++c_->quiet_;
    }
    ~Quiet() {
      if (c_)
        --c_->quiet_;
    }
    ControlWidget* c_;
  };

 private:
  struct Hook {
    QPointer<QObject> context;
    std::function<bool(NotifyInfo&)> run;
  };
  HWND owner_;
  std::vector<Hook> hooks_;
  int quiet_ = 0;
};

// The layer's control behind a widget (the control itself or a part of it).
template <class T>
T* controlOf(QWidget* w) {
  return dynamic_cast<T*>(w);
}

}  // namespace ui
