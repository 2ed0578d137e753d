/*
 * Attach records each anchored control's rectangle and the window's size, then has a resize
 * watcher call the static LayOut, which moves every control by the window's growth through
 * AnchoredRect and then runs the optional after callback. The watcher holds the shared state only
 * weakly, so a resize after the anchors are gone does nothing.
 */
#include <app/dialogs/dialoganchors.h>

#include <kelnui/dialog.h>

#include <QDialog>

#include <algorithm>

#include <app/common/dialogkeys.h>

namespace app {

QRect AnchoredRect(const QRect& start, unsigned how, int dx, int dy) {
  // Clamping makes a window smaller than its start give zero growth, so controls fall back to
  // their start rectangles instead of moving left or up.
  dx = std::max(0, dx);
  dy = std::max(0, dy);
  QRect r = start.translated((how & kMoveX) ? dx : 0, (how & kMoveY) ? dy : 0);
  r.setWidth(r.width() + ((how & kGrowX) ? dx : 0));
  r.setHeight(r.height() + ((how & kGrowY) ? dy : 0));
  return r;
}

struct DialogAnchors::State {
  std::vector<ControlAnchor> anchors;
  std::vector<QRect> starts;
  ui::Dialog* dialog = nullptr;
  QSize startSize;
  std::function<void()> after;
};

void DialogAnchors::LayOut(State& s) {
  QDialog* window = s.dialog ? s.dialog->window() : nullptr;
  // The default start size is empty, so nothing is laid out until Attach has run on a window with
  // a size.
  if (!window || s.startSize.isEmpty())
    return;
  const int dx = window->width() - s.startSize.width();
  const int dy = window->height() - s.startSize.height();
  for (std::size_t i = 0; i < s.anchors.size() && i < s.starts.size(); ++i)
    s.dialog->MoveDlgItem(s.anchors[i].id, AnchoredRect(s.starts[i], s.anchors[i].how, dx, dy));
  if (s.after)
    s.after();
}

DialogAnchors::DialogAnchors() : state_(std::make_shared<State>()) {}

DialogAnchors::~DialogAnchors() = default;

void DialogAnchors::Attach(ui::Dialog& dialog, std::vector<ControlAnchor> anchors,
                           std::function<void()> after) {
  QDialog* window = dialog.window();
  if (!window)
    return;
  state_->anchors = std::move(anchors);
  state_->dialog = &dialog;
  state_->after = std::move(after);
  state_->startSize = window->size();
  state_->starts.clear();
  for (const ControlAnchor& a : state_->anchors)
    state_->starts.push_back(dialog.GetDlgItemRect(a.id));
  // The window's watcher may outlive these anchors: it holds them weakly.
  std::weak_ptr<State> weak = state_;
  OnResize(window, [weak] {
    if (std::shared_ptr<State> s = weak.lock())
      LayOut(*s);
  });
}

void DialogAnchors::LayOut() {
  LayOut(*state_);
}

}  // namespace app
