#pragma once
// DialogAnchors: controls of a dialog that follow its size. Each control
// named keeps its place, moves right or down by what the window grew, or
// grows with it, measured from the rectangles the controls had when the
// anchors were attached (the template's layout); a window smaller than that
// lays the controls out as at the start.
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

namespace ui {
class Dialog;
}

namespace app {

// How a control follows the window's growth; the flags combine.
enum AnchorHow : unsigned { kMoveX = 1, kMoveY = 2, kGrowX = 4, kGrowY = 8 };

struct ControlAnchor {
  int id;
  unsigned how;  // AnchorHow flags
};

// The rectangle of a control that started at `start` once the window has
// grown by `dx` and `dy` pixels (negative growth counts as none).
QRect AnchoredRect(const QRect& start, unsigned how, int dx, int dy);

class DialogAnchors {
 public:
  DialogAnchors();
  ~DialogAnchors();
  DialogAnchors(const DialogAnchors&) = delete;
  DialogAnchors& operator=(const DialogAnchors&) = delete;

  // Takes the rectangles of the `anchors`' controls and the window's size as
  // they are now and lays the controls out on every resize of the window
  // from then on, then calls `after` (for what a rule of flags cannot say).
  // Call it from OnInitDialog; the dialog must outlive the anchors.
  void Attach(ui::Dialog& dialog, std::vector<ControlAnchor> anchors,
              std::function<void()> after = {});
  // Lays the controls out for the window's present size.
  void LayOut();

 private:
  struct State;
  static void LayOut(State& s);
  std::shared_ptr<State> state_;
};

}  // namespace app
