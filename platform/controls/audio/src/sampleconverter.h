#pragma once
// Converts audio between sample types, channel layouts and rates, in
// blocks, for the reader and the encoders.
#include <cstdint>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

struct SwrContext;

namespace keln::controls::detail {

class SampleConverter {
 public:
  SampleConverter() = default;
  ~SampleConverter();
  SampleConverter(const SampleConverter&) = delete;
  SampleConverter& operator=(const SampleConverter&) = delete;

  // Sets the conversion up anew; false when the library refuses it.
  [[nodiscard]] bool Setup(const AVChannelLayout& inLayout, AVSampleFormat inFormat, int inRate,
                           const AVChannelLayout& outLayout, AVSampleFormat outFormat, int outRate);
  bool IsSetUp() const { return context_ != nullptr; }
  // Whether it takes input of this shape as it is set up.
  bool Takes(const AVChannelLayout& layout, AVSampleFormat format, int rate) const;
  bool Resamples() const { return inRate_ != outRate_; }

  // Room, in units, that converting `inUnits` may need (0 units: what the
  // resampler still holds).
  int Room(int inUnits) const;
  // Converts `inUnits` (null `in`: flushes the resampler) into `out`, one
  // pointer a plane; the units made, or a negative number on failure.
  int Convert(uint8_t* const* out, int room, const uint8_t* const* in, int inUnits);
  void Clear();

 private:
  SwrContext* context_ = nullptr;
  AVChannelLayout inLayout_{};
  AVSampleFormat inFormat_ = AV_SAMPLE_FMT_NONE;
  int inRate_ = 0;
  int outRate_ = 0;
};

}  // namespace keln::controls::detail
