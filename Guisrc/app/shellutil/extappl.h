#pragma once
// CExtAppl: runs an external program (the audio tools run on a file) and
// waits for it to end, then sends WM_EXTPROG_ENDED to its owner. The
// program gets its arguments as a list, with no shell in between, so a
// name with blanks or quotes arrives as it is. While it runs, the
// program's own windows keep painting and its timers and posted messages
// keep running; what the user types or clicks meanwhile, and a close of
// one of its windows from the window manager, is dropped, not delivered
// after the tool ends.
#include <kelnui/wnd.h>

#include <QProcess>

#include <memory>
#include <string>
#include <vector>

namespace app {

class CExtAppl : public ui::Wnd {
 public:
  explicit CExtAppl(ui::Wnd* owner);
  ~CExtAppl() override;

  // True when the program could be started, after it has ended; false (and
  // the user told) when it could not be started. An empty working folder
  // keeps the caller's.
  [[nodiscard]] virtual bool Run(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const std::string& workingFolder = {});

  // How the last program ended: its exit code, and whether it crashed.
  int ExitCode() const { return exitCode_; }
  bool Crashed() const { return crashed_; }
  bool IsFinished() const { return finished_; }

 protected:
  // Timer 1, set by a user that wants the end noticed from the event loop.
  void OnTimer(int id) override;

 private:
  void NotifyOwner();

  ui::Wnd* owner_;
  bool finished_ = true;
  bool notified_ = true;
  int exitCode_ = 0;
  bool crashed_ = false;
  std::unique_ptr<QProcess> process_;
};

}  // namespace app
