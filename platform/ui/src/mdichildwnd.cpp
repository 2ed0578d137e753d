/*
 * Runs an MDI child frame. LoadFrame builds the sub-window and a client widget with a vertical
 * layout, then has OnCreateClient make the first view from the template view. views_ lists
 * registered views and ownViews_ holds the views this frame made. The active view follows keyboard
 * focus through FocusMoved and heads the command route, ahead of the document and the frame.
 * Closing is passed on to the document template; DestroyFrame detaches every view and the window,
 * and runs both from the destructor and from a failed LoadFrame.
 */
#include <kelnui/doctemplate.h>
#include <kelnui/document.h>
#include <kelnui/mdichildwnd.h>
#include <kelnui/mdiframewnd.h>
#include <kelnui/view.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMetaObject>
#include <QVBoxLayout>

#include <algorithm>

#include "framewindows.h"

namespace ui {

MDIChildWnd::MDIChildWnd() = default;

MDIChildWnd::~MDIChildWnd() {
  DestroyFrame();
}

bool MDIChildWnd::LoadFrame(MDIFrameWnd* mainFrame, Document* document,
                            std::unique_ptr<View> view) {
  // Returns false with nothing changed when there is no frame, no MDI area or no view.
  if (!mainFrame || !mainFrame->MdiArea() || !view)
    return false;
  mainFrame_ = mainFrame;
  document_ = document;
  auto* sub = new FrameSubWindow([this] { OnClose(); });
  // Closing does not delete the sub-window; its life is ended through DestroyFrame.
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  // The program's accelerators own the keyboard: the child window's system
  // menu brings shortcuts of its own (Close is Ctrl+W on this desktop),
  // which made the same keys of the main menu ambiguous, so neither ran.
  if (QMenu* menu = sub->systemMenu())
    for (QAction* action : menu->actions())
      action->setShortcuts({});
  sub->setProperty("kelnChildFrame", QVariant::fromValue<void*>(this));
  AttachWidget(sub);
  auto* client = new QWidget;
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  sub->setWidget(client);
  client_ = client;
  // The template view is held only while OnCreateClient runs, and TakeTemplateView hands it over.
  templateView_ = std::move(view);
  // The view holding the focus is the active one.
  QObject::connect(qApp, &QApplication::focusChanged, sub,
                   [this](QWidget*, QWidget* now) { FocusMoved(now); });
  // Success needs at least one registered view, not only a true result.
  const bool made = OnCreateClient(CreateContext{document, this}) && !views_.empty();
  templateView_.reset();
  if (!made) {
    DestroyFrame();
    return false;
  }
  // The sub-window joins the MDI area only after its views exist.
  mainFrame->MdiArea()->addSubWindow(sub);
  return true;
}

void MDIChildWnd::OnClose() {
  // Queued to the event loop, so the document is closed after the close handling has returned. If
  // the sub-window is gone by then, Qt drops the call.
  QMetaObject::invokeMethod(
      GetSafeHwnd(),
      [this] {
        Document* doc = document_;
        if (doc && doc->CanCloseFrame() && doc->GetDocTemplate())
          doc->GetDocTemplate()->CloseDocument(doc);
      },
      Qt::QueuedConnection);
}

bool MDIChildWnd::OnCreateClient(const CreateContext& context) {
  return CreateView(TakeTemplateView(), context) != nullptr;
}

View* MDIChildWnd::CreateView(std::unique_ptr<View> view, const CreateContext& context) {
  QWidget* client = ClientArea();
  if (!view || !client || !view->Create(client, context))
    return nullptr;
  // The frame owns the view, and its widget fills the client area's layout.
  client->layout()->addWidget(view->GetSafeHwnd());
  ownViews_.push_back(std::move(view));
  return ownViews_.back().get();
}

void MDIChildWnd::RegisterView(View* v) {
  if (std::find(views_.begin(), views_.end(), v) == views_.end())
    views_.push_back(v);
}

void MDIChildWnd::UnregisterView(View* v) {
  std::erase(views_, v);
  if (active_ == v)
    active_ = nullptr;
}

View* MDIChildWnd::GetActiveView() const {
  if (active_)
    return active_;
  return views_.empty() ? nullptr : views_.front();
}

void MDIChildWnd::SetActiveView(View* view, bool focus) {
  // A view that is not registered is ignored. Null clears the active view.
  if (view && std::find(views_.begin(), views_.end(), view) == views_.end())
    return;
  View* old = active_;
  if (old != view) {
    active_ = view;
    // The old view hears of deactivation before the new one hears of activation.
    if (old)
      old->OnActivateView(false, view, old);
    if (view)
      view->OnActivateView(true, view, old);
  }
  if (view && focus)
    view->SetFocus();
}

void MDIChildWnd::FocusMoved(QWidget* now) {
  QWidget* sub = GetSafeHwnd();
  if (!now || !sub || !sub->isAncestorOf(now))
    return;
  // The innermost view around the focus (a view may hold views of its own).
  View* found = nullptr;
  for (View* v : views_) {
    QWidget* w = v->GetSafeHwnd();
    if (!w || !(w == now || w->isAncestorOf(now)))
      continue;
    // A later match inside the found view's widget replaces it. Example: focus in view B, nested
    // in view A, makes B active.
    if (!found || found->GetSafeHwnd()->isAncestorOf(w))
      found = v;
  }
  if (found)
    SetActiveView(found, false);
}

void MDIChildWnd::InitialUpdateViews() {
  // A copy: an initial update may make views.
  const std::vector<View*> views = views_;
  for (View* v : views)
    if (std::find(views_.begin(), views_.end(), v) != views_.end())
      v->SendInitialUpdate();
}

std::vector<CmdTarget*> MDIChildWnd::CommandRoute() {
  std::vector<CmdTarget*> route;
  if (View* v = GetActiveView())
    route.push_back(v);
  if (document_)
    route.push_back(document_);
  route.push_back(this);
  return route;
}

void MDIChildWnd::ActivateFrame(int nCmdShow) {
  QMdiSubWindow* sub = SubWindow();
  if (!sub)
    return;
  // 3 maximizes, 1 shows normal, and any other value just shows.
  if (nCmdShow == 3)
    sub->showMaximized();
  else if (nCmdShow == 1)
    sub->showNormal();
  else
    sub->show();
  if (mainFrame_ && mainFrame_->MdiArea())
    mainFrame_->MdiArea()->setActiveSubWindow(sub);
  if (mainFrame_)
    mainFrame_->OnUpdateFrameTitle();
}

void MDIChildWnd::DestroyFrame() {
  // Every view lets go of its document and its window; views owned by a
  // splitter of the derived frame go with it later, knowing no frame.
  const std::vector<View*> views = views_;
  // views_ is emptied before detaching, so any unregistering during Detach finds nothing to
  // change.
  views_.clear();
  active_ = nullptr;
  for (View* v : views) {
    v->frame_ = nullptr;
    v->Detach();
  }
  ownViews_.clear();
  templateView_.reset();
  DestroyWindowNow();
  document_ = nullptr;
  // The title is updated after the document is dropped.
  if (mainFrame_)
    mainFrame_->OnUpdateFrameTitle();
  mainFrame_ = nullptr;
}

QMdiSubWindow* MDIChildWnd::SubWindow() const {
  return static_cast<QMdiSubWindow*>(GetSafeHwnd());
}

QWidget* MDIChildWnd::ClientArea() const {
  return client_.data();
}

void MDIChildWnd::SetWindowText(const std::string& caption) {
  if (QWidget* w = GetSafeHwnd())
    w->setWindowTitle(QString::fromStdString(caption));
}

std::string MDIChildWnd::GetWindowText() const {
  QWidget* w = GetSafeHwnd();
  return w ? w->windowTitle().toStdString() : std::string();
}

}  // namespace ui
