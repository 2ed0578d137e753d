#include <audio/ripwork.h>

#include <kelnaw32/remover.h>

#include <kelnapi/recorder.h>
#include <kelnaw32/leftovernote.h>
#include <kelntk32/engine.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

#include <app/common/wavenames.h>
#include <audio/audiofileconverter.h>
#include <audio/conversionprogress.h>

namespace audio {
namespace {

namespace fs = std::filesystem;

class JobProgress final : public ConversionProgress {
 public:
  explicit JobProgress(app::JobContext& context) : context_(context) {}
  void SetPercent(int32_t percent) override { context_.SetItemPercent(50 + percent / 2); }
  bool CancelRequested() const override { return context_.CancelRequested(); }

 private:
  app::JobContext& context_;
};

// A new empty file of a name of its own in `folder` for the copy's work,
// noted in `note` before it exists, so that the start after a kill removes
// it; empty with errno set when none could be made.
std::string temporaryFile(const fs::path& folder, std::string_view prefix,
                          const std::string& suffix, keln::LeftoverNote& note) {
  fs::path made;
  const int fd = keln::makeNotedFile(folder, prefix, suffix, note, made);
  if (fd < 0)
    return {};
  ::close(fd);
  return made.string();
}

void removeQuietly(const std::string& path) {
  if (path.empty())
    return;
  // A file of the run's own that stays is named by the failure its caller
  // reports already.
  (void)keln::removeFile(path);
}

std::string systemError() {
  return std::error_code(errno, std::generic_category()).message();
}

AudioTagInfo_t tagOf(const RipJob_t& job, const RipTrack_t& track) {
  return RipTagInfo({job.artist, job.album, job.year, job.genre}, track.title, track.track);
}

using Outcome = RipTrackResult::Outcome;
using Reason = RipTrackResult::Reason;

RipTrackResult copyTrack(app::JobContext& context, const RipJob_t& job, const RipTrack_t& track,
                         const std::string& tempFolder, const RipTrackReader& read) {
  const fs::path folder(job.albumFolder);
  const fs::path target = folder / track.fileName;
  RipTrackResult result;
  result.track = track.track;
  result.file = target.string();
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Noted for as long as they exist; each note goes after its file.
  keln::LeftoverNote partialNote, waveNote;
  // The hidden file beside the target keeps the target's extension, which
  // the tag writer goes by.
  std::string partial =
      temporaryFile(folder, ".keln-copy-", target.extension().string(), partialNote);
  if (partial.empty()) {
    result.reason = Reason::File;
    result.detail = systemError();
    return result;
  }
  std::string wave;
  auto end = [&](Outcome outcome, Reason reason = Reason::None, std::string detail = {}) {
    removeQuietly(wave);
    waveNote.drop();
    if (outcome != Outcome::Copied)
      removeQuietly(partial);
    partialNote.drop();
    result.outcome = outcome;
    result.reason = reason;
    result.detail = std::move(detail);
    return result;
  };
  // A read that ends at the user's cancel is a stop, not a failure.
  auto readEnd = [&](std::string& why) {
    return context.CancelRequested() ? end(Outcome::Stopped)
                                     : end(Outcome::Failed, Reason::Read, why);
  };
  std::string why;
  context.SetPhase(kRipReading);
  if (!track.audio) {
    if (!read(track.track, partial, false, context, why))
      return readEnd(why);
  } else {
    wave = temporaryFile(tempFolder, "keln-track-", ".wav", waveNote);
    if (wave.empty())
      return end(Outcome::Failed, Reason::File, systemError());
    if (!read(track.track, wave, true, context, why))
      return readEnd(why);
    if (context.CancelRequested())
      return end(Outcome::Stopped);
    context.SetPhase(kRipSaving);
    CAudioFileConverter converter;
    // The encoding goes into the hidden file made for it above.
    converter.SetExisting(keln::Existing::Replace);
    JobProgress progress(context);
    const AudioTagInfo_t tag = tagOf(job, track);
    const bool wma = job.settings.formatCode == AUDIO_FORMAT_WMA;
    const int encoded =
        wma ? converter.ConvertToWMA(progress, wave, partial, job.settings.wmaProfile)
            : converter.EncodeFile(progress, wave, partial, job.settings);
    if (context.CancelRequested())
      return end(Outcome::Stopped);
    if (!encoded)
      return end(Outcome::Failed, Reason::Encode);
    const int tagged =
        wma ? converter.WriteWMATags(partial, tag) : converter.WriteTags(partial, tag);
    if (!tagged)
      return end(Outcome::Failed, Reason::Tags);
  }
  // Titles from a disc or a CDDB server pick the name: a file the user
  // already has there keeps it, and the copy takes the next free one.
  const std::string placed =
      app::RenameToFreeName(partial, folder.string(), track.fileName, track.replace);
  if (placed.empty())
    return end(Outcome::Failed, Reason::File, systemError());
  result.file = placed;
  return end(Outcome::Copied);
}

}  // namespace

void RipResults::Add(RipTrackResult result) {
  std::lock_guard lock(mutex_);
  added_.push_back(std::move(result));
}

std::vector<RipTrackResult> RipResults::Take() {
  std::lock_guard lock(mutex_);
  return std::exchange(added_, {});
}

app::JobOutcome RunRipJob(app::JobContext& context, const RipJob_t& job,
                          const std::string& tempFolder, const RipTrackReader& read,
                          RipResults* results) {
  const int count = static_cast<int>(job.tracks.size());
  std::string failed;
  int failures = 0;
  for (int k = 0; k < count; ++k) {
    if (context.CancelRequested())
      return app::JobOutcome::Cancelled();
    const RipTrack_t& track = job.tracks[static_cast<size_t>(k)];
    context.SetItem(k + 1, count, track.fileName);
    context.SetItemPercent(0);
    context.SetTotalPercent(k * 100 / count);
    RipTrackResult result = copyTrack(context, job, track, tempFolder, read);
    const Outcome outcome = result.outcome;
    if (results)
      results->Add(std::move(result));
    switch (outcome) {
      case Outcome::Copied:
        break;
      case Outcome::Failed:
        ++failures;
        failed += track.fileName + "\n";
        break;
      case Outcome::Stopped:
        return app::JobOutcome::Cancelled();
    }
  }
  context.SetTotalPercent(100);
  if (failures > 0)
    return app::JobOutcome::Failure(failures, {}, failed);
  return app::JobOutcome::Success();
}

std::unique_ptr<app::BackgroundJob> StartRipJob(RipJob_t job, std::string tempFolder,
                                                RipTrackReader read,
                                                std::shared_ptr<RipResults> results) {
  auto bg = std::make_unique<app::BackgroundJob>();
  const bool started =
      bg->Start([job = std::move(job), tempFolder = std::move(tempFolder), read = std::move(read),
                 results = std::move(results)](app::JobContext& context) {
        return RunRipJob(context, job, tempFolder, read, results.get());
      });
  return started ? std::move(bg) : nullptr;
}

RipTrackReader RecorderTrackReader(CRecorder& recorder, keln::Existing existing) {
  const uint32_t flags = existing == keln::Existing::Replace ? TK_WRITE_REPLACE : 0;
  return [&recorder, flags](int track, const std::string& file, bool audio,
                            app::JobContext& context, std::string& why) {
    TKError_t err{};
    // Each read in the recorder's first command mode, whatever mode an
    // earlier command left on it.
    recorder.mf_SetCommandMode(1);
    if (!recorder.mf_ReadTrack(track, file.c_str(), audio ? 1 : 0, 0, &err, flags)) {
      why = err.ErrorText;
      return false;
    }
    bool stopped = false;
    for (;;) {
      TKDeviceStatus status{};
      if (!recorder.mf_GetCDRStatus(&status, &err)) {
        why = err.ErrorText;
        return false;
      }
      if (status.State == 0) {
        if (status.Error.ErrorCode != 0) {
          why = status.Error.ErrorText;
          return false;
        }
        return !stopped;
      }
      if (!stopped && context.CancelRequested() && recorder.mf_SetCDRStatus(1, &err))
        stopped = true;
      context.SetItemPercent(status.TrackProgress / 2);
      // The engine's job runs on; its status is worth a look a few times a second.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  };
}

}  // namespace audio
