#pragma once
// The engine's log lines in a list box: at most 256 lines, the oldest going
// first, and a temporary line that the next line replaces. GUI thread only.
#include <QListWidget>
#include <QPointer>

#include <string>

namespace app {

class LogLineWriter {
 public:
  static constexpr int kMaxLines = 256;

  // Replaces the previous line when that one was temporary, else drops the
  // oldest lines down to 255; then adds the text as the last line, scrolled
  // into view.
  void AddLogLine(QListWidget* box, const std::string& text, bool temporary);
  // Adds a line outside these rules (the temporary state stays as it is).
  static void AddPlainLine(QListWidget* box, const std::string& text);

 private:
  // The box that holds the temporary line, null when the last line was not
  // temporary. The line is taken from that box even when the next line goes
  // to another one, so a lasting line elsewhere is never lost.
  QPointer<QListWidget> temporaryIn_;
  bool lastTemporary_ = false;
};

}  // namespace app
