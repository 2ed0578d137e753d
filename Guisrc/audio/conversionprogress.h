#pragma once
// What a conversion reports and asks while it runs: the percent after every
// block, and whether to stop before the next one.
#include <cstdint>

namespace audio {

class ConversionProgress {
 public:
  virtual ~ConversionProgress() = default;
  virtual void SetPercent(int32_t percent) = 0;
  virtual bool CancelRequested() const = 0;
};

}  // namespace audio
