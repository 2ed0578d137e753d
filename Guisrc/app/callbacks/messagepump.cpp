#include <app/callbacks/messagepump.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

namespace app {

MessagePump::MessagePump() : now_([] { return Clock::now(); }) {}

int MessagePump::PumpOneMessage() {
  if (!IsEnabled())
    return 0;
  QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
  if (!d)
    return 0;
  return d->processEvents(QEventLoop::AllEvents) ? 1 : 0;
}

int MessagePump::PumpMessages(int count) {
  if (IsEnabled())
    lastPump_ = now_();
  for (int i = 0; i < count; ++i) {
    if (!PumpOneMessage())
      return 0;
  }
  return count;
}

int MessagePump::PumpMessagesIfDue(int count) {
  if (!IsEnabled() || now_() - lastPump_ < kPollInterval)
    return 0;
  return PumpMessages(count);
}

}  // namespace app
