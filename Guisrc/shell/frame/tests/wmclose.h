#pragma once
// What a window manager does and knows on the test's X display, for tests
// of how the program's windows meet one. Kept apart from Qt's headers:
// Xlib's macros clash with their names.
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

namespace shell::test {

// Asks a window to close as a window manager does (WM_DELETE_WINDOW);
// false when the display cannot be reached.
bool CloseAsTheWindowManager(uint64_t windowId);

// Counts the close requests of a window manager (WM_DELETE_WINDOW) that
// reach the application from the X server while the object lives, as they
// arrive, before Qt handles them.
class CloseRequestWatch {
 public:
  CloseRequestWatch();
  ~CloseRequestWatch();
  CloseRequestWatch(const CloseRequestWatch&) = delete;
  CloseRequestWatch& operator=(const CloseRequestWatch&) = delete;

  int Count() const;

 private:
  struct Filter;
  std::unique_ptr<Filter> filter_;
};

// A small window manager (Debian's openbox) running on the test's display
// for the object's lifetime. Running() is false, with the reason in
// Error(), when it could not be started or never took the display.
class WindowManager {
 public:
  WindowManager();
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  bool Running() const { return running_; }
  const std::string& Error() const { return error_; }

  // The window the manager made active (_NET_ACTIVE_WINDOW), 0 for none.
  static uint64_t ActiveWindow();
  // True when the manager stacks `upper` above `lower`
  // (_NET_CLIENT_LIST_STACKING); false when either is not listed.
  static bool StackedAbove(uint64_t upper, uint64_t lower);

 private:
  pid_t pid_ = -1;
  bool running_ = false;
  std::string error_;
};

}  // namespace shell::test
