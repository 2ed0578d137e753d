// The wave player's states, buttons and time display over the fake sound
// device, whose clock the tests move.
#include <audio/waveplayermodel.h>

#include <controls/audio/audioeditorengine.h>
#include <controls/audio/testing/audiofixtures.h>
#include <controls/audio/testing/fakelinemixer.h>
#include <controls/audio/testing/fakewavedevice.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

namespace audio {
namespace {

namespace fs = std::filesystem;
using keln::controls::DeviceStatus;
using keln::controls::testing::FakeWaveDevice;

// A player over a fake device; what the device tells from its thread waits
// in `posted` until the test runs it, as a window's event loop would.
class WavePlayerTest : public ::testing::Test {
 protected:
  // The tone is 2 seconds of 44100 Hz stereo, so 88200 frames in all. The player owns the fake
  // device, while the fixture keeps a raw pointer to steer its clock.
  void SetUp() override {
    dir_ = keln::test::freshFolder("player");
    tone_ = dir_ / "tone.wav";
    keln::controls::testing::WriteToneWave(tone_, {44100, 2, 16, 2.0});
    auto device = std::make_unique<FakeWaveDevice>();
    // device_ stays valid only while player_ owns the device.
    device_ = device.get();
    player_ = std::make_unique<WavePlayerModel>(
        std::move(device), [this](std::function<void()> f) { posted_.push_back(std::move(f)); });
    // Only real failures are recorded; a plain end arrives as None and is ignored.
    player_->SetEndHandler([this](PlayerFailure f) {
      if (f != PlayerFailure::None)
        failures_.push_back(f);
    });
  }

  // The queue is moved out before running, so a closure that posts again lands in a fresh queue
  // for a later call. clear() makes the moved-from vector certainly empty.
  void RunPosted() {
    auto now = std::move(posted_);
    posted_.clear();
    for (auto& f : now)
      f();
  }

  // The buttons expected whenever a player stands stopped: Play, Record and the time mode are
  // enabled, and Stop and Pause are not.
  void ExpectStoppedButtons() {
    const PlayerButtons& b = player_->Buttons();
    EXPECT_TRUE(b.play);
    EXPECT_TRUE(b.record);
    EXPECT_FALSE(b.stop);
    EXPECT_FALSE(b.pause);
    EXPECT_TRUE(b.timeMode);
  }

