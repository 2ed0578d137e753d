#pragma once
// Audio for the encoding benchmarks: music-like input, since a pure tone
// leaves an encoder's psychoacoustic model almost nothing to do, and a check
// of what an encoder made against its source, since a fast encoder that
// makes worse sound has not won anything.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <controls/audio/testing/audiofixtures.h>

namespace bench {

namespace audiofs = std::filesystem;

// Ten minutes of something like music rather than a pure tone, so the
// encoders work as they do on recordings (a tone leaves a psychoacoustic
// model almost nothing to do): four voices playing a chord progression, each
// note with its harmonics, attack and decay, a bass line, a noise burst on
// every beat as percussion, and the voices panned apart. Deterministic, so
// every run encodes the same samples.
inline bool WriteMusicWave(const audiofs::path& path, double seconds) {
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

// Interleaved 16-bit stereo samples: a WAV file's data (after its 44-byte
// header, as WriteMusicWave makes it) or ffmpeg's decode of any file.
inline std::vector<int16_t> ReadSamples(const audiofs::path& path, bool wav) {
  std::string bytes;
  if (wav) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
      return {};
    std::fseek(in, 44, SEEK_SET);
    char buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
      bytes.append(buffer, n);
    std::fclose(in);
  } else if (keln::controls::testing::RunProgram({"ffmpeg", "-v", "error", "-i", path.string(),
                                                  "-f", "s16le", "-ac", "2", "-ar", "44100", "-"},
                                                 &bytes) != 0) {
    return {};
  }
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

struct Closeness {
  double snrDb = 0;    // of the decode against the source, once aligned
  double seconds = 0;  // the decode's length
};

// Lines the decode up with the source (encoders add a delay of their own:
// the lag with the best correlation over one second in the middle, within
// 4096 frames) and measures how far it lies from the source.
inline Closeness Compare(const std::vector<int16_t>& source, const std::vector<int16_t>& decoded) {
  Closeness c;
  c.seconds = static_cast<double>(decoded.size() / 2) / 44100;
  const long frames = static_cast<long>(std::min(source.size(), decoded.size()) / 2);
  constexpr long kWindow = 44100, kMaxLag = 4096;
  const long middle = frames / 2;
  if (frames < kWindow + 2 * kMaxLag)
    return c;
  long bestLag = 0;
  double best = -1e300;
  for (long lag = -kMaxLag; lag <= kMaxLag; ++lag) {
    double sum = 0;
    for (long i = middle; i < middle + kWindow; ++i)
      sum += static_cast<double>(source[2 * i]) * decoded[2 * (i + lag)];
    if (sum > best)
      best = sum, bestLag = lag;
  }
  double signal = 0, noise = 0;
  for (long i = kMaxLag; i + kMaxLag < frames; ++i) {
    for (int ch = 0; ch < 2; ++ch) {
      const double s = source[2 * i + ch];
      const double d = decoded[2 * (i + bestLag) + ch];
      signal += s * s;
      noise += (s - d) * (s - d);
    }
  }
  c.snrDb = noise > 0 ? 10 * std::log10(signal / noise) : 200;
  return c;
}

}  // namespace bench
