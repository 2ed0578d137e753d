/*
 * Drives the display's pointer through the X test extension. Each fake event is followed by XSync,
 * so the server has handled it before the next step. Pointer acts at once on the caller's thread
 * and ignores calls when the extension is missing. PointerDrag uses its own connection and thread,
 * and pauses after its first small moves until Started() or its destructor wakes it through m_ and
 * cv_. done_ marks the button up, or that no drag could run.
 */
#include <app/testing/pointerdrag.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace apptest {

namespace {

void moveTo(Display* d, int x, int y) {
  // A screen of -1 means the pointer's current screen.
  XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
  XSync(d, False);
}

void button(Display* d, bool down) {
  // Button 1 is the left button.
  XTestFakeButtonEvent(d, 1, down ? True : False, CurrentTime);
  XSync(d, False);
}

bool hasTestExtension(Display* d) {
  int event = 0, error = 0, major = 0, minor = 0;
  // Short-circuits on a null display, so a failed XOpenDisplay gives false.
  return d && XTestQueryExtension(d, &event, &error, &major, &minor);
}

}  // namespace

Pointer::Pointer() {
  Display* d = XOpenDisplay(nullptr);
  display_ = d;
  ok_ = hasTestExtension(d);
}

Pointer::~Pointer() {
  if (pressed_)
    Release();
  if (display_)
    XCloseDisplay(static_cast<Display*>(display_));
}

void Pointer::MoveTo(int x, int y) {
  if (ok_)
    moveTo(static_cast<Display*>(display_), x, y);
}

void Pointer::Press() {
  if (!ok_)
    return;
  button(static_cast<Display*>(display_), true);
  pressed_ = true;
}

void Pointer::Release() {
  if (!ok_)
    return;
  button(static_cast<Display*>(display_), false);
  pressed_ = false;
}

PointerDrag::PointerDrag(int fromX, int fromY, int toX, int toY) {
  Display* d = XOpenDisplay(nullptr);
  display_ = d;
  ok_ = hasTestExtension(d);
  if (!ok_) {
    // Done() then reports true at once, so a waiter never spins on a drag that cannot start.
    done_.store(true, std::memory_order_release);
    return;
  }
  hand_ = std::thread([this, fromX, fromY, toX, toY] { Run(fromX, fromY, toX, toY); });
}

PointerDrag::~PointerDrag() {
  {
    std::lock_guard<std::mutex> lock(m_);
    // Setting stop_ under the lock wakes Run even when Started() never comes, so the join below
    // cannot hang.
    stop_ = true;
  }
  cv_.notify_all();
  if (hand_.joinable())
    hand_.join();
  if (display_)
    XCloseDisplay(static_cast<Display*>(display_));
}

void PointerDrag::Started() {
  {
    std::lock_guard<std::mutex> lock(m_);
    started_ = true;
  }
  cv_.notify_all();
}

void PointerDrag::Run(int fromX, int fromY, int toX, int toY) {
  Display* d = static_cast<Display*>(display_);
  moveTo(d, fromX, fromY);
  button(d, true);
  // Past the distance at which a drag starts, in a few steps.
  for (int step = 1; step <= 4; ++step)
    moveTo(d, fromX + step * 5, fromY + step * 5);
  {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [this] { return started_ || stop_; });
  }
  // Integer steps; from (0,0) to (80,40) step 1 is (10,5).
  for (int step = 1; step <= 8; ++step)
    moveTo(d, fromX + (toX - fromX) * step / 8, fromY + (toY - fromY) * step / 8);
  moveTo(d, toX, toY);
  button(d, false);
  done_.store(true, std::memory_order_release);
}

}  // namespace apptest
