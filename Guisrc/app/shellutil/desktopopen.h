#pragma once
// Opening a file in the desktop's default program for its type (the
// user's PDF viewer for the guide). What the desktop will do is judged by
// what its opener does, never by reading the desktop's lists of types: a
// list may name a program the opener does not find (a type listed under an
// alias), or miss one it does.
//
// Tests put an opener of their own in place
// (app/shellutil/testing/recordingdesktopopener.h), so no viewer starts.
#include <chrono>
#include <functional>
#include <string>

namespace app {

enum class DesktopOpen {
  Shown,         // the opener ended well, or a window came forward meanwhile
  Failed,        // the opener could not start, or ended in failure
  NothingShown,  // after the wait the opener still ran and nothing came forward
};

// Called once, on the GUI thread, when the outcome is known.
using DesktopOpenDone = std::function<void(DesktopOpen outcome)>;

// Hands `path` to the desktop's opener (xdg-open, which speaks for every
// desktop) and watches it: `done` hears Failed when it cannot be started or
// ends with a failure code, Shown when it ends well. An opener that runs
// the program it found and waits for it is still running when the wait
// ends: Shown when the program's own windows lost the focus meanwhile (the
// viewer came forward), else NothingShown. What the opener writes goes
// where the program's own output goes.
void OpenWithDesktop(const std::string& path, DesktopOpenDone done = {});

// The wait before an opener that still runs counts as having shown
// nothing; tests shorten it.
void SetDesktopOpenWait(std::chrono::milliseconds wait);
std::chrono::milliseconds DesktopOpenWait();

// An opener in place of the desktop's: true when it showed the file.
using DesktopOpener = std::function<bool(const std::string& path)>;
// Null puts the desktop's own opener back.
void SetDesktopOpener(DesktopOpener opener);

}  // namespace app
