#include <app/callbacks/guithreadqueue.h>

#include <QCoreApplication>
#include <QEvent>

namespace app {

namespace {
QEvent::Type wakeType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}
}  // namespace

GuiThreadQueue::GuiThreadQueue() : gui_(std::this_thread::get_id()) {}

GuiThreadQueue::~GuiThreadQueue() {
  std::unique_lock lock(mutex_);
  closed_ = true;
  for (Item& item : items_) {
    if (item.waiter)
      item.waiter->finished = true;
  }
  items_.clear();
  done_.notify_all();
  // A released caller still has to take the lock to leave Call: the lock
  // and the condition must outlive it.
  done_.wait(lock, [this] { return callers_ == 0; });
}

void GuiThreadQueue::Post(std::function<void()> work) {
  if (OnGuiThread()) {
    work();
    return;
  }
  Enqueue(Item{std::move(work), nullptr});
}

bool GuiThreadQueue::Call(std::function<void()> work) {
  if (OnGuiThread()) {
    work();
    return true;
  }
  auto waiter = std::make_shared<Waiter>();
  std::unique_lock lock(mutex_);
  if (!EnqueueLocked(Item{std::move(work), waiter}))
    return false;
  // Counted under the same lock as the queueing: the destructor cannot slip
  // in between and free the lock this thread is about to wait on.
  ++callers_;
  done_.wait(lock, [&] { return waiter->finished; });
  --callers_;
  done_.notify_all();
  return waiter->ran;
}

void GuiThreadQueue::Enqueue(Item item) {
  std::lock_guard lock(mutex_);
  // Posted work that comes after the close is dropped: nothing waits on it.
  (void)EnqueueLocked(std::move(item));
}

bool GuiThreadQueue::EnqueueLocked(Item item) {
  if (closed_)
    return false;
  items_.push_back(std::move(item));
  // Under the lock, so the queue cannot be closed and freed in between.
  QCoreApplication::postEvent(this, new QEvent(wakeType()));
  return true;
}

bool GuiThreadQueue::event(QEvent* e) {
  bool wake = false;
  {
    // The event was made on the other thread under this lock; reading it
    // under the lock too orders the two for the thread checkers, which do
    // not see the locks inside Qt.
    std::lock_guard lock(mutex_);
    wake = e->type() == wakeType();
  }
  if (!wake)
    return QObject::event(e);
  Drain();
  return true;
}

void GuiThreadQueue::Drain() {
  for (;;) {
    Item item;
    {
      std::lock_guard lock(mutex_);
      if (items_.empty())
        return;
      item = std::move(items_.front());
      items_.pop_front();
    }
    // Outside the lock: the work may open a dialog with its own event loop,
    // which drains further items.
    bool ran = true;
    try {
      item.work();
    } catch (...) {
      ran = false;  // a waiting thread must still be released
    }
    if (item.waiter) {
      std::lock_guard lock(mutex_);
      item.waiter->finished = true;
      item.waiter->ran = ran;
      done_.notify_all();
    }
  }
}

}  // namespace app
