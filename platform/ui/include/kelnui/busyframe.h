#pragma once
// The frame around a long operation that runs on the GUI thread: the main
// window is disabled and the wait cursor shown while the frame lives; the
// caller adds what it set up (a busy window shown, status targets
// registered) as exit actions. On every way out, an exception or an early
// return included, the exit actions run (last added first), the main window
// gets back the state it had, the window that had the focus gets it back,
// and the cursor is restored.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace ui {

class BusyFrame {
 public:
  // Disables the program's main window (none yet: nothing is disabled), or
  // the window given.
  BusyFrame();
  explicit BusyFrame(QWidget* mainWindow);
  ~BusyFrame();
  BusyFrame(const BusyFrame&) = delete;
  BusyFrame& operator=(const BusyFrame&) = delete;

  void AtExit(std::function<void()> action);
  QWidget* MainWindow() const { return main_.data(); }

 private:
  QPointer<QWidget> main_;
  QPointer<QWidget> active_;  // the window that had the focus
  bool wasEnabled_ = false;
  std::vector<std::function<void()>> exits_;
};

// Makes a window that is not shown yet the window of a long operation over
// owner: a window of its own, kept above the owner and taking the input of
// the application while it is shown. Disabling the owner therefore leaves
// its buttons working (a child window would be disabled with its parent).
void MakeOperationWindow(QWidget* window, QWidget* owner);

// Centres a top-level window on another window, or on the screen without one.
void CenterOn(QWidget* window, QWidget* over);

}  // namespace ui
