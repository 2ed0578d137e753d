#pragma once
// A run of the audio conversion window: every listed file converted to one
// format and tagged with its source's tags, on background jobs
// (app::BackgroundJob) that take the files in list order, one file each at
// a time. The window polls each entry's status and percent on its timer,
// cancels the run and lets it go; the run's destructor cancels and joins.
//
// An entry goes Initialising, Converting n%, then Success or Error; the
// entry a cancel stops ends Canceled, entries no job came to keep their
// status. An entry that fails or is stopped leaves no output file; an
// output never takes the name of a file that exists, nor one another entry
// of the run has taken.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <app/jobs/backgroundjob.h>
#include <audio/audiorecords.h>
#include <audio/conversionfiles.h>

namespace audio {

// The output path of `source` in format `formatCode`: inside `folder`, or
// beside the source when `folder` is empty; the source's name without its
// extension, then the format's extension. When that name is in use (a file
// exists or `taken` says so), the name followed by ".00" to ".99". Empty
// when all hundred are in use: the entry fails without writing.
std::string MakeOutputFileName(const std::string& source, const std::string& folder,
                               int32_t formatCode,
                               const std::function<bool(const std::string&)>& taken = {});

class AudioConversionRun {
 public:
  struct Options {
    AudioEncodingSettings_t settings{};
    std::string outputFolder;  // empty: beside each source
    int workers = 0;           // 0: one per processor
  };

  // Starts the run over `sources` in their order. Null when no job could
  // be started.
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
  // The highest entry a job has come to (-1 before the first).
  int32_t Current() const;

  void Cancel();
  bool CancelRequested() const;
  // Every job has returned. Any thread.
  bool Ended() const;
  // Waits for every job; then settles entries that a job left unfinished
  // (Error, or Canceled after a cancel). The owner's thread.
  void Join();
  // After Join: true when a cancel stopped an entry or kept one from its turn.
  bool WasCancelled() const;

 private:
  struct Shared;
  AudioConversionRun() = default;

  std::shared_ptr<Shared> shared_;
  std::vector<std::unique_ptr<app::BackgroundJob>> jobs_;
  bool joined_ = false;
};

}  // namespace audio
