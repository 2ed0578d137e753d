/*
 * Runs one editor window's audio work around a single AudioEditorEngine: background jobs for long
 * operations, and play and recording through a WaveDevice. Start hands the engine to an
 * app::BackgroundJob, and the window's timer drives Poll until the job ends, which puts the
 * operation back to None. Play and Record hand the device an end handler made by EndHandler; it
 * posts back to the window's thread and checks the shared serial_, so ends from a stopped or
 * replaced play are dropped. A recording collects in a RecordingSink on the device's thread, and
 * FinishRecording inserts it into the engine on the window's thread once the device has stopped.
 */
#include <audio/audioeditorsession.h>

#include <controls/audio/audioeffects.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace audio {

namespace controls = keln::controls;

namespace {

// Reports an operation's percent to the job and passes its Cancel on.
class JobProgress : public controls::EffectProgress {
 public:
  // Holds a reference to the job's context, so it must not outlive the job call that created it.
  explicit JobProgress(app::JobContext& context) : context_(context) {}
  // A false answer tells the work to stop; it becomes false once the job has been asked to cancel.
  [[nodiscard]] bool Report(int32_t percent) override {
    context_.SetTotalPercent(percent);
    return !context_.CancelRequested();
  }

 private:
  app::JobContext& context_;
};

// Frames either side of the play position that a meter reading covers.
constexpr int64_t kMeterFrames = 1024;

}  // namespace

// Keeps what the sound input gives, on the device's thread, for the
// window's thread to read under the lock (the meters while recording, the
// insert once the device has stopped).
class AudioEditorSession::RecordingSink : public controls::SoundSink {
 public:
  // channels_ turns Write's frame count into a sample count.
  explicit RecordingSink(int32_t channels) : channels_(static_cast<size_t>(channels)) {}
  void Write(const int16_t* frames, size_t count) override {
    std::lock_guard lock(mutex_);
    // `count` is in frames, so count * channels_ samples are appended. For stereo, 10 frames are
    // 20 samples.
    samples_.insert(samples_.end(), frames, frames + count * channels_);
  }
  std::vector<int16_t> Take() {
    std::lock_guard lock(mutex_);
    // Moves the collected samples out under the lock; FinishRecording calls this once the device
    // has stopped.
    return std::move(samples_);
  }
  // The peaks of each channel of the last `frames` frames.
  std::pair<int32_t, int32_t> Levels(int64_t frames) const {
    std::lock_guard lock(mutex_);
    const auto channels = static_cast<int32_t>(channels_);
    // Uses at most what has arrived, so early in a recording the span may be shorter than
    // `frames`, or empty.
    const size_t count = std::min(samples_.size(), static_cast<size_t>(frames) * channels_);
    std::span<const int16_t> last(samples_.data() + samples_.size() - count, count);
    const int32_t left = controls::LevelOfPeak(controls::PeakOfChannel(last, channels, 0));
    const int32_t right =
        channels > 1 ? controls::LevelOfPeak(controls::PeakOfChannel(last, channels, 1)) : left;
    return {left, right};
  }

 private:
  const size_t channels_;
  mutable std::mutex mutex_;
  std::vector<int16_t> samples_;
};

AudioEditorSession::AudioEditorSession(std::unique_ptr<controls::WaveDevice> device, Post post)
    : device_(std::move(device)), post_(std::move(post)) {}

AudioEditorSession::~AudioEditorSession() {
  // The device stops before the job is cancelled and joined, so neither reads the engine after the
  // members start to go.
  device_->Stop();
  CancelJob();
}

