#include "guithreadqueue.h"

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
  std::lock_guard lock(mutex_);
  closed_ = true;
  for (Item& item : items_) {
    if (item.waiter)
      item.waiter->finished = true;
  }
  items_.clear();
  done_.notify_all();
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
  Enqueue(Item{std::move(work), waiter});
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return waiter->finished; });
  return waiter->ran;
}

void GuiThreadQueue::Enqueue(Item item) {
  std::lock_guard lock(mutex_);
  if (closed_) {
    if (item.waiter)
      item.waiter->finished = true;
    return;
  }
  items_.push_back(std::move(item));
  // Under the lock, so the queue cannot be closed and freed in between.
  QCoreApplication::postEvent(this, new QEvent(wakeType()));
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
