#include <app/callbacks/messagepump.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

namespace app {

int MessagePump::PumpOneMessage() {
  if (!IsEnabled())
    return 0;
  QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
  if (!d)
    return 0;
  return d->processEvents(QEventLoop::AllEvents) ? 1 : 0;
}

int MessagePump::PumpMessages(int count) {
  for (int i = 0; i < count; ++i) {
    if (!PumpOneMessage())
      return 0;
  }
  return count;
}

}  // namespace app
