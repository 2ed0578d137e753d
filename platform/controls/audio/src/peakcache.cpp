/*
 * Keeps the lowest and highest sample of each 256-frame block in levels_[0], and builds each upper
 * level by merging 16 entries of the level below into one. While the audio is read, Feed fills the
 * base level a block at a time, counting samples rather than frames, so a block spans 256 times
 * channels_ samples. Finish closes the last partial block and builds the upper levels. After an
 * edit, Rescan or Take refresh base entries, and BuildLevels then remakes only the parents above
 * them. TakeBlock lets Range cover a span with the largest aligned whole blocks.
 */
#include "peakcache.h"

#include <algorithm>

namespace keln::controls {

namespace {

constexpr AudioPeak kNone = PeakCache::kNone;

void Merge(AudioPeak& into, AudioPeak with) {
  into.low = std::min(into.low, with.low);
  into.high = std::max(into.high, with.high);
}

// Plain loops over a pointer, so that the compiler vectorises them.
AudioPeak Scan(const int16_t* p, size_t count) {
  int16_t low = kNone.low;
  int16_t high = kNone.high;
  for (size_t i = 0; i < count; ++i) {
    low = std::min(low, p[i]);
    high = std::max(high, p[i]);
  }
  return {low, high};
}

}  // namespace

void PeakCache::Reset(int32_t channels) {
  // At least one channel, so block sizes and frames_ never come from a division by zero.
  channels_ = static_cast<size_t>(std::max(channels, 1));
  frames_ = 0;
  fed_ = 0;
  // One empty base level; BuildLevels adds the levels above it.
  levels_.assign(1, {});
  partial_ = kNone;
  partialCount_ = 0;
}

void PeakCache::Feed(std::span<const int16_t> samples) {
  const size_t blockSamples = kBaseFrames * channels_;
  const int16_t* p = samples.data();
  size_t left = samples.size();
  fed_ += left;
  while (left > 0) {
    // Fills the current block only up to its end, so a span that crosses a boundary is split: with
    // 2 channels a block is 512 samples, and 300 samples fed after 400 are taken as 112, then 188.
    const size_t take = std::min(left, blockSamples - partialCount_);
    Merge(partial_, Scan(p, take));
    p += take;
    left -= take;
    partialCount_ += take;
    if (partialCount_ == blockSamples) {
      levels_[0].push_back(partial_);
      partial_ = kNone;
      partialCount_ = 0;
    }
  }
}

void PeakCache::Finish() {
  if (partialCount_ > 0)
    levels_[0].push_back(partial_);
  partial_ = kNone;
  partialCount_ = 0;
  // A trailing partial frame is dropped by the division.
  frames_ = fed_ / channels_;
  BuildLevels(0, levels_[0].size());
}

size_t PeakCache::BlockFrames(size_t level) const {
  size_t frames = kBaseFrames;
  for (size_t l = 0; l < level; ++l)
    frames *= kFanOut;
  return frames;
}

void PeakCache::Rescan(std::span<const int16_t> run, size_t firstBlock, size_t lastBlock) {
  const size_t blockSamples = kBaseFrames * channels_;
  for (size_t b = firstBlock; b < lastBlock; ++b) {
    const size_t from = (b - firstBlock) * blockSamples;
    const size_t to = std::min(run.size(), from + blockSamples);
    levels_[0][b] = Scan(run.data() + from, to - from);
  }
}

void PeakCache::Take(size_t firstSample, std::span<const int16_t> run) {
  const size_t blockSamples = kBaseFrames * channels_;
  const size_t total = frames_ * channels_;
  const size_t end = firstSample + run.size();
  // Begins at the first block that starts at or after firstSample, since an earlier block also
  // holds samples outside run.
  for (size_t b = (firstSample + blockSamples - 1) / blockSamples; b * blockSamples < end; ++b) {
    const size_t from = b * blockSamples;
    const size_t to = std::min(total, from + blockSamples);
    // A block that run does not reach to its end is skipped here; UpdateTaken reads it again.
    if (to > end)
      break;
    levels_[0][b] = Scan(run.data() + (from - firstSample), to - from);
  }
}

void PeakCache::BuildLevels(size_t firstBlock, size_t lastBlock) {
  size_t level = 1;
  // Adds levels until one has a single entry: 5000 base blocks give levels of 5000, 313, 20, 2 and
  // 1 entries.
  for (; levels_[level - 1].size() > 1; ++level) {
    if (levels_.size() <= level)
      levels_.emplace_back();
    const std::vector<AudioPeak>& below = levels_[level - 1];
    std::vector<AudioPeak>& here = levels_[level];
    here.resize((below.size() + kFanOut - 1) / kFanOut);
    firstBlock /= kFanOut;
    // The first block rounds down and the last rounds up, so every parent with a changed child is
    // remade.
    lastBlock = std::min(here.size(), (lastBlock + kFanOut - 1) / kFanOut);
    for (size_t i = firstBlock; i < lastBlock; ++i) {
      AudioPeak peak = kNone;
      const size_t end = std::min(below.size(), (i + 1) * kFanOut);
      for (size_t j = i * kFanOut; j < end; ++j)
        Merge(peak, below[j]);
      here[i] = peak;
    }
  }
  // Drops levels left over from longer audio.
  levels_.resize(level);
}

size_t PeakCache::TakeBlock(size_t frame, size_t last, AudioPeak& into) const {
  for (size_t level = levels_.size(); level-- > 0;) {
    const size_t size = BlockFrames(level);
    // Searches from the largest blocks down; a block counts only if it starts exactly at frame and
    // exists at this level.
    if (frame % size != 0 || frame / size >= levels_[level].size())
      continue;
    // The last block of a level may be short, so its end is clipped to frames_.
    const size_t end = std::min(frame + size, frames_);
    if (end > last)
      continue;
    Merge(into, levels_[level][frame / size]);
    return end;
  }
  return frame;
}

}  // namespace keln::controls
