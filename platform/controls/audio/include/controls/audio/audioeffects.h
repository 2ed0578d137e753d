#pragma once
// The audio editor's effects as plain functions over interleaved signed
// 16-bit samples. Every result is rounded to the nearest sample value and
// clipped to the 16-bit range, so an effect never wraps around.
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace keln::controls {

// Called every block with the percentage done; answers false to stop. A
// stopped effect leaves its samples partly changed: the caller restores them.
struct EffectProgress {
  virtual ~EffectProgress() = default;
  [[nodiscard]] virtual bool Report(int32_t percent) = 0;
};

// Multiplies by percent / 100 (100 leaves the samples as they are).
[[nodiscard]] bool Amplify(std::span<int16_t> samples, double percent,
                           EffectProgress* progress = nullptr);

// A linear gain ramp over the frames of `samples` (`channels` samples a
// frame): the gain of frame i of n is (start + (end - start) * i / n) / 100,
// so a fade in from 0 to 100 starts in silence and reaches full level just
// after the last frame.
[[nodiscard]] bool Fade(std::span<int16_t> samples, int32_t channels, double startPercent,
                        double endPercent, EffectProgress* progress = nullptr);

// Scales so that the largest magnitude becomes percent of full scale
// (32767). Silence stays silence.
[[nodiscard]] bool Normalize(std::span<int16_t> samples, double percent,
                             EffectProgress* progress = nullptr);

// Negates every sample (-32768 becomes 32767).
[[nodiscard]] bool Invert(std::span<int16_t> samples, EffectProgress* progress = nullptr);

// Reverses the order of the frames, keeping the channels of each frame.
void Reverse(std::span<int16_t> samples, int32_t channels);

// Plays the frames at speed percent / 100: the result has
// round(frames * 100 / speed) frames, read from the source by linear
// interpolation (faster is shorter and higher). An empty result when the
// speed is not above 0.
std::vector<int16_t> Stretch(std::span<const int16_t> samples, int32_t channels,
                             double speedPercent, EffectProgress* progress = nullptr);

// The same a piece at a time, for a source too long to hold: the frames
// [first, first + out frames) of the result of stretching a source of
// `frames` frames by `speedPercent` (above 0). `source` holds the source
// frames from StretchSourceFrames(first, ...).first on, at least up to its
// .second (exclusive).
void StretchFrames(std::span<const int16_t> source, int32_t channels, size_t frames,
                   double speedPercent, size_t first, std::span<int16_t> out);
// The result's length in frames, and the source frames [from, to) that
// the result's frames [first, last) read.
size_t StretchedFrames(size_t frames, double speedPercent);
std::pair<size_t, size_t> StretchSourceFrames(size_t frames, double speedPercent, size_t first,
                                              size_t last);

// The level a meter shows for a peak magnitude: 92 + 20 * log10(peak /
// 32768), rounded and clamped to 0..92, so that level - 92 is the peak in
// dB of full scale and silence is 0.
int32_t LevelOfPeak(int32_t peak);

// The largest magnitude of the samples of one channel, frames taken with
// `channels` samples each.
int32_t PeakOfChannel(std::span<const int16_t> samples, int32_t channels, int32_t channel);

}  // namespace keln::controls
