/*
 * Drives one WaveDevice over either audio_ loaded from a file or the samples that recorded_
 * collects. Play and Record stop whatever runs, bump the serial, and give the device an end
 * handler tied to that serial. Stop and Close bump it again, so an end that arrives late is
 * dropped. Positions are kept as frames and turned into milliseconds at the loaded rate.
 */
#include <audio/mciwrapper.h>

#include <controls/audio/audiofilewriter.h>

#include <algorithm>
#include <span>

namespace audio {

namespace controls = keln::controls;

namespace {

constexpr controls::SoundFormat kRecordFormat{44100, 2};

}  // namespace

CMCIWrapper::CMCIWrapper(std::unique_ptr<controls::WaveDevice> device, Post post,
                         std::unique_ptr<controls::LineMixer> mixers)
    : device_(std::move(device)), post_(std::move(post)), mixers_(std::move(mixers)) {}

CMCIWrapper::~CMCIWrapper() {
  Close();
}

CMCIMixer* CMCIWrapper::CreateMixer() {
  // At the first call the system's mixers move into the new mixer, which leaves mixers_ empty from
  // then on.
  if (!mixer_)
    mixer_ = std::make_unique<CMCIMixer>(std::move(mixers_));
  return mixer_.get();
}

bool CMCIWrapper::OpenForPlay(const std::string& path, WaveFileInfo& info) {
  if (audio_.Load(path) != controls::AudioStatus::Ok)
    return false;
  recorder_ = false;
  state_ = MCIState::Stopped;
  info.bitsPerSample = 16;
  info.samplesPerSecond = audio_.SampleRate();
  info.lengthMs = GetLength();
  return true;
}

void CMCIWrapper::OpenForRecord() {
  recorder_ = true;
  audio_.New(kRecordFormat.sampleRate, kRecordFormat.channels);
  recorded_.SetChannels(kRecordFormat.channels);
  recorded_.Clear();
  state_ = MCIState::Stopped;
}

controls::DeviceStatus CMCIWrapper::Play(int64_t fromMs, Notify notify) {
  if (state_ == MCIState::Closed)
    return controls::DeviceStatus::NotActive;
  if (device_->State() != controls::DeviceState::Stopped) {
    device_->Stop();
    state_ = MCIState::Stopped;
  }
  // An end still on its way from the earlier run no longer matches, so it is dropped.
  ++*serial_;
  // A recorder plays what it recorded.
  std::span<const int16_t> samples =
      recorder_ ? std::span<const int16_t>(recorded_.Samples()) : audio_.Samples();
  const int32_t channels = audio_.Channels();
  const auto frames = samples.size() / static_cast<size_t>(channels);
  // For example, 1500 ms at 44100 Hz is frame 66150; a time past the end starts at the end.
  startFrame_ = std::clamp<int64_t>(MsToFrames(fromMs), 0, static_cast<int64_t>(frames));
  // Kept in source_ so it outlives this call, until the next Play replaces it.
  source_ = std::make_unique<controls::MemorySoundSource>(samples.data(), frames, channels,
                                                          static_cast<size_t>(startFrame_));
  controls::DeviceStatus status =
      device_->Play({audio_.SampleRate(), channels}, *source_, EndHandler(std::move(notify)));
  if (status == controls::DeviceStatus::Ok)
    state_ = MCIState::Playing;
  return status;
}

controls::DeviceStatus CMCIWrapper::Record(Notify notify) {
  if (state_ == MCIState::Closed)
    return controls::DeviceStatus::NotActive;
  if (device_->State() != controls::DeviceState::Stopped)
    device_->Stop();
  ++*serial_;
  // What was recorded before goes: the new recording starts at 0.
  recorded_.Clear();
  startFrame_ = 0;
  controls::DeviceStatus status =
      device_->Record(kRecordFormat, recorded_, EndHandler(std::move(notify)));
  // Unlike Play, a failed start sets the state to Stopped, since the device is not running at this
  // point.
  state_ = status == controls::DeviceStatus::Ok ? MCIState::Recording : MCIState::Stopped;
  return status;
}

controls::WaveDevice::EndHandler CMCIWrapper::EndHandler(Notify notify) {
  // Only a weak pointer is captured, so the handler does not keep the serial alive. The device's
  // thread only posts; the check runs later on the wrapper's thread.
  std::weak_ptr<int64_t> alive = serial_;
  const int64_t serial = *serial_;
  return [post = post_, alive, serial, notify = std::move(notify)](controls::DeviceEnd end) {
    post([alive, serial, notify, end] {
      // The wrapper may be gone, or playing anew, by the time this runs.
      auto token = alive.lock();
      if (token && *token == serial && notify)
        notify(end);
    });
  };
}

void CMCIWrapper::Stop() {
  if (state_ == MCIState::Closed)
    return;
  device_->Stop();
  ++*serial_;
  state_ = MCIState::Stopped;
  startFrame_ = 0;
}

controls::DeviceStatus CMCIWrapper::Pause() {
  if (state_ != MCIState::Playing && state_ != MCIState::Recording)
    return controls::DeviceStatus::NotActive;
  controls::DeviceStatus status = device_->Pause();
  if (status == controls::DeviceStatus::Ok) {
    // Remembered so that Resume returns to playing or to recording, and so that Recording() stays
    // true while a recording is paused.
    pausedFrom_ = state_;
    state_ = MCIState::Paused;
  }
  return status;
}

controls::DeviceStatus CMCIWrapper::Resume() {
  if (state_ != MCIState::Paused)
    return controls::DeviceStatus::NotActive;
  controls::DeviceStatus status = device_->Resume();
  if (status == controls::DeviceStatus::Ok)
    state_ = pausedFrom_;
  return status;
}

void CMCIWrapper::Close() {
  if (device_)
    device_->Stop();
  ++*serial_;
  state_ = MCIState::Closed;
}

int64_t CMCIWrapper::GetPosition() const {
  // Otherwise it is the start frame plus the frames the device has done: 66150 + 22050 at 44100 Hz
  // gives 2000 ms.
  if (state_ == MCIState::Stopped || state_ == MCIState::Closed)
    return 0;
  return FramesToMs(startFrame_ + device_->FramesDone());
}

// For a recorder this is 0 while recording. Otherwise the interleaved samples are divided by the
// channel count: 441000 samples of 2 channels give 220500 frames, which is 5000 ms.
int64_t CMCIWrapper::GetLength() const {
  // Read only while nothing records into it.
  if (recorder_)
    return Recording() ? 0
                       : FramesToMs(static_cast<int64_t>(recorded_.Samples().size()) /
                                    kRecordFormat.channels);
  return FramesToMs(audio_.Length() / std::max(audio_.Channels(), 1));
}

bool CMCIWrapper::Recording() const {
  return state_ == MCIState::Recording ||
         (state_ == MCIState::Paused && pausedFrom_ == MCIState::Recording);
}

bool CMCIWrapper::Save(const std::string& path, keln::Existing existing) const {
  // The && chain stops at the first step that fails. The recording is written as 16-bit samples in
  // the recording format, whether or not this wrapper is a recorder.
  controls::AudioFileWriter writer;
  controls::EncoderSpec spec;
  spec.sampleRate = kRecordFormat.sampleRate;
  spec.channels = kRecordFormat.channels;
  const auto& samples = recorded_.Samples();
  return writer.Create(
             path, spec,
             {controls::SampleType::S16, kRecordFormat.sampleRate, kRecordFormat.channels},
             existing) == controls::AudioStatus::Ok &&
         writer.Write(reinterpret_cast<const uint8_t*>(samples.data()),
                      samples.size() * sizeof(int16_t)) == controls::AudioStatus::Ok &&
         writer.Finish() == controls::AudioStatus::Ok;
}

int32_t CMCIWrapper::SampleRate() const {
  // The recording rate is used while no loaded audio reports a rate above 0, so the conversions
  // never divide by zero.
  return audio_.SampleRate() > 0 ? audio_.SampleRate() : kRecordFormat.sampleRate;
}

int64_t CMCIWrapper::FramesToMs(int64_t frames) const {
  return frames * 1000 / SampleRate();
}

int64_t CMCIWrapper::MsToFrames(int64_t ms) const {
  return ms * SampleRate() / 1000;
}

}  // namespace audio
