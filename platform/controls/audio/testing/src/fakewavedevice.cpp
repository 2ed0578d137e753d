/*
 * A wave device for tests whose clock moves only through Advance, which moves frames on the
 * calling thread. Play and Record store the source or sink and end handler, Pause and Resume
 * switch state, and End is the single place that stops and notifies.
 */
#include <controls/audio/testing/fakewavedevice.h>

#include <utility>

namespace keln::controls::testing {

namespace {

std::string Describe(const char* what, const SoundFormat& format) {
  return std::string(what) + " " + std::to_string(format.sampleRate) + "/" +
         std::to_string(format.channels);
}

}  // namespace

DeviceStatus FakeWaveDevice::Play(const SoundFormat& format, SoundSource& source,
                                  EndHandler onEnd) {
  calls_.push_back(Describe("play", format));
  // The Busy check comes before the armed failure, so a refused start does not use that failure
  // up. The exchange returns the failure once and disarms it.
  if (state_ != DeviceState::Stopped)
    return DeviceStatus::Busy;
  if (failNext_ != DeviceStatus::Ok)
    return std::exchange(failNext_, DeviceStatus::Ok);
  format_ = format;
  source_ = &source;
  sink_ = nullptr;
  onEnd_ = std::move(onEnd);
  done_ = 0;
  state_ = DeviceState::Playing;
  return DeviceStatus::Ok;
}

DeviceStatus FakeWaveDevice::Record(const SoundFormat& format, SoundSink& sink, EndHandler onEnd) {
  calls_.push_back(Describe("record", format));
  if (state_ != DeviceState::Stopped)
    return DeviceStatus::Busy;
  if (failNext_ != DeviceStatus::Ok)
    return std::exchange(failNext_, DeviceStatus::Ok);
  format_ = format;
  source_ = nullptr;
  sink_ = &sink;
  onEnd_ = std::move(onEnd);
  done_ = 0;
  state_ = DeviceState::Recording;
  return DeviceStatus::Ok;
}

DeviceStatus FakeWaveDevice::Pause() {
  calls_.push_back("pause");
  if (state_ != DeviceState::Playing && state_ != DeviceState::Recording)
    return DeviceStatus::NotActive;
  pausedFrom_ = state_;
  state_ = DeviceState::Paused;
  return DeviceStatus::Ok;
}

DeviceStatus FakeWaveDevice::Resume() {
  calls_.push_back("resume");
  if (state_ != DeviceState::Paused)
    return DeviceStatus::NotActive;
  state_ = pausedFrom_;
  return DeviceStatus::Ok;
}

// Stop drops the end handler without calling it.
void FakeWaveDevice::Stop() {
  calls_.push_back("stop");
  state_ = DeviceState::Stopped;
  source_ = nullptr;
  sink_ = nullptr;
  onEnd_ = nullptr;
}

// A short read ends the play. A source of exactly 100 frames survives Advance(100) and ends on the
// next Advance, which reads 0 frames. A recording never ends by itself.
void FakeWaveDevice::Advance(int64_t frames) {
  const auto channels = static_cast<size_t>(format_.channels);
  if (state_ == DeviceState::Playing) {
    std::vector<int16_t> buffer(static_cast<size_t>(frames) * channels);
    size_t n = source_->Read(buffer.data(), static_cast<size_t>(frames));
    played_.insert(played_.end(), buffer.begin(),
                   buffer.begin() + static_cast<ptrdiff_t>(n * channels));
    done_ += static_cast<int64_t>(n);
    if (static_cast<int64_t>(n) < frames)
      End(DeviceEnd::Successful);
  } else if (state_ == DeviceState::Recording) {
    std::vector<int16_t> buffer(static_cast<size_t>(frames) * channels, recordValue);
    sink_->Write(buffer.data(), static_cast<size_t>(frames));
    done_ += frames;
  }
}

void FakeWaveDevice::FailNow() {
  if (state_ != DeviceState::Stopped)
    End(DeviceEnd::Failure);
}

// State is reset and the handler moved out before the call, so a handler that starts a new Play or
// Record finds the device stopped and keeps its own handler.
void FakeWaveDevice::End(DeviceEnd end) {
  state_ = DeviceState::Stopped;
  source_ = nullptr;
  sink_ = nullptr;
  EndHandler onEnd = std::move(onEnd_);
  onEnd_ = nullptr;
  if (onEnd)
    onEnd(end);
}

}  // namespace keln::controls::testing
