#pragma once
// The engine's log lines in a list box: at most 256 lines, the oldest going
// first, and a temporary line that the next line replaces. GUI thread only.
//
// Every line is in the box when AddLogLine returns; painting follows the
// screen's frames. A line that comes a frame or more after the last paint is
// scrolled into view and painted at once, as the only line of its frame.
// Lines that come within one frame of it are painted together once that
// frame has passed: at the next line, or at the first turn of the GUI
// thread's event loop (the message pump's turns count) after it. So a burst
// of thousands of lines costs a few paints instead of one each, and a line
// never waits for a later one to be shown. Until its frame ends a box with
// lines waiting does not paint itself either (its updates are held), so
// other turns of the event loop do not paint it line by line.
#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app {

class LogLineWriter {
 public:
  static constexpr int kMaxLines = 256;
  using Clock = std::chrono::steady_clock;
  // About one frame of a 60 Hz screen.
  static constexpr Clock::duration kFrame = std::chrono::milliseconds(16);

  LogLineWriter();
  ~LogLineWriter();
  LogLineWriter(const LogLineWriter&) = delete;
  LogLineWriter& operator=(const LogLineWriter&) = delete;

  // Replaces the previous line when that one was temporary, else drops the
  // oldest lines down to 255; then adds the text as the last line, scrolled
  // into view with its frame (above). True when it painted now: a new frame
  // began with this line.
  [[nodiscard]] bool AddLogLine(QListWidget* box, const std::string& text, bool temporary);
  // Adds a line outside these rules (the temporary state stays as it is).
  static void AddPlainLine(QListWidget* box, const std::string& text);

  // Scrolls and paints every box that holds lines not yet painted.
  void ShowPending();
  // The clock frames are measured on; tests give one that moves when they say.
  void SetClock(std::function<Clock::time_point()> now) { now_ = std::move(now); }

 private:
  struct Pending {
    QPointer<QListWidget> box;
    bool held = false;    // its updates were switched off here
    bool scroll = false;  // a line was added: its last line comes into view
  };
  // Notes a box that changes now; with `hold` it paints only when shown.
  void Note(QListWidget* box, bool hold, bool scroll);
  static void Show(const Pending& p);

  // The box that holds the temporary line, null when the last line was not
  // temporary. The line is taken from that box even when the next line goes
  // to another one, so a lasting line elsewhere is never lost.
  QPointer<QListWidget> temporaryIn_;
  bool lastTemporary_ = false;

  std::function<Clock::time_point()> now_;
  Clock::time_point lastPaint_{};
  // At a turn of the event loop: shows the pending lines when their frame
  // has passed, else sets frameEnd_ for the rest of it.
  void OnLoopTurn();

  // Boxes with lines not yet painted (the log and, at start-up, the start-up
  // window's list), and whether a turn of the event loop is asked to show them.
  std::vector<Pending> pending_;
  bool turnQueued_ = false;
  // The receiver of that queued turn: it goes with the writer, so a turn
  // queued for a writer that is gone does nothing.
  std::unique_ptr<QObject> context_;
  // Fires at the end of the current frame when lines wait for it.
  std::unique_ptr<QTimer> frameEnd_;
};

}  // namespace app
