#include <kelnui/doctemplate.h>
#include <kelnui/document.h>
#include <kelnui/mdichildwnd.h>
#include <kelnui/mdiframewnd.h>
#include <kelnui/view.h>

#include <QMdiArea>
#include <QMetaObject>

#include "framewindows.h"

namespace ui {

MDIChildWnd::MDIChildWnd() = default;

MDIChildWnd::~MDIChildWnd() {
  DestroyFrame();
}

bool MDIChildWnd::LoadFrame(MDIFrameWnd* mainFrame, Document* document,
                            std::unique_ptr<View> view) {
  if (!mainFrame || !mainFrame->MdiArea() || !view)
    return false;
  mainFrame_ = mainFrame;
  document_ = document;
  auto* sub = new FrameSubWindow([this] {
    // Closed by the user: the document goes with its frame, once the
    // window's own close event is over.
    QMetaObject::invokeMethod(
        GetSafeHwnd(),
        [this] {
          Document* doc = document_;
          if (doc && doc->CanCloseFrame() && doc->GetDocTemplate())
            doc->GetDocTemplate()->CloseDocument(doc);
        },
        Qt::QueuedConnection);
  });
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  sub->setProperty("kelnChildFrame", QVariant::fromValue<void*>(this));
  AttachWidget(sub);
  if (!OnCreateClient() || !view->Create(this, document)) {
    view.reset();
    DestroyWindowNow();
    return false;
  }
  view_ = std::move(view);
  sub->setWidget(view_->GetSafeHwnd());
  mainFrame->MdiArea()->addSubWindow(sub);
  return true;
}

void MDIChildWnd::ActivateFrame(int nCmdShow) {
  QMdiSubWindow* sub = SubWindow();
  if (!sub)
    return;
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
  if (view_) {
    view_->Detach();
    view_.reset();
  }
  DestroyWindowNow();
  document_ = nullptr;
  if (mainFrame_)
    mainFrame_->OnUpdateFrameTitle();
  mainFrame_ = nullptr;
}

QMdiSubWindow* MDIChildWnd::SubWindow() const {
  return static_cast<QMdiSubWindow*>(GetSafeHwnd());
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
