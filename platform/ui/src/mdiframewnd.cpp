/*
 * Builds the application's MDI main frame: a Qt main window whose central widget is a QMdiArea,
 * with each child frame found through a pointer stored as a property on its subwindow. The active
 * child is the active subwindow, else the current one, else the only one, and it drives the
 * caption, the active view and document, and the command chain (view, document, child, frame,
 * application target). Control bars are kept by their control id and mapped to and from Qt dock
 * areas. Destroying the main frame closes every document first, defers the window's own
 * destruction and then quits the event loop.
 */
#include <kelnui/document.h>
#include <kelnui/mainwnd.h>
#include <kelnui/mdichildwnd.h>
#include <kelnui/mdiframewnd.h>
#include <kelnui/view.h>
#include <kelnui/winapp.h>

#include <QCoreApplication>
#include <QDockWidget>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWindow>

#include <vector>

#include "framewindows.h"

namespace ui {

namespace {

// Any id other than top, left and right, the floating id included, lands in the bottom area.
Qt::DockWidgetArea areaOf(int dockBarId) {
  switch (dockBarId) {
    case AFX_IDW_DOCKBAR_TOP:
      return Qt::TopDockWidgetArea;
    case AFX_IDW_DOCKBAR_LEFT:
      return Qt::LeftDockWidgetArea;
    case AFX_IDW_DOCKBAR_RIGHT:
      return Qt::RightDockWidgetArea;
    default:
      return Qt::BottomDockWidgetArea;
  }
}

}  // namespace

MDIFrameWnd::MDIFrameWnd() {
  // The chain is handed over as a function, not a list, so it is rebuilt from whichever child is
  // active whenever it is called.
  router_.SetChain([this] { return CommandChain(); });
}

MDIFrameWnd::~MDIFrameWnd() {
  // Cleared only while it still points here, so no dangling main-window pointer is left behind.
  if (GetMainWnd() == this)
    SetMainWnd(nullptr);
}

bool MDIFrameWnd::LoadFrame(const std::string& title) {
  auto* window = new FrameMainWindow([this] { OnClose(); });
  mdiArea_ = new QMdiArea(window);
  window->setCentralWidget(mdiArea_);
  AttachWidget(window);
  QObject::connect(mdiArea_, &QMdiArea::subWindowActivated, window,
                   [this](QMdiSubWindow*) { OnUpdateFrameTitle(); });
  // Comes after AttachWidget, since OnUpdateFrameTitle does nothing without a window.
  SetTitle(title);
  // An OnCreate result of -1 fails the load: the window goes at once, and mdiArea_ is cleared so
  // that later lookups find no children.
  if (OnCreate() == -1) {
    DestroyWindowNow();
    mdiArea_ = nullptr;
    return false;
  }
  router_.InstallAccelerators(window);
  return true;
}

namespace {

// Shows floating bars as windows of their frame once the frame is on
// screen (its first expose): a window manager then keeps them over it. A
// child of the frame's window, it goes with it.
class ShowBarsOverFrame : public QObject {
 public:
  // Parented to the frame's window, so it is deleted with that window even if the window is never
  // exposed.
  ShowBarsOverFrame(QWindow* frame, std::vector<QPointer<QWidget>> bars)
      : QObject(frame), frame_(frame), bars_(std::move(bars)) {
    frame->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    // The filter is removed before Show, so the bars are shown once, on the first expose that
    // finds the frame exposed.
    if (e->type() == QEvent::Expose && frame_->isExposed()) {
      frame_->removeEventFilter(this);
      Show();
    }
    return false;
  }

 private:
  void Show() {
    for (const QPointer<QWidget>& bar : bars_) {
      // A QPointer becomes null when its bar is deleted in the meantime; such entries are skipped.
      if (!bar)
        continue;
      if (QWindow* window = bar->windowHandle())
        window->setTransientParent(frame_);
      bar->show();
    }
    // Deferred because this runs inside the frame's own event filter call.
    deleteLater();
  }

