// From starting the program to its main window, as a user starts it: a new
// keln process on an X display of the benchmark's own (Xvfb), with the
// built-in world. The benchmark watches the display and times the first
// shown window (the start-up window) and the main window, then ends the
// program with SIGTERM, as a session's end does. It says how much of the
// time is the start-up window's fixed wait. The goal: the main window within
// one second of starting (the median of the runs). One untimed start first
// makes the settings, so the timed runs are starts of a program in use.
//
//   startup_bench [runs]
// The program's headers come before Xlib's, whose macros (Bool, Status)
// break Qt's.
#include <app/settings/stringresources.h>
#include <resource/strings.h>
#include <shell/frame/starupdlg.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <kelnui/testing/privatexserver.h>

#include "benchhome.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Start {
  double firstWindowMs = -1;  // the start-up window
  double mainWindowMs = -1;
};

// The program's viewable top-level windows: true with `main` set when one
// is named `mainTitle`; `any` when any window of the program is shown.
void LookAtWindows(Display* display, const std::string& mainTitle, bool& any, bool& main) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    return;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, children[i], &attributes) ||
        attributes.map_state != IsViewable || attributes.width <= 3)
      continue;
    XClassHint hint{};
    if (!XGetClassHint(display, children[i], &hint))
      continue;
    const bool ours = hint.res_class && std::string(hint.res_class) == "keln";
    XFree(hint.res_name);
    XFree(hint.res_class);
    if (!ours)
      continue;
    any = true;
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      main = main || mainTitle == name;
      XFree(name);
    }
  }
  XFree(children);
}

// Starts the program and waits (at most 30 s) for its main window; false
// when it did not come.
bool TimeOneStart(Display* display, const std::string& program, const std::string& mainTitle,
                  Start& start) {
  const auto begin = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0)
    return false;
  bool shown = false;
  while (Clock::now() - begin < std::chrono::seconds(30)) {
    bool any = false, main = false;
    LookAtWindows(display, mainTitle, any, main);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    if (any && start.firstWindowMs < 0)
      start.firstWindowMs = ms;
    if (main) {
      start.mainWindowMs = ms;
      shown = true;
      break;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  return shown;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::filesystem::path root = bench::makeHome("keln-startup-bench-");
  setenv("KELN_ENGINE_REAL_DRIVES", "0", 1);
  kelnui::testing::PrivateXServer server;
  std::string error;
  if (!server.Start(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  Display* display = XOpenDisplay(server.Display().c_str());
  if (!display) {
    std::fprintf(stderr, "cannot open the display %s\n", server.Display().c_str());
    return 2;
  }
  const std::string program = std::string(KELN_BIN_DIR) + "/keln";
  const std::string mainTitle = app::LoadStringResource(res::IDS_APP_TITLE).value_or("");

  constexpr double kGoalMs = 1000.0;
  std::vector<double> first, main;
  int failed = 0;
  for (int run = 0; run <= runs; ++run) {
    Start start;
    if (!TimeOneStart(display, program, mainTitle, start)) {
      std::fprintf(stderr, "run %d: %s showed no main window\n", run, program.c_str());
      ++failed;
      continue;
    }
    if (run == 0)
      continue;  // the first start makes the settings
    std::printf("run %d: start-up window %.0f ms, main window %.0f ms\n", run, start.firstWindowMs,
                start.mainWindowMs);
    first.push_back(start.firstWindowMs);
    main.push_back(start.mainWindowMs);
  }
  XCloseDisplay(display);
  server.Stop();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  if (main.empty() || failed)
    return 2;

  const double mainMedian = Median(main);
  std::printf("new process to the start-up window: median %.0f ms\n", Median(first));
  std::printf(
      "new process to the main window: median %.0f ms (%d runs), of which %d ms is the "
      "start-up window's fixed wait\n",
      mainMedian, runs, shell::kStartupWaitMs);
  std::printf("goal: %.0f ms or less: %s\n", kGoalMs, mainMedian <= kGoalMs ? "met" : "NOT met");
  return mainMedian <= kGoalMs ? 0 : 1;
}
