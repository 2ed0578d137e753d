#pragma once
// Hands work from any thread to the GUI thread. Post queues it for the next
// round of the GUI thread's event loop; Call runs it there and waits for it.
// On the GUI thread itself both run the work at once, so the GUI thread
// never waits for itself. Work runs in the order it was handed over.
//
// Made on the GUI thread. Destroy it only when no other thread can start
// handing it work any more (after the engine has stopped); work still queued
// then is dropped, and a Call still waiting answers false: the destructor
// waits until such callers have left.
#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace app {

class GuiThreadQueue : public QObject {
 public:
  GuiThreadQueue();
  ~GuiThreadQueue() override;

  bool OnGuiThread() const { return std::this_thread::get_id() == gui_; }
  void Post(std::function<void()> work);
  // True when the work ran.
  [[nodiscard]] bool Call(std::function<void()> work);

 protected:
  bool event(QEvent* e) override;

 private:
  struct Waiter {
    bool finished = false;
    bool ran = false;
  };
  struct Item {
    std::function<void()> work;
    std::shared_ptr<Waiter> waiter;  // null for posted work
  };
  void Enqueue(Item item);
  [[nodiscard]] bool EnqueueLocked(Item item);  // false once closed; mutex_ held
  void Drain();

  const std::thread::id gui_;
  std::mutex mutex_;
  std::condition_variable done_;
  std::deque<Item> items_;
  bool closed_ = false;
  int callers_ = 0;  // threads inside Call
};

}  // namespace app
