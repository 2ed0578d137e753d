#include <controls/audio/audioeffects.h>

#include <algorithm>
#include <cmath>

namespace keln::controls {

namespace {

// Samples between two progress reports: small enough for a responsive
// Cancel, large enough that reporting costs nothing.
constexpr size_t kBlock = 1 << 16;

// Rounds to the nearest value, halves to even as the default rounding
// does, and clips to the 16-bit range. Written without a library call or a
// branch so that the loops around it vectorise: adding 1.5 * 2^52 leaves a
// double of that size no fraction bits, and the range is clipped first.
inline int16_t Clip(double v) {
  constexpr double kRound = 6755399441055744.0;
  v = std::min(std::max(v, -32768.0), 32767.0);
  return static_cast<int16_t>(static_cast<int32_t>((v + kRound) - kRound));
}

// A gain ramp over `frames` frames of CH channels each.
template <size_t CH>
void Ramp(int16_t* p, size_t frames, double from, double step) {
  for (size_t f = 0; f < frames; ++f) {
    const double gain = from + step * static_cast<double>(f);
    for (size_t c = 0; c < CH; ++c)
      p[f * CH + c] = Clip(p[f * CH + c] * gain);
  }
}

// Runs `apply(first, last)` over the samples block by block with reports.
template <typename F>
bool InBlocks(size_t count, EffectProgress* progress, F apply) {
  for (size_t first = 0; first < count; first += kBlock) {
    size_t last = std::min(count, first + kBlock);
    apply(first, last);
    if (progress && !progress->Report(static_cast<int32_t>(last * 100 / count)))
      return false;
  }
  return true;
}

}  // namespace

bool Amplify(std::span<int16_t> samples, double percent, EffectProgress* progress) {
  const double gain = percent / 100.0;
  int16_t* p = samples.data();
  return InBlocks(samples.size(), progress, [=](size_t first, size_t last) {
    for (size_t i = first; i < last; ++i)
      p[i] = Clip(p[i] * gain);
  });
}

bool Fade(std::span<int16_t> samples, int32_t channels, double startPercent, double endPercent,
          EffectProgress* progress) {
  const size_t ch = static_cast<size_t>(std::max(channels, 1));
  const size_t frames = samples.size() / ch;
  if (frames == 0)
    return true;
  const double from = startPercent / 100.0;
  const double step = (endPercent - startPercent) / 100.0 / static_cast<double>(frames);
  int16_t* p = samples.data();
  // Blocks of whole frames, so that a frame never straddles two.
  return InBlocks(frames, progress, [=](size_t first, size_t last) {
    const double at = from + step * static_cast<double>(first);
    if (ch == 2) {
      Ramp<2>(p + first * 2, last - first, at, step);
    } else if (ch == 1) {
      Ramp<1>(p + first, last - first, at, step);
    } else {
      for (size_t f = first; f < last; ++f) {
        const double gain = from + step * static_cast<double>(f);
        for (size_t c = 0; c < ch; ++c)
          p[f * ch + c] = Clip(p[f * ch + c] * gain);
      }
    }
  });
}

bool Normalize(std::span<int16_t> samples, double percent, EffectProgress* progress) {
  const int16_t* p = samples.data();
  int16_t low = 0;
  int16_t high = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    low = std::min(low, p[i]);
    high = std::max(high, p[i]);
  }
  const int32_t peak = std::max(-static_cast<int32_t>(low), static_cast<int32_t>(high));
  if (peak == 0)
    return !progress || progress->Report(100);
  return Amplify(samples, percent * 32767.0 / peak, progress);
}

bool Invert(std::span<int16_t> samples, EffectProgress* progress) {
  int16_t* p = samples.data();
  // -32768 has no opposite: it is raised to -32767 first and so becomes 32767.
  return InBlocks(samples.size(), progress, [=](size_t first, size_t last) {
    for (size_t i = first; i < last; ++i)
      p[i] = static_cast<int16_t>(-std::max(p[i], int16_t{-32767}));
  });
}

