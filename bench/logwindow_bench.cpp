// Engine batches that write many log lines, run by the engine alone and by
// the program with its log window shown, in turns (engine, program, engine,
// program, ...) for several rounds:
// - 100,000 COPY lines: each batch line is echoed, then one host file copied;
// - a DIR of one folder of 100,000 entries: one line an entry.
// Prints each round's seconds, the median ratio program / engine (goal: 1.5
// or less), the longest time the program's window went without handling
// its events during a run (it should stay well under a tenth of a second)
// and the most memory the program held after a batch above what it held
// when its window was up (goal: 20 MiB or less).
// Runs on the platform QT_QPA_PLATFORM names (offscreen when unset); under
// `xvfb-run -a` it paints to a real X server, as a user's desktop does.
// A plain program: it starts the program and the engine itself.
#include <kelntk32/engine.h>
#include <kelntk32/errors.h>

#include <QApplication>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <app/logwindow/logresizebar.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>

#include "benchhome.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// `count` empty host files in one folder.
fs::path makeFiles(const fs::path& root, int count) {
  const fs::path folder = root / "files";
  fs::create_directories(folder);
  for (int i = 0; i < count; ++i)
    std::ofstream(folder / ("file" + std::to_string(i) + ".dat"));
  return folder;
}

void writeBatch(const fs::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file);
  for (const std::string& line : lines)
    out << line << '\n';
}

struct Batch {
  const char* name;
  fs::path file;
  std::vector<double> engine, program;
  double longestGap = 0;  // seconds without the program's event loop turning
  double keptMiB = 0;     // the most the program held after a run above its start
};

// Resident memory of the process in MiB (VmRSS).
double residentMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0)
      return std::stod(line.substr(6)) / 1024;
  return 0;
}

double runEngineAlone(const fs::path& work, const fs::path& batch) {
  TKError_t err{};
  if (!InitKelnToolkitEx(nullptr, LANG_ENGLISH, 0x4000000, &err))
    return -1;
  tk_setworkingdir(1, &err, work.c_str());
  const auto start = Clock::now();
  const int ok = tk_batch(1, &err, batch.c_str(), 1);
  const double seconds = secondsSince(start);
  ExitKelnToolkit();
  if (!ok)
    std::fprintf(stderr, "engine: %s\n", err.ErrorText);
  return ok ? seconds : -1;
}

// The batch through the program's own run (its progress window, the log
// window as the line target), timed from the call to its return.
double runProgram(int run, const fs::path& work, Batch& batch) {
  shell::StartupServices services;
  services.programFolder = KELN_BIN_DIR;
  services.instanceName = "KELNLOGBENCH_" + std::to_string(getpid()) + "_" + std::to_string(run);
  shell::CKelnGuiApp keln(std::move(services));
  if (!keln.InitInstance() || !keln.MainFrame())
    return -1;
  shell::CMainFrame* frame = keln.MainFrame();
  if (!frame->LogBar().IsVisible())
    frame->OnShowLog();
  CKELNApi* api = keln.GetApi();
  TKError_t err{};
  if (api && !api->mf_SetCurrentWorkingDirectory(work.c_str(), &err)) {
    std::fprintf(stderr, "the working folder %s was refused: %s\n", work.c_str(), err.ErrorText);
    return -1;
  }
  for (int i = 0; i < 20; ++i)
    QCoreApplication::processEvents();
  const double startMiB = residentMiB();

  // A timer that fires whenever the event loop gets a turn: the longest
  // interval between two firings is the longest the window was deaf.
  auto last = Clock::now();
  double gap = 0;
  QTimer tick;
  tick.setInterval(5);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const auto now = Clock::now();
    gap = std::max(gap, std::chrono::duration<double>(now - last).count());
    last = now;
  });
  tick.start();
  const auto start = Clock::now();
  last = start;
  const int ok = frame->RunBatchFile(batch.file.string(), true);
  const double seconds = secondsSince(start);
  gap = std::max(gap, std::chrono::duration<double>(Clock::now() - last).count());
  tick.stop();
  batch.longestGap = std::max(batch.longestGap, gap);
  for (int i = 0; i < 20; ++i)
    QCoreApplication::processEvents();
  batch.keptMiB = std::max(batch.keptMiB, residentMiB() - startMiB);
  keln.ExitInstance();
  if (!ok)
    std::fprintf(stderr, "program: the batch failed\n");
  return ok ? seconds : -1;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each round as it ends
  const fs::path root = bench::makeHome("keln-log-bench-", {"work"});
  QApplication qt(argc, argv);
  qt.setQuitOnLastWindowClosed(false);
  int lines = 100000;
  if (const char* n = std::getenv("KELN_BENCH_LINES"))
    lines = std::max(1, std::atoi(n));
  constexpr int kRounds = 3;
  constexpr double kGoal = 1.5;
  constexpr double kKeptGoalMiB = 20;

  const fs::path work = root / "work";
  const fs::path files = makeFiles(root, lines);
  std::vector<std::string> copies{"NEWVOL LOGBENCH", "NEWTRK 2"};
  for (int i = 0; i < lines; ++i)
    copies.push_back("COPY " + (files / ("file" + std::to_string(i) + ".dat")).string());
  copies.push_back("DELVOL");
  writeBatch(root / "copies.bat", copies);
  writeBatch(root / "dir.bat", {"NEWVOL LOGBENCH", "NEWTRK 2", "COPYTREE " + files.string() + " F",
                                "CD F", "DIR", "DELVOL"});
  std::vector<Batch> batches{{"COPY lines", root / "copies.bat", {}, {}, 0, 0},
                             {"DIR of one folder", root / "dir.bat", {}, {}, 0, 0}};

  std::printf("%d lines a batch, platform %s, load average at start:", lines,
              qPrintable(QGuiApplication::platformName()));
  double load[3] = {};
  if (getloadavg(load, 3) == 3)
    std::printf(" %.1f %.1f %.1f", load[0], load[1], load[2]);
  std::printf("\n");

  bool failed = false;
  int run = 0;
  for (int round = 0; round < kRounds; ++round) {
    for (Batch& b : batches) {
      const double engine = runEngineAlone(work, b.file);
      const double program = runProgram(run++, work, b);
      if (engine <= 0 || program <= 0) {
        failed = true;
        continue;
      }
      b.engine.push_back(engine);
      b.program.push_back(program);
      std::printf("round %d, %s: engine %.3f s, program %.3f s, ratio %.2f\n", round + 1, b.name,
                  engine, program, program / engine);
    }
  }
  bool met = !failed;
  for (const Batch& b : batches) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < b.engine.size(); ++i)
      ratios.push_back(b.program[i] / b.engine[i]);
    const double ratio = median(ratios);
    const bool fast = !ratios.empty() && ratio <= kGoal;
    const bool small = b.keptMiB <= kKeptGoalMiB;
    met = met && fast && small;
    std::printf(
        "%s: engine median %.3f s, program median %.3f s, median ratio %.2f (goal %.1f: %s); "
        "longest deaf spell %.0f ms; held after the batch %.0f MiB above the start (goal %.0f: "
        "%s)\n",
        b.name, median(b.engine), median(b.program), ratio, kGoal, fast ? "met" : "NOT met",
        b.longestGap * 1000, b.keptMiB, kKeptGoalMiB, small ? "met" : "NOT met");
  }
  std::error_code ec;
  fs::remove_all(root, ec);
  return met ? 0 : 1;
}
