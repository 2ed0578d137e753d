#pragma once
// SIGTERM, SIGINT and SIGHUP end the program as its Exit command would: the
// handler only notes the signal (a byte into a pipe); the GUI thread reads it
// and calls the owner's function there, where stopping jobs and saving
// settings are safe. One object at a time; the signals' earlier handlers are
// put back when it goes.

#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace shell {

class TerminationSignals {
 public:
  // `onSignal` runs on the GUI thread with the signal's number.
  explicit TerminationSignals(std::function<void(int)> onSignal);
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // False when the pipe or a handler could not be set up; the signals then
  // end the program as they would without this object.
  bool Installed() const { return notifier_ != nullptr; }

  // Hands the signals that arrived and wait in the pipe to the installed
  // object's function now, on the calling (GUI) thread: start-up asks
  // between its steps, where no event loop runs to read the pipe. Nothing
  // without an installed object.
  static void DeliverPending();

 private:
  void Read();

  std::function<void(int)> onSignal_;
  int pipe_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace shell
