#pragma once
// The shape of decoded audio as it passes from a reader to a writer:
// interleaved samples of one type, a sample rate and a channel count.
#include <cstdint>

namespace keln::controls {

enum class SampleType : int32_t { U8, S16, S32, Float, Double };

int32_t BytesPerSample(SampleType type);

struct PcmFormat {
  SampleType type = SampleType::S16;
  int32_t sampleRate = 0;
  int32_t channels = 0;

  // Bytes of one unit: one sample of every channel.
  int32_t UnitSize() const { return BytesPerSample(type) * channels; }
};

}  // namespace keln::controls
