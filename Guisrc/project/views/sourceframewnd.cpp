/*
 * Builds a borderless frame that holds an explorer view and a track view in one vertical layout
 * and shows one of them at a time. The shown view carries the pane id, and the hidden one carries
 * its enum value, which SwitchView swaps between them. The frame owns both views and destroys them
 * before its window.
 */
#include <project/views/sourceframewnd.h>

#include <kelnui/view.h>

#include <QVBoxLayout>
#include <QWidget>

#include <project/views/explorerview.h>

namespace project {

CSourceFrameWnd::CSourceFrameWnd(ExplorerDrives* drives, DiscInfoPanes panes)
    : drives_(drives), panes_(std::move(panes)) {}

CSourceFrameWnd::~CSourceFrameWnd() {
  // The views live inside the frame's window: they go first.
  track_.reset();
  explorer_.reset();
}

bool CSourceFrameWnd::Create(QWidget* parent, const ui::CreateContext& context) {
  // A second Create returns false and keeps the first window.
  if (window_)
    return false;
  // Without a parent the widget becomes a frameless top-level window.
  window_ = std::make_unique<QWidget>(parent, parent ? Qt::Widget : Qt::FramelessWindowHint);
  auto* layout = new QVBoxLayout(window_.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  explorer_ = std::make_unique<CExplorerView>(drives_);
  track_ = std::make_unique<CTrackView>(panes_);
  if (!explorer_->Create(window_.get(), context) || !explorer_->OnCreate(context) ||
      !track_->Create(window_.get(), context) || !track_->OnCreate(context))
    return false;
  // The hidden view takes no room: the layout gives the shown one the frame.
  layout->addWidget(explorer_->GetSafeHwnd());
  layout->addWidget(track_->GetSafeHwnd());
  explorer_->SetDlgCtrlID(ui::AFX_IDW_PANE_FIRST);
  explorer_->GetSafeHwnd()->show();
  shown_ = kExplorerView;
  track_->SetDlgCtrlID(kTrackView);
  track_->GetSafeHwnd()->hide();
  layout->activate();
  return true;
}

ui::View* CSourceFrameWnd::ViewOf(int view) const {
  if (view == kExplorerView)
    return explorer_.get();
  if (view == kTrackView)
    return track_.get();
  return nullptr;
}

ui::View* CSourceFrameWnd::GetActiveView() const {
  return ViewOf(shown_);
}

void CSourceFrameWnd::SwitchView(int view) {
  // The tree is rebuilt even when the track view is already shown, because this runs before the
  // early return.
  if (view == kTrackView && track_)
    track_->BuildTree();
  if (view == shown_)
    return;
  ui::View* next = ViewOf(view);
  ui::View* old = ViewOf(shown_);
  if (!next || !old)
    return;
  next->GetSafeHwnd()->show();
  next->SetDlgCtrlID(ui::AFX_IDW_PANE_FIRST);
  old->GetSafeHwnd()->hide();
  // The hidden view takes back its own id, 0 or 1, which equals its enum value.
  old->SetDlgCtrlID(shown_);
  shown_ = view;
  // Lets the newly shown view update itself, with no sender, hint 0 and no object.
  next->OnUpdate(nullptr, 0, nullptr);
  if (window_ && window_->layout())
    window_->layout()->activate();
}

}  // namespace project
