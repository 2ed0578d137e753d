#pragma once
// EngineCallbacks: the service behind the nine callbacks that the engine is
// given at start-up (SUserFunc). It holds the status-target registry, the
// message pump, the log-line state and the user-interrupt flag; the
// application object owns one and forwards its registry and interrupt
// operations to it.
//
// Threads: make it on the GUI thread, and destroy it only after the engine
// has stopped. A callback entered on another thread is handed to the GUI
// thread: status texts, percentages and log lines are queued (they show when
// the GUI thread's event loop runs); message, question, value and text
// dialogs run there while the calling thread waits for the answer. The pump
// runs on the GUI thread only. The interrupt flag may be read from any
// thread.
#include <kelntk32/engine.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <app/callbacks/guithreadqueue.h>
#include <app/callbacks/loglines.h>
#include <app/callbacks/messagepump.h>
#include <app/callbacks/statustargets.h>

namespace app {

struct DialogChoice;

class EngineCallbacks {
 public:
  EngineCallbacks();  // becomes Current()
  ~EngineCallbacks();
  EngineCallbacks(const EngineCallbacks&) = delete;
  EngineCallbacks& operator=(const EngineCallbacks&) = delete;

  // The service the exported callbacks reach; null when there is none.
  static EngineCallbacks* Current();
  // The table for InitKelnToolkitEx: the nine exported functions.
  static SUserFunc UserFunc();

  StatusTargets& Targets() { return targets_; }
  MessagePump& Pump() { return pump_; }
  LogLineWriter& Lines() { return lines_; }

  // Set by the Cancel buttons of the busy and progress windows, cleared by
  // the code that starts an operation and by a busy window going away.
  // Answers the previous value.
  [[nodiscard]] bool SetInterruptRequest(bool on) {
    return interrupt_.exchange(on, std::memory_order_acq_rel);
  }
  bool IsInterruptRequested() const { return interrupt_.load(std::memory_order_acquire); }

  // Where the engine's log lines also go, besides the log window; null (the
  // start) for nowhere. A run without a display, whose log window nobody
  // sees, gives standard output. Callable on any thread.
  void SetLogEcho(std::FILE* out) { logEcho_.store(out, std::memory_order_release); }

  // ---- The nine callbacks, callable on any thread.
  void DisplayStatus(const char* text, std::int32_t item);
  std::int32_t DisplayPercentage(std::int32_t percent, std::int32_t type);
  std::int32_t MessageDialog(const char* text, std::int32_t type, std::int32_t focusButton,
                             const char* const* captions);
  std::int32_t QuestionDialog(const char* text, std::int32_t type, std::int32_t focusButton,
                              const char* const* captions);
  std::int32_t GetValue(const char* prompt, std::int32_t minimum, std::int32_t maximum,
                        std::int32_t defaultValue, std::int32_t useDefault, std::int32_t isSigned,
                        std::int32_t* value);
  std::int32_t GetText(const char* prompt, const char* defaultText, char* buffer,
                       std::int32_t size);
  // A log line longer than kMaxLogLineBytes is cut, with a mark, before it
  // is handed to the GUI thread (LogLineText).
  void WriteLine(const char* text);
  void TemporaryLine(const char* text);
  std::int32_t GetUserInterrupt();

  // How many messages the engine has shown through MessageDialog, so a
  // caller that reports an engine failure can tell whether the engine
  // already did.
  std::uint64_t MessagesShown() const { return messagesShown_.load(std::memory_order_relaxed); }

  // The last animation code sent to the progress window (-1 none).
  int LastAnimationCode() const { return lastAnimation_; }

 private:
  // GUI-thread halves.
  void ShowStatus(const std::string& text, std::int32_t item);
  std::int32_t ShowPercentage(std::int32_t percent, std::int32_t type);
  void AddLine(int target, const char* text, bool temporary);
  std::int32_t Ask(DialogChoice choice, const char* text, std::int32_t focusButton,
                   const char* const* captions);
  std::int32_t RunDialog(int kind, int subKind, const std::string& text, std::int32_t focus,
                         const std::vector<std::string>& captions);

  GuiThreadQueue queue_;
  StatusTargets targets_;
  MessagePump pump_;
  LogLineWriter lines_;
  std::atomic<bool> interrupt_{false};
  std::atomic<std::uint64_t> messagesShown_{0};
  std::atomic<std::FILE*> logEcho_{nullptr};
  int lastAnimation_ = -1;
};

}  // namespace app