bool AudioEditorSession::Start(controls::EditorOperation op, Work work) {
  // Only one job at a time.
  if (job_)
    return false;
  // The window ends a recording, and tells its insert, before it starts a
  // job, plays or records; what is stopped here is play, which keeps nothing.
  (void)Stop();
  // The operation is set before the job starts, so State() reports it from the first Poll on.
  engine_.SetOperation(op);
  job_ = std::make_unique<app::BackgroundJob>();
  bool started =
      job_->Start([this, op, gate = gate_, work = std::move(work)](app::JobContext& context) {
        if (gate)
          gate(op);
        JobProgress progress(context);
        if (work(engine_, progress))
          return app::JobOutcome::Success();
        // A work that returns false reports Cancelled if a cancel was asked for, and Failure(1)
        // otherwise.
        if (context.CancelRequested())
          return app::JobOutcome::Cancelled();
        return app::JobOutcome::Failure(1);
      });
  // If the job never started, nothing else would reset the operation, so this puts it back to None
  // here.
  if (!started) {
    job_.reset();
    engine_.SetOperation(controls::EditorOperation::None);
  }
  return started;
}

AudioEditorSession::JobPoll AudioEditorSession::Poll() {
  JobPoll poll;
  if (!job_)
    return poll;
  app::JobStatus status = job_->Status();
  poll.running = true;
  // Negative percents from the job status are shown as 0.
  poll.percent = std::max(status.totalPercent, 0);
  if (status.Ended()) {
    // The job is joined before it is destroyed; after this, Busy() is false and the window may
    // touch the engine again.
    job_->Join();
    job_.reset();
    engine_.SetOperation(controls::EditorOperation::None);
    poll.ended = true;
    poll.ok = status.Succeeded();
  }
  return poll;
}

void AudioEditorSession::Wait() {
  // Leaves job_ in place, so the next Poll still reports `ended` and the outcome.
  if (job_)
    job_->Join();
}

void AudioEditorSession::CancelJob() {
  if (!job_)
    return;
  job_->Cancel();
  job_->Join();
  job_.reset();
  engine_.SetOperation(controls::EditorOperation::None);
}

controls::DeviceStatus AudioEditorSession::Play() {
  if (job_)
    return controls::DeviceStatus::Busy;
  (void)Stop();  // play only: the window has ended a recording first (see Start)
  // At least 1, so the divisions below are safe on an empty engine.
  const int32_t channels = std::max(engine_.Channels(), 1);
  const auto frames = static_cast<size_t>(engine_.Length() / channels);
  controls::EditorSelection sel = engine_.Selection();
  // Converts positions to frames. Example: a stereo selection starting at position 3000 plays from
  // frame 1500.
  playStart_ = (sel.Empty() ? engine_.Position() : sel.start) / channels;
  // The source reads the engine's samples in place, which is why every call that changes audio
  // stops play first.
  source_ = std::make_unique<controls::MemorySoundSource>(
      engine_.Samples().data(), frames, channels, static_cast<size_t>(playStart_));
  controls::DeviceStatus status = device_->Play({engine_.SampleRate(), channels}, *source_,
                                                EndHandler(controls::EditorOperation::Play));
  if (status == controls::DeviceStatus::Ok)
    engine_.SetOperation(controls::EditorOperation::Play);
  return status;
}

controls::WaveDevice::EndHandler AudioEditorSession::EndHandler(controls::EditorOperation what) {
  // The handler holds only a weak reference to the serial, so after the session is destroyed
  // lock() fails and the posted call returns before touching `this`.
  std::weak_ptr<int64_t> alive = serial_;
  // Captures the serial as it is now. Every later Stop and Record increments it, so a late end for
  // this play no longer matches and is ignored.
  const int64_t serial = *serial_;
  return [this, alive, serial, what](controls::DeviceEnd end) {
    post_([this, alive, serial, what, end] {
      // The session may be gone, or playing anew, by the time this runs.
      auto token = alive.lock();
      if (!token || *token != serial)
        return;
      engine_.SetOperation(controls::EditorOperation::None);
      // For play there is no sink and this returns Ok. For a recording, the device has ended, so
      // the sink can be taken.
      const controls::EditStatus kept = FinishRecording();
      if (onDeviceEnd_)
        onDeviceEnd_(what, end, kept);
    });
  };
}

