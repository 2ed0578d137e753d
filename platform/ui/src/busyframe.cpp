#include <kelnui/busyframe.h>
#include <kelnui/mainwnd.h>
#include <kelnui/wnd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace ui {

namespace {
QWidget* mainWidget() {
  Wnd* w = GetMainWnd();
  return w ? w->GetSafeHwnd() : nullptr;
}
}  // namespace

BusyFrame::BusyFrame() : BusyFrame(mainWidget()) {}

BusyFrame::BusyFrame(QWidget* mainWindow)
    : main_(mainWindow), active_(QApplication::activeWindow()) {
  if (main_) {
    wasEnabled_ = main_->isEnabled();
    main_->setEnabled(false);
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyFrame::~BusyFrame() {
  // Exit actions must not stop the rest of the restoring.
  for (auto it = exits_.rbegin(); it != exits_.rend(); ++it) {
    try {
      (*it)();
    } catch (...) {
    }
  }
  if (main_)
    main_->setEnabled(wasEnabled_);
  // The focus goes back where it was: an operation started from a window of
  // its own (the new-project wizard has no owner) would otherwise raise the
  // main window over the window the user works in.
  QWidget* back = active_.data();
  if (!back || !back->isVisible() || !back->isEnabled())
    back = wasEnabled_ ? main_.data() : nullptr;
  if (back)
    back->activateWindow();
  QApplication::restoreOverrideCursor();
}

void BusyFrame::AtExit(std::function<void()> action) {
  exits_.push_back(std::move(action));
}

void MakeOperationWindow(QWidget* window, QWidget* owner) {
  if (!window)
    return;
  if (window->parentWidget())
    window->setParent(nullptr, window->windowFlags() | Qt::Dialog);
  window->setWindowModality(Qt::ApplicationModal);
  if (!owner)
    return;
  window->winId();  // makes the window's handle, so it can be told its owner
  QWindow* mine = window->windowHandle();
  QWindow* theirs = owner->window()->windowHandle();
  if (mine && theirs)
    mine->setTransientParent(theirs);
}

void CenterOn(QWidget* window, QWidget* over) {
  if (!window)
    return;
  QRect area;
  if (over && over->isVisible()) {
    area = over->window()->frameGeometry();
  } else if (QScreen* s = QGuiApplication::primaryScreen()) {
    area = s->availableGeometry();
  }
  QRect frame = window->frameGeometry();
  frame.moveCenter(area.center());
  window->move(frame.topLeft());
}

}  // namespace ui
