#pragma once
// A private X server (Xvfb) for one test or benchmark program, on a display
// number the server picks itself, so parallel runs never meet. It ends with
// the program however that ends (a failed assertion, a crash, a time-out's
// kill): the server runs in a process group of its own, which Stop ends
// (killed when it does not end when asked), and it is killed when the
// thread that started it ends, so Start belongs on the program's main
// thread.
#include <sys/types.h>

#include <string>

namespace kelnui::testing {

// Whether process `pid` ends within `ms` milliseconds (one already gone
// has); it stays to be reaped by its parent.
bool ProcessEndsWithin(pid_t pid, int ms);

class PrivateXServer {
 public:
  PrivateXServer() = default;
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;
  ~PrivateXServer() { Stop(); }

  // Starts the server and points DISPLAY at it (QT_QPA_PLATFORM becomes
  // "xcb"). False, with the reason in `error`, when it could not start.
  bool Start(std::string* error);
  void Stop();
  // ":N" once started.
  const std::string& Display() const { return display_; }
  // The server's process once started, else 0.
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

}  // namespace kelnui::testing
