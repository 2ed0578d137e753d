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

// The progress window of a conversion that runs on the GUI thread: a
// progress bar that shows the percent after every block, and the thread's
// message pump, which the conversion lets run after it so that the window
// paints and answers meanwhile.
class ConversionProgressWindow {
 public:
  virtual ~ConversionProgressWindow() = default;
  virtual void SetPos(int32_t percent) = 0;
  virtual void PumpMessages(int32_t count) = 0;
};

}  // namespace audio