void Reverse(std::span<int16_t> samples, int32_t channels) {
  const size_t ch = static_cast<size_t>(std::max(channels, 1));
  const size_t frames = samples.size() / ch;
  int16_t* p = samples.data();
  if (ch <= 2) {
    // Reversing the samples reverses the frames and the channels within
    // each; a stereo frame's two are then swapped back.
    std::reverse(p, p + frames * ch);
    if (ch == 2) {
      for (size_t f = 0; f < frames; ++f)
        std::swap(p[2 * f], p[2 * f + 1]);
    }
    return;
  }
  for (size_t a = 0, b = frames; a + 1 < b; ++a) {
    --b;
    std::swap_ranges(p + a * ch, p + a * ch + ch, p + b * ch);
  }
}

size_t StretchedFrames(size_t frames, double speedPercent) {
  return static_cast<size_t>(std::llround(static_cast<double>(frames) / (speedPercent / 100.0)));
}

std::pair<size_t, size_t> StretchSourceFrames(size_t frames, double speedPercent, size_t first,
                                              size_t last) {
  if (frames == 0 || last <= first)
    return {0, 0};
  const double ratio = speedPercent / 100.0;
  const size_t from = std::min(static_cast<size_t>(static_cast<double>(first) * ratio), frames - 1);
  const size_t to =
      std::min(static_cast<size_t>(static_cast<double>(last - 1) * ratio) + 1, frames - 1) + 1;
  return {from, to};
}

void StretchFrames(std::span<const int16_t> source, int32_t channels, size_t frames,
                   double speedPercent, size_t first, std::span<int16_t> out) {
  const size_t ch = static_cast<size_t>(std::max(channels, 1));
  const size_t count = out.size() / ch;
  const double ratio = speedPercent / 100.0;
  const size_t base = StretchSourceFrames(frames, speedPercent, first, first + count).first;
  const int16_t* src = source.data();
  int16_t* dst = out.data();
  for (size_t k = 0; k < count; ++k) {
    const double at = static_cast<double>(first + k) * ratio;
    const size_t i = std::min(static_cast<size_t>(at), frames - 1);
    const size_t j = std::min(i + 1, frames - 1);
    const double w = at - static_cast<double>(i);
    for (size_t c = 0; c < ch; ++c)
      dst[k * ch + c] = Clip(src[(i - base) * ch + c] * (1.0 - w) + src[(j - base) * ch + c] * w);
  }
}

std::vector<int16_t> Stretch(std::span<const int16_t> samples, int32_t channels,
                             double speedPercent, EffectProgress* progress) {
  const size_t ch = static_cast<size_t>(std::max(channels, 1));
  const size_t frames = samples.size() / ch;
  if (speedPercent <= 0 || frames == 0)
    return {};
  const size_t outFrames = StretchedFrames(frames, speedPercent);
  std::vector<int16_t> out(outFrames * ch);
  bool going = InBlocks(outFrames, progress, [&](size_t first, size_t last) {
    const size_t from = StretchSourceFrames(frames, speedPercent, first, last).first;
    StretchFrames(samples.subspan(from * ch), channels, frames, speedPercent, first,
                  std::span<int16_t>(out).subspan(first * ch, (last - first) * ch));
  });
  if (!going)
    out.clear();
  return out;
}

int32_t LevelOfPeak(int32_t peak) {
  if (peak <= 0)
    return 0;
  double level = 92.0 + 20.0 * std::log10(static_cast<double>(peak) / 32768.0);
  return std::clamp(static_cast<int32_t>(std::lround(level)), 0, 92);
}

int32_t PeakOfChannel(std::span<const int16_t> samples, int32_t channels, int32_t channel) {
  const size_t ch = static_cast<size_t>(std::max(channels, 1));
  int32_t peak = 0;
  for (size_t i = static_cast<size_t>(channel); i < samples.size(); i += ch)
    peak = std::max(peak, std::abs(static_cast<int32_t>(samples[i])));
  return peak;
}

}  // namespace keln::controls
