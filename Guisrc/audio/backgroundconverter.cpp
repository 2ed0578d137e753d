/*
 * Runs one conversion on a thread the object owns and hands its outcome to any thread through
 * atomics.
 */
#include <audio/backgroundconverter.h>

namespace audio {

// The thread starts before the constructor returns. thread_ is declared last, so progress_,
// result_, status_ and finished_ are built before Run can touch them.
BackgroundConverter::BackgroundConverter(Work work) {
  thread_ = std::thread(&BackgroundConverter::Run, this, std::move(work));
}

// The destructor cancels and joins only a thread that was never joined. After Wait, it does
// nothing.
BackgroundConverter::~BackgroundConverter() {
  if (thread_.joinable()) {
    Cancel();
    thread_.join();
  }
}

void BackgroundConverter::Run(Work work) {
  CAudioFileConverter converter;
  int result = work(converter, progress_);
  result_.store(result, std::memory_order_relaxed);
  // status_ records why the operation ended, which is read back as an AudioStatus.
  status_.store(static_cast<int32_t>(converter.LastStatus()), std::memory_order_relaxed);
  // Last, so a window that sees the end also sees the result.
  finished_.store(true, std::memory_order_release);
}

void BackgroundConverter::Cancel() {
  progress_.RequestCancel();
}

BackgroundConverter::Snapshot BackgroundConverter::Poll() const {
  Snapshot s;
  // The acquire load pairs with the release store in Run. result and status are read only once
  // finished is seen, and stay zero before then.
  s.finished = finished_.load(std::memory_order_acquire);
  s.percent = progress_.Percent();
  if (s.finished) {
    s.result = result_.load(std::memory_order_relaxed);
    s.status = static_cast<AudioStatus>(status_.load(std::memory_order_relaxed));
    s.cancelled = s.status == AudioStatus::Cancelled;
  }
  return s;
}

// A second Wait skips the join and just polls the final state again.
BackgroundConverter::Snapshot BackgroundConverter::Wait() {
  if (thread_.joinable())
    thread_.join();
  return Poll();
}

std::unique_ptr<BackgroundConverter> BackgroundConverter::ConvertToCDWave(
    const std::string& source, const std::string& output) {
  // The lambda captures source and output by value, so the thread keeps its own copies after the
  // caller's strings go away.
  return std::make_unique<BackgroundConverter>(
      [source, output](CAudioFileConverter& c, ConversionProgress& p) {
        return c.ConvertToCDWave(p, source, output);
      });
}

std::unique_ptr<BackgroundConverter> BackgroundConverter::EncodeFile(
    const std::string& source, const std::string& output, const AudioEncodingSettings_t& settings) {
  return std::make_unique<BackgroundConverter>(
      [source, output, settings](CAudioFileConverter& c, ConversionProgress& p) {
        return c.EncodeFile(p, source, output, settings);
      });
}

std::unique_ptr<BackgroundConverter> BackgroundConverter::ConvertToWMA(const std::string& source,
                                                                       const std::string& output,
                                                                       int32_t wmaProfile) {
  return std::make_unique<BackgroundConverter>(
      [source, output, wmaProfile](CAudioFileConverter& c, ConversionProgress& p) {
        return c.ConvertToWMA(p, source, output, wmaProfile);
      });
}

}  // namespace audio
