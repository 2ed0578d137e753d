#pragma once
// One conversion on a thread of its own, for a window that shows its
// progress and offers Cancel: the window polls a snapshot on its timer and
// asks to cancel; the conversion checks the request before every block. The
// converter is made on the conversion's thread and stays there. The thread
// is joined before the object goes away; destroying a running conversion
// cancels it first.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <audio/audiofileconverter.h>
#include <audio/audiorecords.h>
#include <audio/conversionprogress.h>

namespace audio {

class BackgroundConverter {
 public:
  // The work of one run: an operation of `converter`, reporting to `progress`.
  using Work = std::function<int(CAudioFileConverter& converter, ConversionProgress& progress)>;

  struct Snapshot {
    int32_t percent = 0;
    bool finished = false;
    // Valid once finished: the operation's result, and why it gave 0.
    int32_t result = 0;
    AudioStatus status = AudioStatus::Ok;
    bool cancelled = false;  // the run ended because Cancel was asked
  };

  // Starts `work` at once.
  explicit BackgroundConverter(Work work);
  ~BackgroundConverter();
  BackgroundConverter(const BackgroundConverter&) = delete;
  BackgroundConverter& operator=(const BackgroundConverter&) = delete;

  static std::unique_ptr<BackgroundConverter> ConvertToCDWave(const std::string& source,
                                                              const std::string& output);
  static std::unique_ptr<BackgroundConverter> EncodeFile(const std::string& source,
                                                         const std::string& output,
                                                         const AudioEncodingSettings_t& settings);
  static std::unique_ptr<BackgroundConverter> ConvertToWMA(const std::string& source,
                                                           const std::string& output,
                                                           int32_t wmaProfile);

  // Asks the conversion to stop before its next block; it then gives 0 and
  // leaves no output.
  void Cancel();
  // From any thread.
  Snapshot Poll() const;
  // Waits for the end and gives the final snapshot.
  Snapshot Wait();

 private:
  void Run(Work work);

  SharedConversionProgress progress_;
  std::atomic<int32_t> result_{0};
  std::atomic<int32_t> status_{0};
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

}  // namespace audio
