#pragma once
// CSourceFrameWnd: a frame without caption or sizing border that shows
// either the host's folders (an explorer view) or a disc's information (a
// track view), one at a time, the shown one filling the frame. The shown
// view has the pane id; the hidden one keeps its own (0 for the explorer
// view, 1 for the track view). Switching to the track view always builds
// its disc-information tree again.
#include <memory>

#include <project/views/trackview.h>

class QWidget;

namespace ui {
class View;
struct CreateContext;
}  // namespace ui

namespace project {

class CExplorerView;
class ExplorerDrives;

class CSourceFrameWnd {
 public:
  enum ShownView { kExplorerView = 0, kTrackView = 1 };

  explicit CSourceFrameWnd(ExplorerDrives* drives = nullptr, DiscInfoPanes panes = {});
  ~CSourceFrameWnd();
  CSourceFrameWnd(const CSourceFrameWnd&) = delete;
  CSourceFrameWnd& operator=(const CSourceFrameWnd&) = delete;

  // Makes the frame's window inside `parent` (a window of its own without
  // one) with both views, the explorer view shown; false when a view could
  // not be made.
  [[nodiscard]] bool Create(QWidget* parent, const ui::CreateContext& context);
  // 0 shows the explorer view, 1 the track view; any other value changes
  // nothing.
  void SwitchView(int view);

  int GetShownView() const { return shown_; }
  ui::View* GetActiveView() const;
  CExplorerView* Explorer() const { return explorer_.get(); }
  CTrackView* Tracks() const { return track_.get(); }
  QWidget* GetSafeHwnd() const { return window_.get(); }

 private:
  ui::View* ViewOf(int view) const;

  ExplorerDrives* drives_;
  DiscInfoPanes panes_;
  std::unique_ptr<QWidget> window_;
  std::unique_ptr<CExplorerView> explorer_;
  std::unique_ptr<CTrackView> track_;
  int shown_ = kExplorerView;
};

}  // namespace project
