// Volume and balance as levels of two sides, and the system's mixer as it
// is found.
#include <controls/audio/soundmixer.h>
#include <gtest/gtest.h>

namespace keln::controls {
namespace {

TEST(SoundMixer, VolumeAndBalanceGoToLevelsAndBack) {
  struct {
    const char* name;
    int32_t volume, balance;
    StereoLevels levels;
  } rows[] = {
      {"centred", 40000, 50, {40000, 40000}},   {"full left", 65535, 0, {65535, 0}},
      {"full right", 65535, 100, {0, 65535}},   {"half right", 60000, 75, {30000, 60000}},
      {"half left", 60000, 25, {60000, 30000}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(LevelsOf(row.volume, row.balance), row.levels);
    EXPECT_EQ(VolumeOf(row.levels), row.volume);
    EXPECT_EQ(BalanceOf(row.levels), row.balance);
  }
  EXPECT_EQ(BalanceOf({0, 0}), 50);  // silence has no side
  EXPECT_EQ(LevelsOf(70000, 150), (StereoLevels{0, 65535}));
}

TEST(SoundMixer, TheSystemMixerAnswersWithOrWithoutCards) {
  // A machine without sound cards (every build machine) gives no devices;
  // a machine with some gives each a name. Nothing is changed either way.
  for (MixerDirection d : {MixerDirection::Playback, MixerDirection::Recording}) {
    std::unique_ptr<SoundMixer> mixer = MakeSoundMixer(d);
    if (mixer->DeviceCount() == 0) {
      EXPECT_EQ(mixer->CurrentDevice(), -1);
      EXPECT_EQ(mixer->LineCount(), 0);
      EXPECT_FALSE(mixer->SelectDevice(0));
      EXPECT_EQ(mixer->Volume(), 0);
      mixer->SetVolume(100);  // harmless without a line
    } else {
      EXPECT_EQ(mixer->CurrentDevice(), 0);
      EXPECT_FALSE(mixer->DeviceName(0).empty());
    }
  }
}

}  // namespace
}  // namespace keln::controls
