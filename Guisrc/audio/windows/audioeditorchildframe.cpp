#include <audio/windows/audioeditorchildframe.h>

#include <audio/windows/viewaudioeditor.h>
#include <kelnui/mdiframewnd.h>

#include <QLayout>
#include <QMainWindow>
#include <QMdiSubWindow>

namespace audio {

CAudioEditorChildFrame::CAudioEditorChildFrame() : router_([this] { return CommandRoute(); }) {}

CAudioEditorChildFrame::~CAudioEditorChildFrame() {
  SetClosing();
  DestroyFrame();
  view_.reset();  // stops play, a recording and the job
  NotifyClose();
}

bool CAudioEditorChildFrame::OnCreateClient(const ui::CreateContext& context) {
  std::unique_ptr<ui::View> made = TakeTemplateView();
  auto* view = dynamic_cast<CViewAudioEditor*>(made.get());
  QWidget* client = ClientArea();
  if (!view || !client)
    return false;
  made.release();
  view_.reset(view);
  view_->SetFrame(this);
  // The bars need a main window of their own inside the child frame; a
  // main window is made a window of its own, so it is made a plain child.
  auto* bars = new QMainWindow(client);
  bars->setWindowFlags(Qt::Widget);
  client->layout()->addWidget(bars);
  bars_ = bars;
  BuildBars(bars, router_);
  if (!view_->Create(bars, context))
    return false;
  bars->setCentralWidget(view_->GetSafeHwnd());
  SubWindow()->resize(800, 350);
  SubWindow()->setMinimumSize(40, 100);
  return true;
}

void CAudioEditorChildFrame::OnClose() {
  SetClosing();
  ui::MDIChildWnd::OnClose();
}

bool CAudioEditorChildFrame::IsStandAlone() const {
  return !HasCaller();
}

void CAudioEditorChildFrame::CloseFrame() {
  if (QMdiSubWindow* sub = SubWindow())
    sub->close();
}

QWidget* CAudioEditorChildFrame::Owner() const {
  ui::MDIFrameWnd* main = GetMDIFrame();
  return main ? main->GetSafeHwnd() : nullptr;
}

}  // namespace audio
