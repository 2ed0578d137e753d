#include <audio/waveplayermodel.h>

#include <controls/audio/audiofilewriter.h>

#include <algorithm>
#include <cstdio>
#include <span>

namespace audio {

namespace controls = keln::controls;

namespace {

constexpr controls::SoundFormat kRecordFormat{44100, 2};

}  // namespace

WavePlayerModel::WavePlayerModel(std::unique_ptr<controls::WaveDevice> device, Post post)
    : device_(std::move(device)), post_(std::move(post)) {}

WavePlayerModel::~WavePlayerModel() {
  if (device_)
    device_->Stop();
}

PlayerFailure WavePlayerModel::OpenForPlay(const std::string& path, bool startAtOnce) {
  recordingMode_ = false;
  if (audio_.Load(path) != controls::AudioStatus::Ok)
    return PlayerFailure::FormatNotSupported;
  state_ = PlayerState::Stopped;
  buttons_.recordShown = false;
  lengthMs_ = FramesToMs(audio_.Length() / audio_.Channels());
  positionMs_ = 0;
  UpdateButtons();
  picture_ = PlayerPicture::Stopped;
  if (startAtOnce)
    return Play();
  return PlayerFailure::None;
}

PlayerFailure WavePlayerModel::OpenForRecord() {
  recordingMode_ = true;
  buttons_.recordShown = true;
  audio_.New(kRecordFormat.sampleRate, kRecordFormat.channels);
  recorded_.SetChannels(kRecordFormat.channels);
  state_ = PlayerState::Stopped;
  lengthMs_ = 0;
  positionMs_ = 0;
  UpdateButtons();
  buttons_.slider = false;
  buttons_.timeMode = false;
  buttons_.play = false;
  picture_ = PlayerPicture::Stopped;
  return PlayerFailure::None;
}

PlayerFailure WavePlayerModel::Play() {
  positionUpdate_ = true;
  return StartPlay(0);
}

PlayerFailure WavePlayerModel::StartPlay(int64_t fromMs) {
  if (state_ == PlayerState::Closed)
    return PlayerFailure::None;
  if (device_->State() != controls::DeviceState::Stopped)
    device_->Stop();
  ++*serial_;
  // A recorder plays what it recorded.
  std::span<const int16_t> samples =
      recordingMode_ ? std::span<const int16_t>(recorded_.Samples()) : audio_.Samples();
  const int32_t channels = audio_.Channels();
  const auto frames = samples.size() / static_cast<size_t>(channels);
  startFrame_ = std::clamp<int64_t>(MsToFrames(fromMs), 0, static_cast<int64_t>(frames));
  source_ = std::make_unique<controls::MemorySoundSource>(samples.data(), frames, channels,
                                                          static_cast<size_t>(startFrame_));
  controls::DeviceStatus status =
      device_->Play({audio_.SampleRate(), channels}, *source_, EndHandler());
  if (status != controls::DeviceStatus::Ok) {
    state_ = PlayerState::Stopped;
    UpdateButtons();
    return FailureOfStart(status, false);
  }
  state_ = PlayerState::Playing;
  positionMs_ = FramesToMs(startFrame_);
  picture_ = PlayerPicture::Playing;
  UpdateButtons();
  return PlayerFailure::None;
}

controls::WaveDevice::EndHandler WavePlayerModel::EndHandler() {
  std::weak_ptr<int64_t> alive = serial_;
  const int64_t serial = *serial_;
  return [this, alive, serial](controls::DeviceEnd end) {
    post_([this, alive, serial, end] {
      // The model may be gone, or playing anew, by the time this runs.
      auto token = alive.lock();
      if (token && *token == serial)
        DeviceEnded(end);
    });
  };
}

PlayerFailure WavePlayerModel::FailureOfStart(controls::DeviceStatus status, bool recording) const {
  switch (status) {
    case controls::DeviceStatus::NoDevice:
      return recording ? PlayerFailure::NoInputDevice : PlayerFailure::NoOutputDevice;
    case controls::DeviceStatus::FormatNotSupported:
      return PlayerFailure::DeviceRefused;
    default:
      return recording ? PlayerFailure::CannotRecord : PlayerFailure::PlaybackFailed;
  }
}

PlayerFailure WavePlayerModel::Pause() {
  if (state_ == PlayerState::Paused) {
    if (device_->Resume() == controls::DeviceStatus::Ok) {
      state_ = pausedFrom_;
      picture_ = PlayerPicture::Playing;
    }
  } else if (state_ == PlayerState::Playing || state_ == PlayerState::Recording) {
    if (device_->Pause() == controls::DeviceStatus::Ok) {
      pausedFrom_ = state_;
      state_ = PlayerState::Paused;
      picture_ = PlayerPicture::Paused;
    }
  }
  Tick();
  UpdateButtons();
  return PlayerFailure::None;
}

void WavePlayerModel::Stop() {
  if (state_ == PlayerState::Closed)
    return;
  const bool wasRecording =
      state_ == PlayerState::Recording ||
      (state_ == PlayerState::Paused && pausedFrom_ == PlayerState::Recording);
  device_->Stop();
  ++*serial_;
  state_ = PlayerState::Stopped;
  if (wasRecording) {
    lengthMs_ =
        FramesToMs(static_cast<int64_t>(recorded_.Samples().size()) / kRecordFormat.channels);
    buttons_.slider = true;
  }
  positionMs_ = 0;
  startFrame_ = 0;
  picture_ = PlayerPicture::Stopped;
  UpdateButtons();
}

PlayerFailure WavePlayerModel::Record() {
  if (state_ == PlayerState::Closed)
    return PlayerFailure::None;
  positionUpdate_ = true;
  if (device_->State() != controls::DeviceState::Stopped)
    device_->Stop();
  ++*serial_;
  recorded_.Clear();
  lengthMs_ = 0;
  positionMs_ = 0;
  buttons_.slider = false;
  elapsed_ = true;
  startFrame_ = 0;
  controls::DeviceStatus status = device_->Record(kRecordFormat, recorded_, EndHandler());
  if (status != controls::DeviceStatus::Ok) {
    UpdateButtons();
    return FailureOfStart(status, true);
  }
  state_ = PlayerState::Recording;
  picture_ = PlayerPicture::Playing;
  UpdateButtons();
  return PlayerFailure::None;
}

PlayerFailure WavePlayerModel::SaveRecording(const std::string& path) const {
  controls::AudioFileWriter writer;
  controls::EncoderSpec spec;
  spec.sampleRate = kRecordFormat.sampleRate;
  spec.channels = kRecordFormat.channels;
  const auto& samples = recorded_.Samples();
  if (writer.Create(path, spec,
                    {controls::SampleType::S16, kRecordFormat.sampleRate,
                     kRecordFormat.channels}) != controls::AudioStatus::Ok ||
      writer.Write(reinterpret_cast<const uint8_t*>(samples.data()),
                   samples.size() * sizeof(int16_t)) != controls::AudioStatus::Ok ||
      writer.Finish() != controls::AudioStatus::Ok)
    return PlayerFailure::SaveFailed;
  return PlayerFailure::None;
}

void WavePlayerModel::Tick() {
  if (!positionUpdate_ || state_ == PlayerState::Closed)
    return;
  if (state_ == PlayerState::Stopped) {
    positionMs_ = 0;
    return;
  }
  int64_t ms = FramesToMs(startFrame_ + device_->FramesDone());
  if (state_ == PlayerState::Recording ||
      (state_ == PlayerState::Paused && pausedFrom_ == PlayerState::Recording))
    lengthMs_ = std::max(lengthMs_, ms);
  positionMs_ = std::clamp<int64_t>(ms, 0, lengthMs_);
}

void WavePlayerModel::SliderMoved(int64_t ms) {
  if (state_ == PlayerState::Closed || recordingMode_)
    return;
  picture_ = PlayerPicture::Paused;
  if (state_ == PlayerState::Playing && device_->Pause() == controls::DeviceStatus::Ok) {
    pausedFrom_ = PlayerState::Playing;
    state_ = PlayerState::Paused;
  }
  UpdateButtons();
  positionUpdate_ = false;
  positionMs_ = std::clamp<int64_t>(ms, 0, lengthMs_);
}

PlayerFailure WavePlayerModel::SliderReleased(int64_t ms) {
  if (state_ == PlayerState::Closed || recordingMode_)
    return PlayerFailure::None;
  positionUpdate_ = true;
  return StartPlay(std::clamp<int64_t>(ms, 0, lengthMs_));
}

void WavePlayerModel::DeviceEnded(controls::DeviceEnd end) {
  if (end == controls::DeviceEnd::Failure) {
    device_->Stop();
    state_ = PlayerState::Closed;
    if (onEnd_)
      onEnd_(recordingMode_ ? PlayerFailure::CannotRecord : PlayerFailure::PlaybackFailed);
    return;
  }
  Stop();
  positionUpdate_ = false;
  if (onEnd_)
    onEnd_(PlayerFailure::None);
}

std::string WavePlayerModel::FormatTime(int64_t ms) {
  const int64_t seconds = std::max<int64_t>(ms, 0) / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return text;
}

std::string WavePlayerModel::TimeText() const {
  return FormatTime(elapsed_ ? positionMs_ : lengthMs_ - positionMs_);
}

std::string WavePlayerModel::LengthText() const {
  return FormatTime(lengthMs_);
}

int64_t WavePlayerModel::FramesToMs(int64_t frames) const {
  const int32_t rate = audio_.SampleRate() > 0 ? audio_.SampleRate() : kRecordFormat.sampleRate;
  return frames * 1000 / rate;
}

int64_t WavePlayerModel::MsToFrames(int64_t ms) const {
  return ms * audio_.SampleRate() / 1000;
}

void WavePlayerModel::UpdateButtons() {
  PlayerButtons& b = buttons_;
  switch (state_) {
    case PlayerState::Recording:
      b.record = b.play = b.timeMode = b.slider = false;
      b.stop = b.pause = true;
      break;
    case PlayerState::Playing:
      b.record = b.play = false;
      b.stop = b.pause = true;
      break;
    case PlayerState::Paused:
      b.record = b.play = false;
      b.stop = b.pause = b.slider = true;
      break;
    case PlayerState::Stopped:
      b.record = b.play = b.timeMode = true;
      b.stop = b.pause = false;
      b.saveShown = recordingMode_ && lengthMs_ > 0;
      break;
    case PlayerState::Closed:
      break;
  }
}

}  // namespace audio
