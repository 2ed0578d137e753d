// WAV to MP3 and WAV to OGG of a generated ten-minute tone: the converter
// beside the command-line encoders on the same file at the same settings
// (128 kbit/s, 44.1 kHz, stereo; each encoder's default quality). The goal
// is 0.95 of their speed or better. Times are CPU seconds (the machine may
// be busy with other work), wall seconds beside them. lame runs without its
// ReplayGain analysis, which the converter does not do either.
//
//   audioencode_bench [minutes] [repeats]
#include <audio/audiofileconverter.h>
#include <controls/audio/testing/audiofixtures.h>
#include <sys/resource.h>
#include <sys/time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using keln::controls::testing::RunProgram;

struct Timing {
  double cpu = 0;
  double wall = 0;
};

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

double ThreadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double ChildrenCpu() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return Seconds(u.ru_utime) + Seconds(u.ru_stime);
}

// The best of `repeats` runs; exits when a run fails.
Timing Measure(int repeats, const std::function<bool()>& run, bool child) {
  Timing best{1e300, 1e300};
  for (int i = 0; i < repeats; ++i) {
    double cpu0 = child ? ChildrenCpu() : ThreadCpu();
    auto wall0 = std::chrono::steady_clock::now();
    if (!run()) {
      std::fprintf(stderr, "a run failed\n");
      std::exit(1);
    }
    double cpu = (child ? ChildrenCpu() : ThreadCpu()) - cpu0;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    best.cpu = std::min(best.cpu, cpu);
    best.wall = std::min(best.wall, wall);
  }
  return best;
}

class NoProgress : public audio::ConversionProgress {
 public:
  void SetPercent(int32_t) override {}
  bool CancelRequested() const override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
  const double minutes = argc > 1 ? std::atof(argv[1]) : 10.0;
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 1;
  std::string pattern = (fs::temp_directory_path() / "keln-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    return 1;
  const fs::path dir = pattern;
  const fs::path wav = dir / "tone.wav";
  keln::controls::testing::WriteToneWave(wav, {44100, 2, 16, minutes * 60, 440});

  struct Row {
    const char* name;
    audio::AudioEncodingSettings_t settings;
    std::vector<std::string> command;
  } rows[] = {
      {"MP3",
       {audio::AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2},
       {"lame", "--quiet", "--noreplaygain", "-b", "128", wav.string(),
        (dir / "cli.mp3").string()}},
      {"OGG",
       {audio::AUDIO_FORMAT_OGG, 0, 44100, 128, 0, 2},
       {"oggenc", "--quiet", "-b", "128", "-o", (dir / "cli.ogg").string(), wav.string()}},
  };

  std::printf("%.1f-minute tone, best of %d\n", minutes, repeats);
  std::printf("%-4s %12s %12s %12s %12s %8s\n", "", "converter", "(wall)", "command", "(wall)",
              "speed");
  int missed = 0;
  for (const Row& row : rows) {
    const fs::path out = dir / (std::string("converter.") + (row.name[0] == 'M' ? "mp3" : "ogg"));
    Timing ours = Measure(
        repeats,
        [&] {
          audio::CAudioFileConverter converter;
          NoProgress progress;
          return converter.EncodeFile(progress, wav.string(), out.string(), row.settings) == 1;
        },
        false);
    Timing theirs = Measure(
        repeats, [&] { return RunProgram(row.command) == 0; }, true);
    const double speed = theirs.cpu / ours.cpu;
    missed += speed < 0.95;
    std::printf("%-4s %11.2fs %11.2fs %11.2fs %11.2fs %8.2f%s\n", row.name, ours.cpu, ours.wall,
                theirs.cpu, theirs.wall, speed, speed < 0.95 ? "  below the goal of 0.95" : "");
  }
  fs::remove_all(dir);
  return missed == 0 ? 0 : 2;
}
