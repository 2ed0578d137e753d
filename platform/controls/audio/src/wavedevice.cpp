/*
 * Memory-backed sound source and sink: the source hands out interleaved 16-bit frames from a fixed
 * buffer, and the sink appends every frame it receives.
 */
#include <controls/audio/wavedevice.h>

#include <algorithm>
#include <cstring>

namespace keln::controls {

size_t MemorySoundSource::Read(int16_t* frames, size_t count) {
  // Once every frame is read, n is 0, nothing is copied and 0 is returned.
  const size_t n = std::min(count, frames_ - next_);
  std::memcpy(frames, samples_ + next_ * channels_, n * channels_ * sizeof(int16_t));
  next_ += n;
  return n;
}

void MemorySoundSink::Write(const int16_t* frames, size_t count) {
  samples_.insert(samples_.end(), frames, frames + count * channels_);
}

}  // namespace keln::controls
