/*
 * Converts a list of files one after the other on one job, while the window polls them without
 * blocking. Start fills a Shared block and hands it, by shared_ptr, both to the run object and to
 * the job's lambda. Per-entry status and percent are atomics, so any thread can read them. Output
 * names and failure texts are strings and sit under `lock`. A pause is a flag and a condition
 * variable, which the job waits on before each file and before each block. Join settles any entry
 * the job left mid-way.
 */
#include <audio/conversionrun.h>

#include <kelnaw32/remover.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>

#include <app/jobs/jobcontext.h>
#include <audio/audiofileconverter.h>
#include <audio/encodingpresets.h>

namespace audio {

namespace fs = std::filesystem;

std::string MakeOutputFileName(const std::string& source, const std::string& folder,
                               int32_t formatCode) {
  const fs::path src(source);
  // An empty folder puts the output in the source's own directory.
  const fs::path dir = folder.empty() ? src.parent_path() : fs::path(folder);
  const std::string base = src.stem().string();
  const std::string ext = FormatExtension(formatCode);
  const auto inUse = [](const fs::path& p) {
    std::error_code ec;
    // A dangling link is a name in use too: writing would follow it.
    return fs::exists(fs::symlink_status(p, ec));
  };
  // Example: source "a" and extension ".x": "a.x"; if it exists "a.00.x", then "a.01.x" and so on.
  // When "a.99.x" also exists, n reaches 100 and the name is empty.
  fs::path candidate = dir / (base + ext);
  for (int n = 0; inUse(candidate); ++n) {
    if (n == 100)
      return {};
    char numbered[16];
    // n is at most 99 here, so ".%02d" always fits the buffer.
    std::snprintf(numbered, sizeof numbered, ".%02d", n);
    candidate = dir / (base + numbered + ext);
  }
  return candidate.string();
}

struct AudioConversionRun::Shared {
  // Fixed before the jobs start.
  std::vector<std::string> sources;
  Options options;
  // One of each per entry.
  std::unique_ptr<std::atomic<int32_t>[]> status;
  std::unique_ptr<std::atomic<int32_t>[]> percent;
  std::atomic<int32_t> current{-1};
  std::atomic<bool> cancel{false};

  // A pause, and the job's wait at it.
  std::mutex pauseLock;
  std::condition_variable pauseEnded;
  bool paused = false;  // under pauseLock
  // True only while the job is inside the wait below; Held() reports it.
  std::atomic<bool> held{false};
  // Waits while the run is paused and not cancelled.
  void WaitWhilePaused() {
    std::unique_lock<std::mutex> hold(pauseLock);
    // A cancel already given skips the wait, and `held` never turns true for it.
    if (!paused || cancel.load())
      return;
    held.store(true);
    // The predicate is read under pauseLock, and Cancel stores `cancel` under it too. A Resume or
    // Cancel that comes before the wait starts is therefore not lost.
    pauseEnded.wait(hold, [this] { return !paused || cancel.load(); });
    held.store(false);
  }
  void SetPaused(bool on) {
    {
      std::lock_guard<std::mutex> hold(pauseLock);
      paused = on;
    }
    pauseEnded.notify_all();
  }

  mutable std::mutex lock;  // the texts below
  std::vector<std::string> outputs;
  std::vector<std::string> reasons;

  int32_t Count() const { return static_cast<int32_t>(sources.size()); }
  void SetReason(int32_t entry, std::string reason) {
    std::lock_guard<std::mutex> hold(lock);
    reasons[static_cast<size_t>(entry)] = std::move(reason);
  }
  // Chooses the entry's output name. The entries before it are through, so
  // the outputs they made are files that the name keeps clear of.
  std::string ChooseOutput(int32_t entry) {
    std::string out = MakeOutputFileName(sources[static_cast<size_t>(entry)], options.outputFolder,
                                         options.settings.formatCode);
    std::lock_guard<std::mutex> hold(lock);
    outputs[static_cast<size_t>(entry)] = out;
    return out;
  }
  void Convert(int32_t entry, app::JobContext& context);
};

namespace {

// The converter's side of one entry: its percent, and the job's cancel,
// asked before every block, where a pause holds the file.
class EntryProgress final : public ConversionProgress {
 public:
  EntryProgress(std::atomic<int32_t>& percent, app::JobContext& context,
                std::function<void()> waitWhilePaused)
      : percent_(percent), context_(context), waitWhilePaused_(std::move(waitWhilePaused)) {}
  void SetPercent(int32_t percent) override { percent_.store(percent); }
  // Waits out a pause first, so a paused file stops between blocks. When Resume or Cancel ends the
  // wait, the job's cancel flag decides whether the file goes on.
  bool CancelRequested() const override {
    waitWhilePaused_();
    return context_.CancelRequested();
  }

