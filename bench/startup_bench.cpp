// From the start of the program to its main window: the start-up window,
// the engine start, the main frame and the device scan, on the real timers
// and the built-in world, offscreen. The goal: the main window within one
// second of starting. A plain program (the run includes the window layer's
// own timers, which Google benchmark's repetitions would only multiply).
#include <QApplication>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>

#include "benchhome.h"

int main(int argc, char** argv) {
  const std::filesystem::path root = bench::makeHome("keln-startup-bench-");
  QApplication qt(argc, argv);
  qt.setQuitOnLastWindowClosed(false);
  constexpr int kRuns = 5;
  constexpr double kGoalMs = 1000.0;
  std::vector<double> ms;
  for (int run = 0; run < kRuns; ++run) {
    shell::StartupServices services;
    // The language modules and the start-up picture are built beside keln.
    services.programFolder = KELN_BIN_DIR;
    services.instanceName = "KELNBENCH_" + std::to_string(getpid()) + "_" + std::to_string(run);
    const auto start = std::chrono::steady_clock::now();
    shell::CKelnGuiApp keln(std::move(services));
    const bool started = keln.InitInstance();
    const auto shown = std::chrono::steady_clock::now();
    if (!started || !keln.MainFrame()) {
      std::fprintf(stderr, "the program did not start\n");
      return 2;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(shown - start).count());
    keln.ExitInstance();
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  std::printf("start to main window: median %.0f ms, fastest %.0f ms, slowest %.0f ms (%d runs)\n",
              median, ms.front(), ms.back(), kRuns);
  std::printf("goal: %.0f ms or less: %s\n", kGoalMs, median <= kGoalMs ? "met" : "NOT met");
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return median <= kGoalMs ? 0 : 1;
}
