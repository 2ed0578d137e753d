#pragma once
// A run of the audio conversion window: every listed file converted to one
// format and tagged with its source's tags, one file after the other in
// list order, on one background job (app::BackgroundJob). The window polls
// each entry's status and percent on its timer, cancels the run and lets it
// go; the run's destructor cancels and joins.
//
// An entry goes Initialising, Converting n%, then Success or Error; the
// entry a cancel stops ends Canceled, entries the run did not come to keep
// their status. A paused run waits between two blocks of its file. An entry that fails or is
// stopped leaves no output file; an output never takes the name of a file that exists.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <app/jobs/backgroundjob.h>
#include <audio/audiorecords.h>
#include <audio/conversionfiles.h>

namespace audio {

// The output path of `source` in format `formatCode`: inside `folder`, or
// beside the source when `folder` is empty; the source's name without its
// extension, then the format's extension. When a file of that name exists,
// the name followed by ".00" to ".99". Empty when all hundred exist: the
// entry fails without writing.
std::string MakeOutputFileName(const std::string& source, const std::string& folder,
                               int32_t formatCode);

class AudioConversionRun {
 public:
  struct Options {
    AudioEncodingSettings_t settings{};
    std::string outputFolder;  // empty: beside each source
  };

  // Starts the run over `sources` in their order. Null when the job could
  // not be started.
  static std::unique_ptr<AudioConversionRun> Start(std::vector<std::string> sources,
                                                   const Options& options);
  ~AudioConversionRun();
  AudioConversionRun(const AudioConversionRun&) = delete;
  AudioConversionRun& operator=(const AudioConversionRun&) = delete;

  int32_t Count() const;
  // An entry's status (ConversionEntryStatus) and the percent of its
  // conversion. Any thread.
  int32_t EntryStatus(int32_t entry) const;
  int32_t EntryPercent(int32_t entry) const;
  // The output file an entry was given (empty before its turn or when none
  // was free); and why it failed, empty while it has not.
  std::string OutputPath(int32_t entry) const;
  std::string FailureReason(int32_t entry) const;
  // The entry in progress, or the last one the run came to (-1 before the
  // first).
  int32_t Current() const;

  // Holds the run at its next block (or before its next file) until
  // Resume or Cancel: the file in progress neither goes on nor ends while
  // the user is asked whether to stop. Any thread.
  void Pause();
  void Resume();
  // The job waits at a pause now.
  bool Held() const;
  // Stops the run at its next block, also a paused one.
  void Cancel();
  bool CancelRequested() const;
  // The job has returned. Any thread.
  bool Ended() const;
  // Waits for the job; then settles an entry it left unfinished (Error, or
  // Canceled after a cancel). The owner's thread.
  void Join();
  // After Join: true when a cancel stopped an entry or kept one from its turn.
  bool WasCancelled() const;

 private:
  struct Shared;
  AudioConversionRun() = default;

  std::shared_ptr<Shared> shared_;
  std::unique_ptr<app::BackgroundJob> job_;
  bool joined_ = false;
};

}  // namespace audio
