// The audio editor's engine on a CD-length file: opening it with its
// waveform's peaks (goal: within 2 s and under 200 MiB more memory) and
// effects over all of it beside `sox` doing the same effect on the same
// file in the same run (goal: at least sox's speed, a ratio of 1.0 or
// more). For each effect sox and the editor take turns, sox first, over
// several rounds, and the median of the rounds' ratios counts. The very
// first edit, the first round of Amplify, also takes the samples over from
// the opened file into the working folder; it is reported on its own line
// and has the same goal. The samples live in a working folder beside the
// file, as in the program. A plain program: it times
// another program. Wall seconds; the memory is the growth of the peak
// resident size.
//
//   editor_bench [minutes] [rounds]
#include <controls/audio/audioeditorengine.h>
#include <controls/audio/testing/audiofixtures.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fairpairs.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using keln::controls::AudioEditorEngine;
using keln::controls::EditStatus;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// User and system seconds of this process so far: on a loaded machine the
// wall time also holds the time others had the processors.
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double PeakMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

struct EffectCase {
  const char* name;
  std::function<EditStatus(AudioEditorEngine&)> ours;
  std::vector<std::string> sox;
};

}  // namespace

int main(int argc, char** argv) {
  const double minutes = argc > 1 ? std::atof(argv[1]) : 74.0;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  std::string pattern = (fs::temp_directory_path() / "keln-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    return 1;
  const fs::path dir = pattern;
  const fs::path wav = dir / "cd.wav";
  const fs::path work = dir / "work";
  fs::create_directories(work);
  keln::controls::testing::WriteToneWave(wav, {44100, 2, 16, minutes * 60, 440});
  // A user's file is on the disk already, not waiting in the page cache to
  // be written while the editor reads it.
  if (int fd = ::open(wav.c_str(), O_RDONLY); fd >= 0) {
    ::fdatasync(fd);
    ::close(fd);
  }

  const double before = PeakMiB();
  AudioEditorEngine engine;
  engine.SetWorkingFolder(work);
  const double cpuBefore = CpuSeconds();
  auto start = Clock::now();
  if (engine.Load(wav.string()) != keln::controls::AudioStatus::Ok)
    return 1;
  // What the waveform asks for first: the peaks of 1000 columns of all of it.
  const int64_t length = engine.Length();
  for (int64_t x = 0; x < 1000; ++x)
    engine.Peak(length * x / 1000, length * (x + 1) / 1000);
  const double open = Since(start);
  const double openCpu = CpuSeconds() - cpuBefore;
  const double grown = PeakMiB() - before;

  int missed = 0;
  std::printf("%.0f-minute CD WAV (%.0f MiB)\n", minutes, minutes * 60 * 176400 / 1048576.0);
  std::printf("open and peaks %8.2f s   goal 2 s%s (processor time %.2f s)\n", open,
              open > 2 ? "   MISSED" : "", openCpu);
  missed += open > 2;
  std::printf("memory growth  %8.0f MiB goal 200 MiB%s\n", grown, grown > 200 ? "   MISSED" : "");
  missed += grown > 200;

  const std::string frames = std::to_string(static_cast<int64_t>(length / 2)) + "s";
  const EffectCase cases[] = {
      {"amplify", [](auto& e) { return e.Amplify(50); }, {"vol", "0.5"}},
      {"fade in", [](auto& e) { return e.Fade(0, 100); }, {"fade", "t", frames}},
      {"normalize", [](auto& e) { return e.Normalize(90); }, {"norm", "-0.9"}},
      {"invert", [](auto& e) { return e.Invert(); }, {"vol", "-1"}},
      {"reverse", [](auto& e) { return e.Reverse(); }, {"reverse"}},
  };
  for (const EffectCase& c : cases) {
    std::vector<double> ratios;
    double ours = 0, sox = 0;
    for (int round = 0; round < rounds; ++round) {
      std::vector<std::string> command = {"sox", "-D", wav.string(), (dir / "sox.wav").string()};
      command.insert(command.end(), c.sox.begin(), c.sox.end());
      start = Clock::now();
      if (keln::controls::testing::RunProgram(command) != 0)
        return 1;
      sox = Since(start);
      start = Clock::now();
      if (c.ours(engine) != EditStatus::Ok)
        return 1;
      ours = Since(start);
      ratios.push_back(sox / ours);
      if (&c == &cases[0] && round == 0) {
        std::printf("first edit     %8.2f s   sox %.2f s, speed %.2f, goal 1.0%s\n", ours, sox,
                    sox / ours, sox < ours ? "   MISSED" : "");
        missed += sox < ours;
      }
    }
    const double ratio = bench::median(ratios);
    std::printf("%-14s %8.2f s   sox %.2f s (last round), median speed %.2f, goal 1.0%s\n", c.name,
                ours, sox, ratio, ratio < 1.0 ? "   MISSED" : "");
    missed += ratio < 1.0;
  }
  std::printf("memory growth after the effects %.0f MiB\n", PeakMiB() - before);
  fs::remove_all(dir);
  return missed == 0 ? 0 : 2;
}