  fs::path dir_, tone_;
  FakeWaveDevice* device_ = nullptr;
  std::unique_ptr<WavePlayerModel> player_;
  // Closures posted by the device, waiting for RunPosted.
  std::vector<std::function<void()>> posted_;
  // Failures delivered to the end handler, in order.
  std::vector<PlayerFailure> failures_;
};

// The true argument starts playing at once, which is why the device already shows a play call at
// 44100 Hz in 2 channels.
TEST_F(WavePlayerTest, PlaysTheWholeFileAndGoesBackToTheStartAtItsEnd) {
  ASSERT_EQ(player_->OpenForPlay(tone_.string(), true), PlayerFailure::None);
  EXPECT_EQ(player_->State(), MCIState::Playing);
  EXPECT_EQ(device_->Calls(), std::vector<std::string>{"play 44100/2"});
  EXPECT_EQ(player_->LengthText(), "00:02");
  EXPECT_EQ(player_->TimeText(), "00:00");
  player_->ToggleTimeMode();
  EXPECT_EQ(player_->TimeText(), "00:02");  // remaining: the full length at the start
  player_->ToggleTimeMode();
  const PlayerButtons playing = player_->Buttons();
  EXPECT_FALSE(playing.play);
  EXPECT_FALSE(playing.record);
  EXPECT_FALSE(playing.recordShown);  // a player does not record
  EXPECT_TRUE(playing.stop);
  EXPECT_TRUE(playing.pause);

  // 66150 frames at 44100 Hz is 1.5 s, so PositionMs is 1500, and the display truncates this to
  // "00:01".
  device_->Advance(66150);  // 1.5 s
  player_->Tick();
  EXPECT_EQ(player_->PositionMs(), 1500);
  EXPECT_EQ(player_->TimeText(), "00:01");

  // 66150 + 44100 = 110250 frames, past the file's 88200, so the device reaches the end and posts
  // it.
  device_->Advance(44100);                         // runs past the end
  EXPECT_EQ(player_->State(), MCIState::Playing);  // told only on the player's thread
  RunPosted();
  EXPECT_EQ(player_->State(), MCIState::Stopped);
  // At the end the position goes back to 0.
  EXPECT_EQ(player_->PositionMs(), 0);
  EXPECT_EQ(player_->Picture(), PlayerPicture::Stopped);
  ExpectStoppedButtons();
  EXPECT_FALSE(player_->Buttons().saveShown);
  player_->Tick();
  EXPECT_EQ(player_->TimeText(), "00:00");

  // The device was handed exactly the file's samples, in order and complete.
  keln::controls::AudioEditorEngine file;
  ASSERT_EQ(file.Load(tone_.string()), keln::controls::AudioStatus::Ok);
  EXPECT_TRUE(std::equal(device_->Played().begin(), device_->Played().end(), file.Samples().begin(),
                         file.Samples().end()));
  EXPECT_TRUE(failures_.empty());
}

// With false the file only opens and stays stopped, and the device is not called until Play.
TEST_F(WavePlayerTest, PauseTwiceResumesWhereItPaused) {
  ASSERT_EQ(player_->OpenForPlay(tone_.string(), false), PlayerFailure::None);
  EXPECT_EQ(player_->State(), MCIState::Stopped);
  EXPECT_TRUE(device_->Calls().empty());
  ASSERT_EQ(player_->Play(), PlayerFailure::None);
  device_->Advance(1000);
  ASSERT_EQ(player_->Pause(), PlayerFailure::None);
  EXPECT_EQ(player_->State(), MCIState::Paused);
  EXPECT_EQ(player_->Picture(), PlayerPicture::Paused);
  EXPECT_TRUE(player_->Buttons().slider);
  EXPECT_FALSE(player_->Buttons().play);
  // The 5000 frames are not counted, so 1000 before the pause plus 1000 after it give FramesDone
  // 2000. The second Pause sends "resume", not a new play.
  device_->Advance(5000);  // nothing moves while paused
  ASSERT_EQ(player_->Pause(), PlayerFailure::None);
  EXPECT_EQ(player_->State(), MCIState::Playing);
  device_->Advance(1000);
  EXPECT_EQ(device_->FramesDone(), 2000);
  EXPECT_EQ(device_->Calls(), (std::vector<std::string>{"play 44100/2", "pause", "resume"}));
}

// One second in, moving the thumb to 1500 ms pauses the player and shows the thumb's time instead
// of the device's.
TEST_F(WavePlayerTest, TheSliderPausesAndPlaysFromWhereItIsLetGoEvenAfterTheEnd) {
  ASSERT_EQ(player_->OpenForPlay(tone_.string(), true), PlayerFailure::None);
  device_->Advance(44100);
  player_->SliderMoved(1500);
  EXPECT_EQ(player_->State(), MCIState::Paused);
  EXPECT_EQ(player_->TimeText(), "00:01");
  device_->Advance(100);
  player_->Tick();  // the held thumb, not the device, decides the display
  EXPECT_EQ(player_->PositionMs(), 1500);

  device_->Advance(1);
  ASSERT_EQ(player_->SliderReleased(1500), PlayerFailure::None);
  device_->Advance(100000);
  // 100000 more frames run past the end, and the posted end stops the player.
  RunPosted();
  EXPECT_EQ(player_->State(), MCIState::Stopped);

  // After the end: the slider still seeks and plays.
  player_->SliderMoved(1000);
  // Releasing at 1000 ms plays from that point even though the player had stopped at the end.
  ASSERT_EQ(player_->SliderReleased(1000), PlayerFailure::None);
  EXPECT_EQ(player_->State(), MCIState::Playing);
  const size_t before = device_->Played().size();
  device_->Advance(10);
  keln::controls::AudioEditorEngine file;
  ASSERT_EQ(file.Load(tone_.string()), keln::controls::AudioStatus::Ok);
  // 1000 ms is 44100 frames, which is 88200 interleaved samples in stereo, so the new play must
  // begin at that sample of the file.
  EXPECT_TRUE(std::equal(device_->Played().begin() + static_cast<ptrdiff_t>(before),
                         device_->Played().end(), file.Samples().begin() + 44100 * 2));
  player_->Tick();
  // 10 frames add about 0.23 ms, which the whole-millisecond position drops.
  EXPECT_EQ(player_->PositionMs(), 1000);
}

// 200000 frames pass the end and queue its notice before Play starts again. Running that stale
// notice afterwards must leave the new play running.
TEST_F(WavePlayerTest, TheEndOfAnEarlierPlayDoesNotStopTheNextOne) {
  ASSERT_EQ(player_->OpenForPlay(tone_.string(), true), PlayerFailure::None);
  device_->Advance(200000);  // the end is on its way
  ASSERT_EQ(player_->Play(), PlayerFailure::None);
  RunPosted();
  EXPECT_EQ(player_->State(), MCIState::Playing);
  // The device is owned by the player, so the pointer is cleared with it. The queued closures then
  // run after the player is gone.
  player_.reset();
  device_ = nullptr;
  RunPosted();  // a late end after the player went is harmless
}

// A missing file gives FormatNotSupported and leaves the player closed.
TEST_F(WavePlayerTest, FailuresAreToldApart) {
  EXPECT_EQ(player_->OpenForPlay((dir_ / "missing.wav").string(), true),
            PlayerFailure::FormatNotSupported);
  EXPECT_EQ(player_->State(), MCIState::Closed);

  struct {
    const char* name;
    DeviceStatus status;
    PlayerFailure play, record;
  } rows[] = {
      {"no card", DeviceStatus::NoDevice, PlayerFailure::NoOutputDevice,
       PlayerFailure::NoInputDevice},
      {"refused format", DeviceStatus::FormatNotSupported, PlayerFailure::DeviceRefused,
       PlayerFailure::DeviceRefused},
      {"other", DeviceStatus::Failed, PlayerFailure::PlaybackFailed, PlayerFailure::CannotRecord},
  };
  // A failed start leaves the file open and the player stopped, so recording can still be opened
  // afterwards. The same device status maps to different failures for playing and recording.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    device_->FailNextStart(row.status);
    EXPECT_EQ(player_->OpenForPlay(tone_.string(), true), row.play);
    EXPECT_EQ(player_->State(), MCIState::Stopped);
    ExpectStoppedButtons();
    ASSERT_EQ(player_->OpenForRecord(), PlayerFailure::None);
    device_->FailNextStart(row.status);
    EXPECT_EQ(player_->Record(), row.record);
    EXPECT_EQ(player_->State(), MCIState::Stopped);
  }

