// The wave player's mixer over the fake system mixers: no mixer at all, a
// mixer that will not open, lines found and missing, and the level of the
// kept line; and over the real ones of a machine without sound cards.
#include <audio/mcimixer.h>

#include <controls/audio/testing/fakelinemixer.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace audio {
namespace {

using keln::controls::MixerLineKind;
using keln::controls::StereoLevels;
using keln::controls::testing::FakeLineMixer;

const MixerLineInfo kUntouched{"before", "before control", 99, 2, -1, 1};

// A mixer without a mixer to open answers as the system without sound.
void ExpectNoMixerAnswers(CMCIMixer& mixer) {
  EXPECT_TRUE(mixer.Open());
  EXPECT_FALSE(mixer.IsOpen());
  MixerLineInfo info = kUntouched;
  EXPECT_FALSE(mixer.GetLineInfo(MixerLineKind::WaveOutput, info));
  EXPECT_FALSE(mixer.GetLineInfo(MixerLineKind::Analog, info));
  EXPECT_EQ(info, kUntouched);
  StereoLevels levels{1, 2};
  EXPECT_FALSE(mixer.GetLevel(levels));
  EXPECT_EQ(levels, (StereoLevels{1, 2}));
  EXPECT_TRUE(mixer.Close());
}

TEST(MCIMixer, WithoutAnyMixerOpenSucceedsAndFindsNoLine) {
  {
    SCOPED_TRACE("no system mixers given");
    CMCIMixer mixer(nullptr);
    ExpectNoMixerAnswers(mixer);
    EXPECT_EQ(mixer.DeviceCount(), 0);
  }
  {
    SCOPED_TRACE("a system that counts no mixer");
    auto fake = std::make_unique<FakeLineMixer>();
    fake->mixers = 0;
    fake->lines[MixerLineKind::WaveOutput] = {"PCM", "PCM Playback Volume", 1, 2, 0, 255};
    FakeLineMixer* system = fake.get();
    CMCIMixer mixer(std::move(fake));
    ExpectNoMixerAnswers(mixer);
    EXPECT_EQ(std::count(system->Calls().begin(), system->Calls().end(), "open"), 0);
  }
}

TEST(MCIMixer, AMixerThatWillNotOpenFailsAndFindsNoLine) {
  auto fake = std::make_unique<FakeLineMixer>();
  fake->openFails = true;
  fake->lines[MixerLineKind::WaveOutput] = {"PCM", "PCM Playback Volume", 1, 2, 0, 255};
  CMCIMixer mixer(std::move(fake));
  EXPECT_FALSE(mixer.Open());
  EXPECT_EQ(mixer.DeviceCount(), 1);
  EXPECT_EQ(mixer.Name(), "");
  MixerLineInfo info = kUntouched;
  EXPECT_FALSE(mixer.GetLineInfo(MixerLineKind::WaveOutput, info));
  EXPECT_EQ(info, kUntouched);
  EXPECT_TRUE(mixer.Close());  // nothing was open
}

TEST(MCIMixer, KeepsTheLineItFoundAndReadsItsLevel) {
  auto fake = std::make_unique<FakeLineMixer>();
  const MixerLineInfo wave{"PCM", "PCM Playback Volume", 1, 2, 0, 255};
  const MixerLineInfo mic{"Mic", "Mic Capture Volume", 6, 1, 0, 31};
  fake->lines = {{MixerLineKind::WaveOutput, wave}, {MixerLineKind::Microphone, mic}};
  fake->levels = {{1, {200, 180}}, {6, {20, 20}}};
  FakeLineMixer* system = fake.get();
  CMCIMixer mixer(std::move(fake));
  ASSERT_TRUE(mixer.Open());
  EXPECT_EQ(mixer.Name(), "Fake Mixer");

  MixerLineInfo info;
  ASSERT_TRUE(mixer.GetLineInfo(MixerLineKind::WaveOutput, info));
  EXPECT_EQ(info, wave);
  StereoLevels levels;
  ASSERT_TRUE(mixer.GetLevel(levels));
  EXPECT_EQ(levels, (StereoLevels{200, 180}));

  ASSERT_TRUE(mixer.GetLineInfo(MixerLineKind::Microphone, info));
  EXPECT_EQ(info, mic);
  ASSERT_TRUE(mixer.GetLevel(levels));
  EXPECT_EQ(levels, (StereoLevels{20, 0}));  // one channel, one value

  // A line the mixer lacks: the caller's information stays, the kept line
  // is forgotten, so there is no level to read.
  EXPECT_FALSE(mixer.GetLineInfo(MixerLineKind::Auxiliary, info));
  EXPECT_EQ(info, mic);
  EXPECT_FALSE(mixer.GetLevel(levels));
  EXPECT_EQ(system->Calls(), (std::vector<std::string>{"count", "open", "line 4", "level 1/2",
                                                       "line 3", "level 6/1", "line 2"}));

  system->closeFails = true;
  EXPECT_FALSE(mixer.Close());
  EXPECT_FALSE(mixer.IsOpen());
  EXPECT_FALSE(mixer.GetLineInfo(MixerLineKind::WaveOutput, info));
}

TEST(MCIMixer, OverTheSystemsMixersWithoutASoundCardItAnswersAsWithoutAMixer) {
  auto system = keln::controls::MakeLineMixer();
  if (system->MixerCount() != 0)
    GTEST_SKIP() << "this machine has a sound card";
  CMCIMixer mixer(std::move(system));
  ExpectNoMixerAnswers(mixer);
}

}  // namespace
}  // namespace audio
