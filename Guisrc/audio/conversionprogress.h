#pragma once
// What a conversion reports and asks while it runs: the percent after every
// block, and whether to stop before the next one.
#include <atomic>
#include <cstdint>

namespace audio {

class ConversionProgress {
 public:
  virtual ~ConversionProgress() = default;
  virtual void SetPercent(int32_t percent) = 0;
  virtual bool CancelRequested() const = 0;
};

// The percent and the cancel flag that a conversion thread shares with the
// window that shows it: the thread writes the percent, the window asks to
// cancel; either side may read at any time.
class SharedConversionProgress final : public ConversionProgress {
 public:
  void SetPercent(int32_t percent) override { percent_.store(percent, std::memory_order_relaxed); }
  bool CancelRequested() const override { return cancel_.load(std::memory_order_acquire); }

  int32_t Percent() const { return percent_.load(std::memory_order_relaxed); }
  void RequestCancel() { cancel_.store(true, std::memory_order_release); }

 private:
  std::atomic<int32_t> percent_{0};
  std::atomic<bool> cancel_{false};
};

}  // namespace audio
