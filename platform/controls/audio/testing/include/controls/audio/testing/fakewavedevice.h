#pragma once
// A sound device whose clock the test drives: nothing plays or records
// until Advance moves time on, and then the frames move on the test's own
// thread, the end is told there too. It records what it was asked and
// fails as the test says.
#include <controls/audio/wavedevice.h>

#include <string>
#include <vector>

namespace keln::controls::testing {

class FakeWaveDevice : public WaveDevice {
 public:
  [[nodiscard]] DeviceStatus Play(const SoundFormat& format, SoundSource& source,
                                  EndHandler onEnd) override;
  [[nodiscard]] DeviceStatus Record(const SoundFormat& format, SoundSink& sink,
                                    EndHandler onEnd) override;
  [[nodiscard]] DeviceStatus Pause() override;
  [[nodiscard]] DeviceStatus Resume() override;
  void Stop() override;
  DeviceState State() const override { return state_; }
  int64_t FramesDone() const override { return done_; }

  // Moves the clock on by `frames`: a play reads that many frames from its
  // source (and ends Successful when the source runs dry); a recording
  // writes that many frames of `recordValue` to its sink. Paused or
  // stopped, nothing moves.
  void Advance(int64_t frames);
  // The next Play or Record answers `status` and starts nothing.
  void FailNextStart(DeviceStatus status) { failNext_ = status; }
  // Ends what plays or records now with a Failure.
  void FailNow();

  // Every call in order: "play 44100/2", "record 44100/2", "pause",
  // "resume", "stop".
  const std::vector<std::string>& Calls() const { return calls_; }
  // Every sample played since the device was made.
  const std::vector<int16_t>& Played() const { return played_; }
  int16_t recordValue = 1000;

 private:
  void End(DeviceEnd end);

  DeviceState state_ = DeviceState::Stopped;
  DeviceState pausedFrom_ = DeviceState::Stopped;
  DeviceStatus failNext_ = DeviceStatus::Ok;
  SoundFormat format_;
  SoundSource* source_ = nullptr;
  SoundSink* sink_ = nullptr;
  EndHandler onEnd_;
  int64_t done_ = 0;
  std::vector<std::string> calls_;
  std::vector<int16_t> played_;
};

}  // namespace keln::controls::testing