 private:
  std::atomic<int32_t>& percent_;
  app::JobContext& context_;
  std::function<void()> waitWhilePaused_;
};

}  // namespace

// Each failure stores its reason before its status. A window that sees Error therefore finds the
// reason already set.
void AudioConversionRun::Shared::Convert(int32_t entry, app::JobContext& context) {
  std::atomic<int32_t>& state = status[entry];
  const std::string& source = sources[static_cast<size_t>(entry)];
  state.store(ENTRY_INITIALISING);
  current.store(entry);
  // The job's item is counted from 1; entries are counted from 0.
  context.SetItem(entry + 1, Count(), source);

  CAudioFileConverter converter;
  auto info = std::make_unique<AudioFileInfo_t>();
  auto tag = std::make_unique<AudioTagInfo_t>();
  if (!converter.ReadFileInfo(source, *info)) {
    SetReason(entry, ConversionFailureText(static_cast<int32_t>(converter.LastStatus())));
    state.store(ENTRY_FAILED);
    return;
  }
  CopyInfoToTag(*info, *tag);
  // A name is chosen only after the source was read, so an unreadable source leaves OutputPath
  // empty.
  const std::string output = ChooseOutput(entry);
  if (output.empty()) {
    SetReason(entry, "every name for the converted file is taken (up to .99)");
    state.store(ENTRY_FAILED);
    return;
  }
  state.store(ENTRY_CONVERTING);
  EntryProgress progress(percent[entry], context, [this] { WaitWhilePaused(); });
  if (!converter.EncodeFile(progress, source, output, options.settings)) {
    // The converter leaves no output after a failure or a cancel.
    if (converter.LastStatus() == AudioStatus::Cancelled) {
      state.store(ENTRY_CANCELLED);
      return;
    }
    SetReason(entry, ConversionFailureText(static_cast<int32_t>(converter.LastStatus())));
    state.store(ENTRY_FAILED);
    return;
  }
  // Files in the WMA format take their tags through the WMA writer; every other format goes
  // through WriteTags.
  const int tagged = options.settings.formatCode == AUDIO_FORMAT_WMA
                         ? converter.WriteWMATags(output, *tag)
                         : converter.WriteTags(output, *tag);
  if (!tagged) {
    // The run made this file a moment ago; the entry fails either way.
    (void)keln::removeFile(output);
    SetReason(entry, ConversionFailureText(static_cast<int32_t>(AudioStatus::TagFile)));
    state.store(ENTRY_FAILED);
    return;
  }
  state.store(ENTRY_CONVERTED);
}

std::unique_ptr<AudioConversionRun> AudioConversionRun::Start(std::vector<std::string> sources,
                                                              const Options& options) {
  auto shared = std::make_shared<Shared>();
  const size_t count = sources.size();
  shared->sources = std::move(sources);
  shared->options = options;
  // The arrays are filled before the job starts, because the job and the pollers read them from
  // the first moment.
  shared->status = std::make_unique<std::atomic<int32_t>[]>(count);
  shared->percent = std::make_unique<std::atomic<int32_t>[]>(count);
  for (size_t i = 0; i < count; ++i) {
    shared->status[i].store(ENTRY_NOT_CONVERTED);
    shared->percent[i].store(0);
  }
  shared->outputs.resize(count);
  shared->reasons.resize(count);

  std::unique_ptr<AudioConversionRun> run(new AudioConversionRun);
  run->shared_ = shared;
  run->job_ = std::make_unique<app::BackgroundJob>();
  const bool started = run->job_->Start([shared](app::JobContext& context) {
    for (int32_t entry = 0; entry < shared->Count(); ++entry) {
      // Waiting here also holds a paused run between files. The cancel is checked after the wait,
      // so a cancel given during a pause stops the run before the next file.
      shared->WaitWhilePaused();
      if (context.CancelRequested())
        return app::JobOutcome::Cancelled();
      shared->Convert(entry, context);
    }
    // A cancel that lands during the last entry still ends the job Cancelled.
    return context.CancelRequested() ? app::JobOutcome::Cancelled() : app::JobOutcome::Success();
  });
  if (!started)
    return nullptr;
  return run;
}

AudioConversionRun::~AudioConversionRun() {
  // The cancel comes first: it also wakes a paused job, which could otherwise leave Join waiting
  // forever.
  Cancel();
  Join();
}

int32_t AudioConversionRun::Count() const {
  return shared_->Count();
}

int32_t AudioConversionRun::EntryStatus(int32_t entry) const {
  // Entries out of range read as Not converted, with 0 percent.
  if (entry < 0 || entry >= Count())
    return ENTRY_NOT_CONVERTED;
  return shared_->status[entry].load();
}

int32_t AudioConversionRun::EntryPercent(int32_t entry) const {
  if (entry < 0 || entry >= Count())
    return 0;
  return shared_->percent[entry].load();
}

std::string AudioConversionRun::OutputPath(int32_t entry) const {
  std::lock_guard<std::mutex> hold(shared_->lock);
  return entry >= 0 && entry < Count() ? shared_->outputs[static_cast<size_t>(entry)]
                                       : std::string();
}

std::string AudioConversionRun::FailureReason(int32_t entry) const {
  std::lock_guard<std::mutex> hold(shared_->lock);
  return entry >= 0 && entry < Count() ? shared_->reasons[static_cast<size_t>(entry)]
                                       : std::string();
}

int32_t AudioConversionRun::Current() const {
  return shared_->current.load();
}

void AudioConversionRun::Pause() {
  shared_->SetPaused(true);
}

void AudioConversionRun::Resume() {
  shared_->SetPaused(false);
}

bool AudioConversionRun::Held() const {
  return shared_->held.load();
}

void AudioConversionRun::Cancel() {
  // The job's flag is set before the wait is woken, so EntryProgress's check after the wait sees
  // the cancel.
  job_->Cancel();
  {
    // Under the pause's lock, so a job about to wait at a pause sees it.
    std::lock_guard<std::mutex> hold(shared_->pauseLock);
    shared_->cancel.store(true);
  }
  shared_->pauseEnded.notify_all();
}

bool AudioConversionRun::CancelRequested() const {
  return shared_->cancel.load();
}

bool AudioConversionRun::Ended() const {
  return job_->Ended();
}

void AudioConversionRun::Join() {
  // Join on the job runs every time; the entries are settled only on the first call.
  job_->Join();
  if (joined_)
    return;
  joined_ = true;
  // A job that ended by an exception left its entry part-way.
  for (int32_t i = 0; i < Count(); ++i) {
    const int32_t s = shared_->status[i].load();
    // After the job has returned, only an entry whose Convert never finished can still be in one
    // of these states.
    if (s == ENTRY_INITIALISING || s == ENTRY_CONVERTING) {
      shared_->SetReason(i, ConversionFailureText(-1));
      shared_->status[i].store(CancelRequested() ? ENTRY_CANCELLED : ENTRY_FAILED);
      // OutputPath takes `lock` itself; SetReason has already released it.
      if (const std::string out = OutputPath(i); !out.empty()) {
        // The entry's own part-way output; the entry fails either way.
        (void)keln::removeFile(out);
      }
    }
  }
}

bool AudioConversionRun::WasCancelled() const {
  // Example: a cancel that arrives after every entry ended Success or Error gives false, and an
  // empty list always gives false.
  if (!CancelRequested())
    return false;
  for (int32_t i = 0; i < Count(); ++i) {
    const int32_t s = shared_->status[i].load();
    if (s == ENTRY_CANCELLED || s == ENTRY_NOT_CONVERTED)
      return true;
  }
  return false;
}

}  // namespace audio
