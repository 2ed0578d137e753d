#include <controls/audio/audioeffects.h>

#include <algorithm>
#include <cmath>

namespace keln::controls {

namespace {

// Samples between two progress reports: small enough for a responsive
// Cancel, large enough that reporting costs nothing.
constexpr size_t kBlock = 1 << 16;

int16_t Clip(double v) {
  double r = std::nearbyint(v);
  if (r > 32767.0)
    return 32767;
  if (r < -32768.0)
    return -32768;
  return static_cast<int16_t>(r);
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
  return InBlocks(samples.size(), progress, [&](size_t first, size_t last) {
    for (size_t i = first; i < last; ++i)
      samples[i] = Clip(samples[i] * gain);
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
  return InBlocks(samples.size(), progress, [&](size_t first, size_t last) {
    for (size_t i = first; i < last; ++i)
      samples[i] = Clip(samples[i] * (from + step * static_cast<double>(i / ch)));
  });
}

bool Normalize(std::span<int16_t> samples, double percent, EffectProgress* progress) {
  int32_t peak = 0;
  for (int16_t s : samples)
    peak = std::max(peak, std::abs(static_cast<int32_t>(s)));
  if (peak == 0)
    return !progress || progress->Report(100);
  return Amplify(samples, percent * 32767.0 / peak, progress);
}

bool Invert(std::span<int16_t> samples, EffectProgress* progress) {
  return InBlocks(samples.size(), progress, [&](size_t first, size_t last) {
    for (size_t i = first; i < last; ++i)
      samples[i] = samples[i] == -32768 ? int16_t{32767} : static_cast<int16_t>(-samples[i]);
  });
}

void Reverse(std::span<int16_t> samples, int32_t channels) {
  const size_t ch = static_cast<size_t>(std::max(channels, 1));
  const size_t frames = samples.size() / ch;
  for (size_t a = 0, b = frames; a + 1 < b; ++a) {
    --b;
    std::swap_ranges(samples.begin() + static_cast<ptrdiff_t>(a * ch),
                     samples.begin() + static_cast<ptrdiff_t>(a * ch + ch),
                     samples.begin() + static_cast<ptrdiff_t>(b * ch));
  }
}

std::vector<int16_t> Stretch(std::span<const int16_t> samples, int32_t channels,
                             double speedPercent, EffectProgress* progress) {
  const size_t ch = static_cast<size_t>(std::max(channels, 1));
  const size_t frames = samples.size() / ch;
  if (speedPercent <= 0 || frames == 0)
    return {};
  const double ratio = speedPercent / 100.0;
  const auto outFrames = static_cast<size_t>(std::llround(static_cast<double>(frames) / ratio));
  std::vector<int16_t> out(outFrames * ch);
  bool going = InBlocks(outFrames, progress, [&](size_t first, size_t last) {
    for (size_t f = first; f < last; ++f) {
      double at = static_cast<double>(f) * ratio;
      auto i = std::min(static_cast<size_t>(at), frames - 1);
      size_t j = std::min(i + 1, frames - 1);
      double w = at - static_cast<double>(i);
      for (size_t c = 0; c < ch; ++c)
        out[f * ch + c] = Clip(samples[i * ch + c] * (1.0 - w) + samples[j * ch + c] * w);
    }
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
