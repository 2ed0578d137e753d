#pragma once
// The message pump of the engine callbacks: while a busy or progress window
// is up, the callbacks deliver the GUI thread's pending events, so windows
// stay responsive during a long engine call on that thread. Nothing is ever
// taken from the queue without being delivered. GUI thread only.
#include <chrono>
#include <functional>

namespace app {

// Delivers the calling thread's waiting messages, up to `count` rounds,
// stopping at the first round that finds none: `count` when every round
// delivered something, else 0. For work on the GUI thread whose windows
// must paint and answer meanwhile.
int PumpMessages(int count);

class MessagePump {
 public:
  using Clock = std::chrono::steady_clock;
  // How long the polls of a busy engine call may go without a pump: well
  // under what a user notices, and long enough that a call polling once a
  // file does not spend its time asking an empty queue.
  static constexpr Clock::duration kPollInterval = std::chrono::milliseconds(10);

  MessagePump();

  // A busy or progress window comes up / goes away. Counted, so a window
  // that closes inside another does not stop the pumping for the outer one.
  void Enable() { ++depth_; }
  void Disable() {
    if (depth_ > 0)
      --depth_;
  }
  bool IsEnabled() const { return depth_ > 0; }

  // Delivers what is pending; nonzero when there was something. Does nothing
  // and answers 0 while the pump is off.
  int PumpOneMessage();
  // app::PumpMessages while the pump is on, else nothing and 0.
  int PumpMessages(int count);
  // PumpMessages when kPollInterval has passed since the pump last ran (for
  // any caller), else nothing and 0: for the engine's frequent polls.
  int PumpMessagesIfDue(int count);

  // The clock the interval is measured on; tests give one that moves when
  // they say.
  void SetClock(std::function<Clock::time_point()> now) { now_ = std::move(now); }

 private:
  int depth_ = 0;
  std::function<Clock::time_point()> now_;
  Clock::time_point lastPump_{};
};

}  // namespace app
