// The sound device over ALSA, against the sound system's own null device
// (there to hear nothing) and a card that is not there.
#include <controls/audio/wavedevice.h>
#include <gtest/gtest.h>

#include <future>

namespace keln::controls {
namespace {

// "hw:31,0" names a card the test expects to be absent. Both directions must report NoDevice and
// leave the device stopped.
TEST(AlsaWaveDevice, AMissingCardIsNoDeviceNotAFormatProblem) {
  std::unique_ptr<WaveDevice> device = MakeSoundDevice("hw:31,0");
  std::vector<int16_t> samples(200);
  MemorySoundSource source(samples.data(), 100, 2);
  EXPECT_EQ(device->Play({44100, 2}, source, nullptr), DeviceStatus::NoDevice);
  MemorySoundSink sink;
  EXPECT_EQ(device->Record({44100, 2}, sink, nullptr), DeviceStatus::NoDevice);
  EXPECT_EQ(device->State(), DeviceState::Stopped);
  EXPECT_EQ(device->Pause(), DeviceStatus::NotActive);
}

TEST(AlsaWaveDevice, PlaysToTheEndOnTheNullDevice) {
  std::unique_ptr<WaveDevice> device = MakeSoundDevice("null");
  // A channel count of 0 must be refused as FormatNotSupported before anything starts.
  EXPECT_EQ(device->Play({44100, 0}, *std::make_unique<MemorySoundSource>(nullptr, 0, 2), nullptr),
            DeviceStatus::FormatNotSupported);

  const size_t frames = 4410;  // 0.1 s
  std::vector<int16_t> samples(frames * 2, 100);
  MemorySoundSource source(samples.data(), frames, 2);
  std::promise<DeviceEnd> ended;
  ASSERT_EQ(device->Play({44100, 2}, source, [&](DeviceEnd e) { ended.set_value(e); }),
            DeviceStatus::Ok);
  // Blocks until the end handler fulfils the promise.
  EXPECT_EQ(ended.get_future().get(), DeviceEnd::Successful);
  EXPECT_EQ(device->FramesDone(), static_cast<int64_t>(frames));
  EXPECT_EQ(device->State(), DeviceState::Stopped);
}

// Tells once the sink has taken at least `wanted` frames.
struct CountingSink : MemorySoundSink {
  size_t wanted = 0;
  std::promise<void> enough;
  bool told = false;
  void Write(const int16_t* frames, size_t count) override {
    MemorySoundSink::Write(frames, count);
    // The check is wanted * 2 because the sink receives stereo samples. The flag stops a second
    // set_value, which would throw.
    if (!told && Samples().size() >= wanted * 2) {
      told = true;
      enough.set_value();
    }
  }
};

TEST(AlsaWaveDevice, RecordsFromTheNullDeviceUntilStopped) {
  std::unique_ptr<WaveDevice> device = MakeSoundDevice("null");
  CountingSink sink;
  sink.wanted = 2048;
  bool endTold = false;
  ASSERT_EQ(device->Record({44100, 2}, sink, [&](DeviceEnd) { endTold = true; }), DeviceStatus::Ok);
  std::vector<int16_t> samples(20);
  MemorySoundSource source(samples.data(), 10, 2);
  // A second start during a recording is refused as Busy.
  EXPECT_EQ(device->Play({44100, 2}, source, nullptr), DeviceStatus::Busy);
  sink.enough.get_future().wait();
  device->Stop();
  EXPECT_EQ(device->State(), DeviceState::Stopped);
  EXPECT_GE(device->FramesDone(), 2048);
  // Every counted frame must have reached the sink once Stop returns.
  EXPECT_EQ(static_cast<int64_t>(sink.Samples().size()), device->FramesDone() * 2);
  EXPECT_FALSE(endTold);  // a stop is the caller's own doing
}

}  // namespace
}  // namespace keln::controls
