#pragma once
// A private X server (Xvfb) for one test or benchmark program, on a display
// number the server picks itself, so parallel runs never meet. It ends with
// the program however that ends (a crash, a time-out's kill).
#include <sys/types.h>

#include <string>

namespace kelnui::testing {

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

 private:
  pid_t pid_ = 0;
  std::string display_;
};

}  // namespace kelnui::testing
