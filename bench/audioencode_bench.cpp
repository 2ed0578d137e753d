// WAV to MP3 and WAV to OGG of ten generated minutes of music: the converter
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

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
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

// Ten minutes of something like music rather than a pure tone, so the
// encoders work as they do on recordings (a tone leaves a psychoacoustic
// model almost nothing to do): four voices playing a chord progression, each
// note with its harmonics, attack and decay, a bass line, a noise burst on
// every beat as percussion, and the voices panned apart. Deterministic, so
// every run encodes the same samples.
bool WriteMusicWave(const fs::path& path, double seconds) {
  constexpr int kRate = 44100;
  constexpr double kPi = 3.14159265358979323846;
  const uint32_t frames = static_cast<uint32_t>(seconds * kRate);
  const uint32_t dataBytes = frames * 4;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out)
    return false;
  auto put = [out](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
      std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), out);
  };
  std::fputs("RIFF", out);
  put(36 + dataBytes, 4);
  std::fputs("WAVEfmt ", out);
  put(16, 4), put(1, 2), put(2, 2), put(kRate, 4), put(kRate * 4, 4), put(4, 2), put(16, 2);
  std::fputs("data", out);
  put(dataBytes, 4);

  // Semitones above A3 (220 Hz) of the chords, one chord every two seconds.
  static const int kChords[][4] = {{3, 7, 10, 15}, {-2, 2, 5, 10}, {0, 3, 7, 12}, {-4, 0, 3, 8}};
  const double pan[4] = {0.2, 0.4, 0.6, 0.8};
  double phase[4][3] = {};
  double bassPhase = 0;
  uint32_t noise = 12345;
  double burst = 0;
  std::vector<int16_t> block;
  block.reserve(2 * 4096);
  for (uint32_t f = 0; f < frames; ++f) {
    const double t = static_cast<double>(f) / kRate;
    const int chord = static_cast<int>(t / 2) % 4;
    const double noteTime = std::fmod(t, 0.5);
    const double envelope = std::min(1.0, noteTime * 50) * std::exp(-noteTime * 3);
    double left = 0, right = 0;
    for (int v = 0; v < 4; ++v) {
      const double hz = 220 * std::pow(2.0, kChords[chord][v] / 12.0);
      double voice = 0;
      for (int h = 0; h < 3; ++h) {
        phase[v][h] += 2 * kPi * hz * (h + 1) / kRate;
        if (phase[v][h] > 2 * kPi)
          phase[v][h] -= 2 * kPi;
        voice += std::sin(phase[v][h]) / (h + 1);
      }
      voice *= 0.12 * envelope;
      left += voice * (1 - pan[v]);
      right += voice * pan[v];
    }
    bassPhase += 2 * kPi * 55 * std::pow(2.0, kChords[chord][0] / 12.0) / kRate;
    if (bassPhase > 2 * kPi)
      bassPhase -= 2 * kPi;
    const double bass = 0.25 * std::sin(bassPhase) * std::exp(-noteTime * 2);
    if (f % (kRate / 2) == 0)
      burst = 0.3;
    noise = noise * 1664525u + 1013904223u;
    const double hit = burst * (static_cast<double>(noise >> 8) / (1u << 24) - 0.5);
    burst *= 0.9995;
    left += bass + hit;
    right += bass + hit * 0.8;
    block.push_back(static_cast<int16_t>(std::clamp(left, -1.0, 1.0) * 32000));
    block.push_back(static_cast<int16_t>(std::clamp(right, -1.0, 1.0) * 32000));
    if (block.size() == block.capacity() || f + 1 == frames) {
      std::fwrite(block.data(), sizeof(int16_t), block.size(), out);
      block.clear();
    }
  }
  return std::fclose(out) == 0;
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
  const fs::path wav = dir / "music.wav";
  if (!WriteMusicWave(wav, minutes * 60)) {
    std::fprintf(stderr, "%s cannot be written\n", wav.c_str());
    return 1;
  }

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

  std::printf("%.1f minutes of music, best of %d\n", minutes, repeats);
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