controls::DeviceStatus AudioEditorSession::Record() {
  if (job_)
    return controls::DeviceStatus::Busy;
  (void)Stop();  // play only: the window has ended a recording first (see Start)
  // An empty editor records CD audio: 44100 Hz, 2 channels.
  if (!engine_.IsLoaded())
    engine_.New(44100, 2);
  const controls::EditorSelection sel = engine_.Selection();
  // An empty selection becomes an empty range at the position, so the insert adds audio there and
  // replaces nothing.
  recordAt_ = sel.Empty() ? controls::EditorSelection{engine_.Position(), engine_.Position()} : sel;
  recording_ = std::make_unique<RecordingSink>(engine_.Channels());
  ++*serial_;
  controls::DeviceStatus status =
      device_->Record({engine_.SampleRate(), engine_.Channels()}, *recording_,
                      EndHandler(controls::EditorOperation::Record));
  // On a device refusal, the sink is dropped and the operation stays as Stop left it.
  if (status == controls::DeviceStatus::Ok)
    engine_.SetOperation(controls::EditorOperation::Record);
  else
    recording_.reset();
  return status;
}

controls::EditStatus AudioEditorSession::FinishRecording() {
  if (!recording_)
    return controls::EditStatus::Ok;
  // The device has stopped: nothing writes to the sink any more.
  const std::vector<int16_t> recorded = recording_->Take();
  recording_.reset();
  // An empty recording leaves the selection and the audio untouched.
  if (recorded.empty())
    return controls::EditStatus::Ok;
  // Restores the selection that was current when recording began, so Insert replaces it as Paste
  // would.
  engine_.SetSelection(recordAt_.start, recordAt_.end);
  return engine_.Insert(recorded);
}

void AudioEditorSession::Pause() {
  // The state changes only when the device agrees, so a refused pause keeps Play.
  if (device_->Pause() == controls::DeviceStatus::Ok)
    engine_.SetOperation(controls::EditorOperation::Pause);
}

void AudioEditorSession::Resume() {
  if (device_->Resume() == controls::DeviceStatus::Ok)
    engine_.SetOperation(controls::EditorOperation::Play);
}

controls::EditStatus AudioEditorSession::Stop() {
  if (device_->State() != controls::DeviceState::Stopped)
    device_->Stop();
  // Makes every end handler issued so far stale, so an end that arrives after Stop is not
  // reported.
  ++*serial_;
  const int32_t state = State();
  // Only device operations are cleared; a running job's operation is left as it is.
  if (state == static_cast<int32_t>(controls::EditorOperation::Play) ||
      state == static_cast<int32_t>(controls::EditorOperation::Pause) ||
      state == static_cast<int32_t>(controls::EditorOperation::Record))
    engine_.SetOperation(controls::EditorOperation::None);
  return FinishRecording();
}

int64_t AudioEditorSession::PlayPosition() const {
  // Frames back to positions. Example: start frame 1000 plus 500 frames done, in stereo, is
  // position 3000.
  return (playStart_ + device_->FramesDone()) * std::max(engine_.Channels(), 1);
}

std::pair<int32_t, int32_t> AudioEditorSession::Levels() const {
  if (recording_)
    return recording_->Levels(kMeterFrames);
  // While a job runs, the engine belongs to the job, so no samples are read.
  if (job_ || !engine_.IsLoaded())
    return {0, 0};
  const int32_t channels = engine_.Channels();
  const int64_t at = std::min(PlayPosition(), engine_.Length());
  // A window of kMeterFrames frames each side of the play position, clamped to the audio. Example:
  // stereo at position 1000 gives from = max(0, 1000 - 2048) = 0 and to = min(Length, 3048).
  const int64_t from = std::max<int64_t>(0, at - kMeterFrames * channels);
  const int64_t to = std::min(engine_.Length(), at + kMeterFrames * channels);
  auto window =
      engine_.Samples().subspan(static_cast<size_t>(from), static_cast<size_t>(to - from));
  const int32_t left = controls::LevelOfPeak(controls::PeakOfChannel(window, channels, 0));
  const int32_t right =
      channels > 1 ? controls::LevelOfPeak(controls::PeakOfChannel(window, channels, 1)) : left;
  return {left, right};
}

}  // namespace audio
