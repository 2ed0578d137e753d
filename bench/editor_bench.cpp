// The audio editor's engine on a CD-length file: opening it (goal: within
// 2 s and under 200 MiB more memory) and amplifying all of it beside `sox`
// doing the same effect on the same file (goal: at least sox's speed).
// A plain program: it times another program. Wall seconds; the memory is
// the growth of the peak resident size.
//
//   editor_bench [minutes]
#include <controls/audio/audioeditorengine.h>
#include <controls/audio/testing/audiofixtures.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double PeakMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  const double minutes = argc > 1 ? std::atof(argv[1]) : 74.0;
  std::string pattern = (fs::temp_directory_path() / "keln-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    return 1;
  const fs::path dir = pattern;
  const fs::path wav = dir / "cd.wav";
  keln::controls::testing::WriteToneWave(wav, {44100, 2, 16, minutes * 60, 440});

  const double before = PeakMiB();
  keln::controls::AudioEditorEngine engine;
  auto start = Clock::now();
  if (engine.Load(wav.string()) != keln::controls::AudioStatus::Ok)
    return 1;
  const double open = Since(start);
  const double grown = PeakMiB() - before;

  start = Clock::now();
  if (engine.Amplify(50) != keln::controls::EditStatus::Ok)
    return 1;
  const double ours = Since(start);
  start = Clock::now();
  if (keln::controls::testing::RunProgram(
          {"sox", "-D", wav.string(), (dir / "sox.wav").string(), "vol", "0.5"}) != 0)
    return 1;
  const double sox = Since(start);
  fs::remove_all(dir);

  int missed = 0;
  std::printf("%.0f-minute CD WAV (%.0f MiB)\n", minutes, minutes * 60 * 176400 / 1048576.0);
  std::printf("open           %8.2f s   goal 2 s%s\n", open, open > 2 ? "   MISSED" : "");
  missed += open > 2;
  std::printf("memory growth  %8.0f MiB goal 200 MiB%s\n", grown, grown > 200 ? "   MISSED" : "");
  missed += grown > 200;
  std::printf("amplify        %8.2f s   sox %.2f s, speed %.2f, goal 1.0%s\n", ours, sox,
              sox / ours, sox / ours < 1.0 ? "   MISSED" : "");
  missed += sox / ours < 1.0;
  return missed == 0 ? 0 : 2;
}
