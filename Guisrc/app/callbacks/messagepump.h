#pragma once
// The message pump of the engine callbacks: while a busy or progress window
// is up, the callbacks deliver the GUI thread's pending events, so windows
// stay responsive during a long engine call on that thread. Nothing is ever
// taken from the queue without being delivered. GUI thread only.
namespace app {

class MessagePump {
 public:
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
  // Up to count rounds, stopping at an empty queue: count when every round
  // delivered something, else 0.
  int PumpMessages(int count);

 private:
  int depth_ = 0;
};

}  // namespace app
