// WAV to MP3 and WAV to OGG of ten generated minutes of music: the converter
// beside the command-line encoders on the same file at the same settings
// (128 kbit/s, 44.1 kHz, stereo; each encoder's default quality). The goal
// is 0.95 of their speed or better. The two sides take turns, the encoder
// then ours, for several rounds, and the answer is the median of the rounds'
// ratios of CPU seconds (the machine may be busy with other work; wall
// seconds are printed beside them). lame runs without its ReplayGain
// analysis, which the converter does not do either. Each output is then
// decoded by ffmpeg and compared with the source: ours must come as close to
// it as the encoder's does (signal-to-noise within 1 dB) and last as long.
//
//   audioencode_bench [minutes] [rounds]
#include <audio/audiofileconverter.h>

#include <controls/audio/testing/audiofixtures.h>
#include <sys/resource.h>
#include <sys/time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "musicaudio.h"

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

// Every thread of this process: the converter may decode or encode on
// threads of its own.
double ProcessCpu() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return Seconds(u.ru_utime) + Seconds(u.ru_stime);
}

double ChildrenCpu() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return Seconds(u.ru_utime) + Seconds(u.ru_stime);
}

// One run's CPU and wall seconds; exits when the run fails.
Timing Measure(const std::function<bool()>& run, bool child) {
  const double cpu0 = child ? ChildrenCpu() : ProcessCpu();
  const auto wall0 = std::chrono::steady_clock::now();
  if (!run()) {
    std::fprintf(stderr, "a run failed\n");
    std::exit(1);
  }
  return {(child ? ChildrenCpu() : ProcessCpu()) - cpu0,
          std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count()};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

class NoProgress : public audio::ConversionProgress {
 public:
  void SetPercent(int32_t) override {}
  bool CancelRequested() const override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
  const double minutes = argc > 1 ? std::atof(argv[1]) : 10.0;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  std::string pattern = (fs::temp_directory_path() / "keln-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    return 1;
  const fs::path dir = pattern;
  const fs::path wav = dir / "music.wav";
  if (!bench::WriteMusicWave(wav, minutes * 60)) {
    std::fprintf(stderr, "%s cannot be written\n", wav.c_str());
    return 1;
  }
  const std::vector<int16_t> source = bench::ReadSamples(wav, true);

  struct Row {
    const char* name;
    audio::AudioEncodingSettings_t settings;
    fs::path reference;
    std::vector<std::string> command;
  } rows[] = {
      {"MP3",
       {audio::AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2},
       dir / "cli.mp3",
       {"lame", "--quiet", "--noreplaygain", "-b", "128", wav.string(),
        (dir / "cli.mp3").string()}},
      {"OGG",
       {audio::AUDIO_FORMAT_OGG, 0, 44100, 128, 0, 2},
       dir / "cli.ogg",
       {"oggenc", "--quiet", "-b", "128", "-o", (dir / "cli.ogg").string(), wav.string()}},
  };

  std::printf("%.1f minutes of music, %d rounds, the encoder then the converter\n", minutes,
              rounds);
  int missed = 0;
  for (const Row& row : rows) {
    const fs::path out = dir / (std::string("converter.") + (row.name[0] == 'M' ? "mp3" : "ogg"));
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
      const Timing theirs = Measure([&] { return RunProgram(row.command) == 0; }, true);
      const Timing ours = Measure(
          [&] {
            audio::CAudioFileConverter converter;
            NoProgress progress;
            return converter.EncodeFile(progress, wav.string(), out.string(), row.settings) == 1;
          },
          false);
      ratios.push_back(theirs.cpu / ours.cpu);
      std::printf(
          "%s round %d: encoder %.2f s CPU (%.2f s wall), converter %.2f s CPU (%.2f s "
          "wall), ratio %.2f\n",
          row.name, round + 1, theirs.cpu, theirs.wall, ours.cpu, ours.wall, ratios.back());
    }
    const double speed = Median(ratios);
    const bench::Closeness mine = bench::Compare(source, bench::ReadSamples(out, false));
    const bench::Closeness ref = bench::Compare(source, bench::ReadSamples(row.reference, false));
    const bool closeEnough = mine.snrDb >= ref.snrDb - 1.0 &&
                             std::abs(mine.seconds - minutes * 60) < 0.1 &&
                             std::abs(ref.seconds - minutes * 60) < 0.1;
    missed += speed < 0.95 || !closeEnough;
    std::printf(
        "%s: median ratio %.2f (goal 0.95: %s); decoded against the source: converter "
        "%.1f dB over %.2f s, encoder %.1f dB over %.2f s (%s)\n",
        row.name, speed, speed < 0.95 ? "NOT met" : "met", mine.snrDb, mine.seconds, ref.snrDb,
        ref.seconds, closeEnough ? "as close" : "NOT as close");
  }
  fs::remove_all(dir);
  return missed == 0 ? 0 : 2;
}
