#pragma once
// The test display's own pointer, moved and pressed as a user's hand would
// (the X server's test extension), for drags whose source is the program
// itself. Kept apart from Qt's headers, which Xlib's macros would break.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace apptest {

// The pointer moved and pressed step by step from the test's own thread,
// for drags whose source is another program (the test's thread stays free
// to run the program under test between the steps).
class Pointer {
 public:
  Pointer();
  ~Pointer();
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;

  // False when the display has no test extension.
  bool ok() const { return ok_; }
  void MoveTo(int x, int y);
  void Press();
  void Release();

 private:
  void* display_ = nullptr;
  bool ok_ = false;
  bool pressed_ = false;
};

// On its own connection and thread: presses the left button at the root
// point `from` and moves a little, so that the control under it starts a
// drag; once told that the drag has started, moves to `to` and releases
// there. The program's thread runs meanwhile (the drag's own loop too) and
// tells the hand, from a timer, when it sees the drag.
class PointerDrag {
 public:
  PointerDrag(int fromX, int fromY, int toX, int toY);
  // Lets go (without a drag, too) and joins the hand's thread.
  ~PointerDrag();
  PointerDrag(const PointerDrag&) = delete;
  PointerDrag& operator=(const PointerDrag&) = delete;

  // False when the display has no test extension: nothing was pressed.
  bool ok() const { return ok_; }
  // The program has seen its drag start.
  void Started();
  // The button is up again.
  bool Done() const { return done_.load(std::memory_order_acquire); }

 private:
  void Run(int fromX, int fromY, int toX, int toY);

  void* display_ = nullptr;
  bool ok_ = false;
  std::mutex m_;
  std::condition_variable cv_;
  bool started_ = false;
  bool stop_ = false;
  std::atomic<bool> done_{false};
  std::thread hand_;
};

}  // namespace apptest