  ASSERT_EQ(player_->OpenForPlay(tone_.string(), true), PlayerFailure::None);
  // A failure during play reaches the end handler only through a posted closure, and afterwards
  // the player is closed.
  device_->FailNow();
  EXPECT_TRUE(failures_.empty());
  RunPosted();
  EXPECT_EQ(failures_, std::vector<PlayerFailure>{PlayerFailure::PlaybackFailed});
  EXPECT_EQ(player_->State(), MCIState::Closed);
}

TEST_F(WavePlayerTest, RecordsStopsAndSavesWhatItRecorded) {
  ASSERT_EQ(player_->OpenForRecord(), PlayerFailure::None);
  const PlayerButtons start = player_->Buttons();
  EXPECT_TRUE(start.recordShown);
  EXPECT_FALSE(start.play);
  EXPECT_FALSE(start.timeMode);
  EXPECT_FALSE(start.slider);
  EXPECT_FALSE(start.saveShown);
  EXPECT_EQ(player_->LengthText(), "00:00");

  // A recording of nothing leaves Save hidden.
  ASSERT_EQ(player_->Record(), PlayerFailure::None);
  // Stopping before any frame arrives records nothing, so Save stays hidden.
  player_->Stop();
  EXPECT_FALSE(player_->Buttons().saveShown);

  ASSERT_EQ(player_->Record(), PlayerFailure::None);
  EXPECT_EQ(player_->State(), MCIState::Recording);
  EXPECT_FALSE(player_->Buttons().slider);
  device_->Advance(44100);
  player_->Tick();
  EXPECT_EQ(player_->TimeText(), "00:01");
  player_->Pause();
  EXPECT_EQ(player_->State(), MCIState::Paused);
  // These frames are not taken, so the length is 44100 + 22050 = 66150 frames, which is 1500 ms,
  // shown truncated as "00:01".
  device_->Advance(44100);  // nothing is taken while paused
  player_->Pause();
  EXPECT_EQ(player_->State(), MCIState::Recording);
  device_->Advance(22050);
  player_->Stop();
  EXPECT_EQ(player_->LengthMs(), 1500);
  EXPECT_EQ(player_->LengthText(), "00:01");
  EXPECT_TRUE(player_->Buttons().saveShown);
  EXPECT_TRUE(player_->Buttons().slider);
  EXPECT_TRUE(player_->Buttons().play);

  auto saved = dir_ / "take.wav";
  ASSERT_EQ(player_->SaveRecording(saved.string(), keln::Existing::Keep), PlayerFailure::None);
  keln::controls::testing::ProbeResult probe = keln::controls::testing::Probe(saved);
  ASSERT_TRUE(probe.ok);
  EXPECT_EQ(probe.sampleRate, 44100);
  EXPECT_EQ(probe.channels, 2);
  EXPECT_NEAR(probe.durationSeconds, 1.5, 0.001);
  // Saving into a folder that does not exist reports SaveFailed.
  EXPECT_EQ(player_->SaveRecording((dir_ / "no" / "x.wav").string(), keln::Existing::Keep),
            PlayerFailure::SaveFailed);

  // Play in a recorder plays the recording.
  ASSERT_EQ(player_->Play(), PlayerFailure::None);
  device_->Advance(10);
  // The samples played are the ones the fake supplied while recording, its recordValue.
  EXPECT_EQ(device_->Played().back(), device_->recordValue);
}

TEST_F(WavePlayerTest, PlayAndRecordKeepTheInformationOfTheirLine) {
  using keln::controls::MixerLineKind;
  using keln::controls::testing::FakeLineMixer;
  // This player has its own device and fake mixer, but it posts into the fixture's queue. `system`
  // keeps a pointer to set the mixer's lines after ownership moves.
  auto device = std::make_unique<FakeWaveDevice>();
  FakeWaveDevice* fakeDevice = device.get();
  auto mixers = std::make_unique<FakeLineMixer>();
  FakeLineMixer* system = mixers.get();
  const MixerLineInfo wave{"PCM", "PCM Playback Volume", 1, 2, 0, 255};
  const MixerLineInfo analog{"Line", "Line Capture Volume", 4, 2, 0, 31};
  system->lines[MixerLineKind::WaveOutput] = wave;
  WavePlayerModel player(
      std::move(device), [this](std::function<void()> f) { posted_.push_back(std::move(f)); },
      std::move(mixers));

  // Starting at once is no press of Play: the mixer is opened, no line read.
  ASSERT_EQ(player.OpenForPlay(tone_.string(), true), PlayerFailure::None);
  // Opening with an immediate start opens the mixer (a count, then an open) but reads no line, so
  // LineInfo stays empty.
  ASSERT_NE(player.Mixer(), nullptr);
  EXPECT_TRUE(player.Mixer()->IsOpen());
  EXPECT_EQ(system->Calls(), (std::vector<std::string>{"count", "open"}));
  EXPECT_EQ(player.LineInfo(), MixerLineInfo{});

  player.Stop();
  // A real press of Play reads the wave output line.
  ASSERT_EQ(player.Play(), PlayerFailure::None);
  EXPECT_EQ(player.LineInfo(), wave);

  // A recorder without an analog line keeps what it had; with one, takes it.
  CMCIMixer* mixer = player.Mixer();
  ASSERT_EQ(player.OpenForRecord(), PlayerFailure::None);
  // Opening for recording reuses the same mixer object.
  EXPECT_EQ(player.Mixer(), mixer);  // one mixer for the player's life
  ASSERT_EQ(player.Record(), PlayerFailure::None);
  // With no analog line set, recording keeps the wave line it had.
  EXPECT_EQ(player.LineInfo(), wave);
  player.Stop();
  system->lines[MixerLineKind::Analog] = analog;
  fakeDevice->FailNextStart(DeviceStatus::NoDevice);
  // The line is read before the device start fails, so LineInfo still takes the analog line, and
  // the last mixer call is a line read.
  EXPECT_EQ(player.Record(), PlayerFailure::NoInputDevice);  // read even when recording fails
  EXPECT_EQ(player.LineInfo(), analog);
  EXPECT_EQ(system->Calls().back(), "line 1");

  // Without any mixer the player plays as before and has no line.
  ASSERT_EQ(player_->OpenForPlay(tone_.string(), false), PlayerFailure::None);
  ASSERT_EQ(player_->Play(), PlayerFailure::None);
  EXPECT_FALSE(player_->Mixer()->IsOpen());
  EXPECT_EQ(player_->LineInfo(), MixerLineInfo{});
}

}  // namespace
}  // namespace audio
