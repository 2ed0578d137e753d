/*
 * Wraps the GUI thread's event dispatcher behind a counted on/off switch. The MessagePump methods
 * forward to the free PumpMessages only while enabled. MessagePump::PumpMessages records the time,
 * so PumpMessagesIfDue pumps at most once per kPollInterval after any earlier pump.
 */
#include <app/callbacks/messagepump.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

namespace app {

int PumpMessages(int count) {
  QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
  if (!d)
    return 0;
  for (int i = 0; i < count; ++i) {
    if (!d->processEvents(QEventLoop::AllEvents))
      return 0;
  }
  return count;
}

MessagePump::MessagePump() : now_([] { return Clock::now(); }) {}

int MessagePump::PumpOneMessage() {
  return IsEnabled() ? app::PumpMessages(1) : 0;
}

int MessagePump::PumpMessages(int count) {
  if (!IsEnabled())
    return 0;
  lastPump_ = now_();
  return app::PumpMessages(count);
}

int MessagePump::PumpMessagesIfDue(int count) {
  if (!IsEnabled() || now_() - lastPump_ < kPollInterval)
    return 0;
  return PumpMessages(count);
}

}  // namespace app
