/*
 * Holds the single application object that AfxGetApp returns, runs its startup, event loop and
 * exit in order, and keeps every document template pointed at the current main frame, whether the
 * template is added before or after the frame is set.
 */
#include <kelnui/doctemplate.h>
#include <kelnui/mainwnd.h>
#include <kelnui/mdiframewnd.h>
#include <kelnui/winapp.h>

#include <QApplication>

namespace ui {

namespace {
WinApp* g_app = nullptr;
}  // namespace

WinApp* AfxGetApp() {
  return g_app;
}

WinApp::WinApp() {
  g_app = this;
}

WinApp::~WinApp() {
  CloseAllDocuments();
  // A newer WinApp may already have taken the global, and it is left in place.
  if (g_app == this)
    g_app = nullptr;
}

int WinApp::Run() {
  if (!InitApplication() || !InitInstance())
    return ExitInstance();
  // The loop ends when the main frame is destroyed (MDIFrameWnd::DestroyWindow).
  if (GetMainWnd() && GetMainWnd()->GetSafeHwnd())
    QApplication::exec();
  return ExitInstance();
}

void WinApp::AddDocTemplate(std::unique_ptr<MultiDocTemplate> t) {
  if (mainFrame_)
    t->SetMainFrame(mainFrame_);
  templates_.push_back(std::move(t));
}

void WinApp::CloseAllDocuments() {
  for (auto& t : templates_) {
    t->CloseAllDocuments();
    t->SetMainFrame(nullptr);
  }
}

void WinApp::SetMainFrame(MDIFrameWnd* frame) {
  mainFrame_ = frame;
  SetMainWnd(frame);
  if (frame)
    frame->SetAppTarget(this);
  for (auto& t : templates_)
    t->SetMainFrame(frame);
}

}  // namespace ui