  QWindow* frame_;
  std::vector<QPointer<QWidget>> bars_;
};

}  // namespace

void MDIFrameWnd::ActivateFrame(int nCmdShow) {
  QWidget* w = GetSafeHwnd();
  if (!w)
    return;
  // A value of 3 maximizes, 1 shows at normal size, and any other value just shows.
  if (nCmdShow == 3)
    w->showMaximized();
  else if (nCmdShow == 1)
    w->showNormal();
  else
    w->show();
  w->raise();
  w->activateWindow();
  // A bar restored floating was put on screen before its frame: the window
  // manager took it for a window of its own, and the frame now covers it.
  // It is shown again, as the frame's, once the frame is up.
  std::vector<QPointer<QWidget>> floating;
  // Only a frame not yet on screen can have covered its bars.
  if (!w->windowHandle()->isExposed()) {
    for (const auto& [id, entry] : bars_) {
      QWidget* dock = entry.dock.data();
      // Takes docks that have a native window, are not hidden and hold a floating bar; hiding them
      // now lets the helper show them again as the frame's own.
      if (dock && dock->windowHandle() && !dock->isHidden() && entry.bar->IsFloating()) {
        floating.emplace_back(dock);
        dock->hide();
      }
    }
  }
  if (!floating.empty())
    new ShowBarsOverFrame(w->windowHandle(), std::move(floating));
}

void MDIFrameWnd::OnClose() {
  DestroyWindow();
}

void MDIFrameWnd::DestroyWindow() {
  // Read first, because SetMainWnd below changes the answer.
  const bool wasMain = GetMainWnd() == this;
  // The documents' frames live in this window: they go first.
  if (WinApp* app = AfxGetApp(); app && wasMain) {
    app->CloseAllDocuments();
    app->SetMainFrame(nullptr);
  }
  if (wasMain)
    SetMainWnd(nullptr);
  // Cleared so that MDIGetActive and ChildFrames find nothing while the window waits to be
  // destroyed.
  mdiArea_ = nullptr;
  // Later: the close may come from inside one of the window's own events.
  DestroyWindowLater();
  if (wasMain)
    QCoreApplication::quit();
}

QMainWindow* MDIFrameWnd::MainWindow() const {
  return static_cast<QMainWindow*>(GetSafeHwnd());
}

MDIChildWnd* MDIFrameWnd::MDIGetActive() const {
  if (!mdiArea_)
    return nullptr;
  // For example, with two subwindows and neither active nor current, no child is chosen, while
  // with one subwindow that one is.
  QMdiSubWindow* sub = mdiArea_->activeSubWindow();
  if (!sub)
    sub = mdiArea_->currentSubWindow();
  if (!sub) {
    const auto list = mdiArea_->subWindowList();
    if (list.size() == 1)
      sub = list.front();
  }
  for (MDIChildWnd* c : ChildFrames())
    if (c->SubWindow() == sub)
      return c;
  return nullptr;
}

std::vector<MDIChildWnd*> MDIFrameWnd::ChildFrames() const {
  std::vector<MDIChildWnd*> frames;
  if (!mdiArea_)
    return frames;
  for (QMdiSubWindow* sub : mdiArea_->subWindowList()) {
    // Subwindows without the "kelnChildFrame" property are skipped; the property's void pointer is
    // taken to be the child frame.
    QVariant v = sub->property("kelnChildFrame");
    if (v.isValid())
      frames.push_back(static_cast<MDIChildWnd*>(v.value<void*>()));
  }
  return frames;
}

View* MDIFrameWnd::GetActiveView() const {
  MDIChildWnd* c = MDIGetActive();
  return c ? c->GetActiveView() : nullptr;
}

Document* MDIFrameWnd::GetActiveDocument() const {
  MDIChildWnd* c = MDIGetActive();
  return c ? c->GetActiveDocument() : nullptr;
}

void MDIFrameWnd::SetTitle(const std::string& title) {
  title_ = title;
  OnUpdateFrameTitle();
}

void MDIFrameWnd::OnUpdateFrameTitle() {
  QWidget* w = GetSafeHwnd();
  if (!w)
    return;
  std::string caption = title_;
  // A title of "Editor" with a document titled "a.txt" gives "Editor - a.txt"; with no document,
  // or one with an empty title, the caption stays "Editor".
  if (Document* d = GetActiveDocument(); d && !d->GetTitle().empty())
    caption += " - " + d->GetTitle();
  w->setWindowTitle(QString::fromStdString(caption));
}

std::string MDIFrameWnd::GetWindowText() const {
  QWidget* w = GetSafeHwnd();
  return w ? w->windowTitle().toStdString() : std::string();
}

std::vector<CmdTarget*> MDIFrameWnd::CommandChain() const {
  // Routing order is active view, its document, the child frame, this frame, then the application
  // target if one is set; without an active child the chain starts at this frame.
  std::vector<CmdTarget*> chain;
  if (MDIChildWnd* child = MDIGetActive()) {
    if (View* v = child->GetActiveView())
      chain.push_back(v);
    if (Document* d = child->GetActiveDocument())
      chain.push_back(d);
    chain.push_back(child);
  }
  chain.push_back(const_cast<MDIFrameWnd*>(this));
  if (appTarget_)
    chain.push_back(appTarget_);
  return chain;
}

void MDIFrameWnd::AddControlBar(SizingControlBar* bar) {
  // Keyed by control id, so a second bar with the same id replaces the first; entries whose dock
  // is gone are skipped by GetControlBar and ControlBars.
  bars_[bar->GetDlgCtrlID()] = BarEntry{bar, bar->Dock()};
}

void MDIFrameWnd::RemoveControlBar(SizingControlBar* bar) {
  auto it = bars_.find(bar->GetDlgCtrlID());
  // Erased only if the entry still holds this bar, so removing a bar that was replaced keeps the
  // newer one.
  if (it != bars_.end() && it->second.bar == bar)
    bars_.erase(it);
}

SizingControlBar* MDIFrameWnd::GetControlBar(int id) const {
  auto it = bars_.find(id);
  return it == bars_.end() || !it->second.dock ? nullptr : it->second.bar;
}

std::vector<SizingControlBar*> MDIFrameWnd::ControlBars() const {
  std::vector<SizingControlBar*> bars;
  for (const auto& [id, entry] : bars_)
    if (entry.dock)
      bars.push_back(entry.bar);
  return bars;
}

void MDIFrameWnd::DockControlBar(SizingControlBar* bar, int dockBarId) {
  QMainWindow* window = MainWindow();
  if (!window || !bar || !bar->Dock())
    return;
  bar->Dock()->setFloating(false);
  const Qt::DockWidgetArea area = areaOf(dockBarId);
  window->addDockWidget(area, bar->Dock());
  // A docked bar starts at its default size; without this the frame gives
  // the whole client area to the MDI area and the bar shrinks to its title.
  const QSize size = bar->DefaultSize();
  if (size.isValid()) {
    // For example, a default size of 200 by 150 sets a left or right bar's width to 200 and a top
    // or bottom bar's height to 150.
    const bool sideways = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
    window->resizeDocks({bar->Dock()}, {sideways ? size.width() : size.height()},
                        sideways ? Qt::Horizontal : Qt::Vertical);
  }
}

void MDIFrameWnd::ShowControlBar(SizingControlBar* bar, bool show) {
  if (bar && bar->Dock())
    bar->Dock()->setVisible(show);
}

int MDIFrameWnd::DockBarOf(const SizingControlBar* bar) const {
  QMainWindow* window = MainWindow();
  if (!window || !bar || !bar->Dock())
    return 0;
  if (bar->Dock()->isFloating())
    return AFX_IDW_DOCKBAR_FLOAT;
  switch (window->dockWidgetArea(bar->Dock())) {
    case Qt::TopDockWidgetArea:
      return AFX_IDW_DOCKBAR_TOP;
    case Qt::LeftDockWidgetArea:
      return AFX_IDW_DOCKBAR_LEFT;
    case Qt::RightDockWidgetArea:
      return AFX_IDW_DOCKBAR_RIGHT;
    default:
      return AFX_IDW_DOCKBAR_BOTTOM;
  }
}

}  // namespace ui
