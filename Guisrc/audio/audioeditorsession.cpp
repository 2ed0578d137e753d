#include <audio/audioeditorsession.h>

#include <controls/audio/audioeffects.h>

#include <algorithm>

namespace audio {

namespace controls = keln::controls;

namespace {

// Reports an operation's percent to the job and passes its Cancel on.
class JobProgress : public controls::EffectProgress {
 public:
  explicit JobProgress(app::JobContext& context) : context_(context) {}
  bool Report(int32_t percent) override {
    context_.SetTotalPercent(percent);
    return !context_.CancelRequested();
  }

 private:
  app::JobContext& context_;
};

// Frames either side of the play position that a meter reading covers.
constexpr int64_t kMeterFrames = 1024;

}  // namespace

AudioEditorSession::AudioEditorSession(std::unique_ptr<controls::WaveDevice> device, Post post)
    : device_(std::move(device)), post_(std::move(post)) {}

AudioEditorSession::~AudioEditorSession() {
  device_->Stop();
  CancelJob();
}

bool AudioEditorSession::Start(controls::EditorOperation op, Work work) {
  if (job_)
    return false;
  Stop();
  engine_.SetOperation(op);
  job_ = std::make_unique<app::BackgroundJob>();
  bool started = job_->Start([this, work = std::move(work)](app::JobContext& context) {
    JobProgress progress(context);
    if (work(engine_, progress))
      return app::JobOutcome::Success();
    if (context.CancelRequested())
      return app::JobOutcome::Cancelled();
    return app::JobOutcome::Failure(1);
  });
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
  poll.percent = std::max(status.totalPercent, 0);
  if (status.Ended()) {
    job_->Join();
    job_.reset();
    engine_.SetOperation(controls::EditorOperation::None);
    poll.ended = true;
    poll.ok = status.Succeeded();
  }
  return poll;
}

void AudioEditorSession::Wait() {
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
  device_->Stop();
  ++*serial_;
  const int32_t channels = std::max(engine_.Channels(), 1);
  const auto frames = static_cast<size_t>(engine_.Length() / channels);
  controls::EditorSelection sel = engine_.Selection();
  playStart_ = (sel.Empty() ? engine_.Position() : sel.start) / channels;
  source_ = std::make_unique<controls::MemorySoundSource>(
      engine_.Samples().data(), frames, channels, static_cast<size_t>(playStart_));
  std::weak_ptr<int64_t> alive = serial_;
  const int64_t serial = *serial_;
  controls::DeviceStatus status = device_->Play(
      {engine_.SampleRate(), channels}, *source_, [this, alive, serial](controls::DeviceEnd end) {
        post_([this, alive, serial, end] {
          auto token = alive.lock();
          if (!token || *token != serial)
            return;
          engine_.SetOperation(controls::EditorOperation::None);
          if (onPlayEnd_)
            onPlayEnd_(end);
        });
      });
  if (status == controls::DeviceStatus::Ok)
    engine_.SetOperation(controls::EditorOperation::Play);
  return status;
}

void AudioEditorSession::Pause() {
  if (device_->Pause() == controls::DeviceStatus::Ok)
    engine_.SetOperation(controls::EditorOperation::Pause);
}

void AudioEditorSession::Resume() {
  if (device_->Resume() == controls::DeviceStatus::Ok)
    engine_.SetOperation(controls::EditorOperation::Play);
}

void AudioEditorSession::Stop() {
  if (device_->State() != controls::DeviceState::Stopped)
    device_->Stop();
  ++*serial_;
  const int32_t state = State();
  if (state == static_cast<int32_t>(controls::EditorOperation::Play) ||
      state == static_cast<int32_t>(controls::EditorOperation::Pause))
    engine_.SetOperation(controls::EditorOperation::None);
}

int64_t AudioEditorSession::PlayPosition() const {
  return (playStart_ + device_->FramesDone()) * std::max(engine_.Channels(), 1);
}

std::pair<int32_t, int32_t> AudioEditorSession::Levels() const {
  if (job_ || !engine_.IsLoaded())
    return {0, 0};
  const int32_t channels = engine_.Channels();
  const int64_t at = std::min(PlayPosition(), engine_.Length());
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
