#pragma once
// The smallest and largest sample of every block of frames, over all
// channels, at several block sizes (256 frames, then 16 times more a
// level), so that the peaks of any range come from a few dozen entries
// and at most two partial blocks of samples. Built while the audio is
// read and brought up to date over the range an edit changed.
#include <controls/audio/audioeditorengine.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace keln::controls {

class PeakCache {
 public:
  static constexpr size_t kBaseFrames = 256;
  static constexpr size_t kFanOut = 16;
  // An accumulator that has seen nothing yet.
  static constexpr AudioPeak kNone{32767, -32768};

  // Starts over for audio of this many channels.
  void Reset(int32_t channels);
  // Takes the next samples of audio being read (whole frames or not).
  void Feed(std::span<const int16_t> samples);
  // Ends feeding: the last partial block counts, the upper levels are made.
  void Finish();

  // Brings the cache up to date after the samples from `firstSample` to
  // `lastSample` changed, for audio now `total` samples long. Everything
  // from the block of the first changed sample to the block of the last is
  // read again (to the end when the length changed), in runs through
  // `read(start, count)`, which gives those samples.
  template <typename Read>
  void Update(size_t total, size_t firstSample, size_t lastSample, Read read);

  // For an edit that keeps the length and passes its changed samples
  // through here as it writes them: takes `run`, the samples from
  // `firstSample` on, for the blocks it covers whole.
  void Take(size_t firstSample, std::span<const int16_t> run);
  // Ends such an edit of the samples [firstSample, lastSample): reads again
  // only the blocks at its two ends, which hold samples that did not pass
  // through Take, and brings the upper levels up to date.
  template <typename Read>
  void UpdateTaken(size_t firstSample, size_t lastSample, Read read);

  // The peaks of the frames [first, last), reading the samples of partial
  // blocks through `read(start, count)`.
  template <typename Read>
  AudioPeak Range(size_t first, size_t last, Read read) const;

 private:
  // Makes the base entries [firstBlock, lastBlock) from `run`, the samples
  // from the first of those blocks on.
  void Rescan(std::span<const int16_t> run, size_t firstBlock, size_t lastBlock);
  void BuildLevels(size_t firstBlock, size_t lastBlock);
  size_t BlockFrames(size_t level) const;
  // Adds the peak of the largest whole block that starts at `frame` and
  // ends by `last`, and gives its end; `frame` when there is none.
  size_t TakeBlock(size_t frame, size_t last, AudioPeak& into) const;

  size_t channels_ = 1;
  size_t frames_ = 0;  // frames the cache covers
  size_t fed_ = 0;     // samples fed since the reset
  std::vector<std::vector<AudioPeak>> levels_;
  AudioPeak partial_;        // the block being fed
  size_t partialCount_ = 0;  // samples in it
};

template <typename Read>
void PeakCache::Update(size_t total, size_t firstSample, size_t lastSample, Read read) {
  const size_t frames = total / channels_;
  const size_t blocks = (frames + kBaseFrames - 1) / kBaseFrames;
  const size_t firstBlock = firstSample / channels_ / kBaseFrames;
  size_t lastBlock =
      frames == frames_ ? (lastSample / channels_ + kBaseFrames) / kBaseFrames : blocks;
  lastBlock = std::min(lastBlock, blocks);
  frames_ = frames;
  levels_[0].resize(blocks);
  constexpr size_t kRunBlocks = 1024;
  const size_t blockSamples = kBaseFrames * channels_;
  for (size_t b = firstBlock; b < lastBlock; b += kRunBlocks) {
    const size_t e = std::min(lastBlock, b + kRunBlocks);
    const size_t from = b * blockSamples;
    const size_t to = std::min(frames * channels_, e * blockSamples);
    Rescan(read(from, to - from), b, e);
  }
  BuildLevels(firstBlock, std::max(lastBlock, firstBlock));
}

template <typename Read>
void PeakCache::UpdateTaken(size_t firstSample, size_t lastSample, Read read) {
  if (lastSample <= firstSample)
    return;
  const size_t blockSamples = kBaseFrames * channels_;
  const size_t total = frames_ * channels_;
  const size_t firstBlock = firstSample / blockSamples;
  const size_t lastBlock = (lastSample - 1) / blockSamples;
  for (size_t b : {firstBlock, lastBlock}) {
    const size_t from = b * blockSamples;
    Rescan(read(from, std::min(total, from + blockSamples) - from), b, b + 1);
  }
  BuildLevels(firstBlock, lastBlock + 1);
}

template <typename Read>
AudioPeak PeakCache::Range(size_t first, size_t last, Read read) const {
  last = std::min(last, frames_);
  AudioPeak out = kNone;
  for (size_t f = first; f < last;) {
    const size_t end = TakeBlock(f, last, out);
    if (end > f) {
      f = end;
      continue;
    }
    const size_t next = std::min(last, (f / kBaseFrames + 1) * kBaseFrames);
    for (int16_t v : read(f * channels_, (next - f) * channels_)) {
      out.low = std::min(out.low, v);
      out.high = std::max(out.high, v);
    }
    f = next;
  }
  return out.low > out.high ? AudioPeak{} : out;
}

}  // namespace keln::controls
