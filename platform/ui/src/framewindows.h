#pragma once
// The Qt windows behind the main frame and the child frames: they hand the
// user's close to the frame's hook instead of closing on their own.
#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiSubWindow>

#include <functional>

namespace ui {

template <class Base>
class CloseHookWindow : public Base {
 public:
  explicit CloseHookWindow(std::function<void()> onClose) : onClose_(std::move(onClose)) {}

 protected:
  void closeEvent(QCloseEvent* e) override {
    // The frame decides (it may refuse); closing it is its own business.
    e->ignore();
    onClose_();
  }

 private:
  std::function<void()> onClose_;
};

using FrameMainWindow = CloseHookWindow<QMainWindow>;
using FrameSubWindow = CloseHookWindow<QMdiSubWindow>;

}  // namespace ui
