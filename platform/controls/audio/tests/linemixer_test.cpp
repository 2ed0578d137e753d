// The wave player's mixer over ALSA as the system has it: a card that is
// not there, and the default device's mixer with or without cards.
#include <controls/audio/linemixer.h>
#include <gtest/gtest.h>

namespace keln::controls {
namespace {

// What a mixer that is not open answers to every question.
void ExpectNothingOpen(LineMixer& mixer) {
  EXPECT_FALSE(mixer.IsOpen());
  EXPECT_EQ(mixer.Name(), "");
  MixerLineInfo line{"kept", "kept control", 7, 2, 0, 100};
  const MixerLineInfo before = line;
  for (MixerLineKind kind : {MixerLineKind::Analog, MixerLineKind::Auxiliary,
                             MixerLineKind::Microphone, MixerLineKind::WaveOutput})
    EXPECT_FALSE(mixer.FindLine(kind, line));
  EXPECT_EQ(line, before);
  StereoLevels levels{5, 6};
  EXPECT_FALSE(mixer.ReadLevel(1, 2, levels));
  EXPECT_EQ(levels, (StereoLevels{5, 6}));
  EXPECT_TRUE(mixer.Close());  // nothing open closes fine
}

TEST(AlsaLineMixer, AMixerOfACardThatIsNotThereDoesNotOpen) {
  std::unique_ptr<LineMixer> mixer = MakeLineMixer("hw:31");
  EXPECT_FALSE(mixer->Open());
  ExpectNothingOpen(*mixer);
}

TEST(AlsaLineMixer, TheDefaultMixerOpensOnlyWithACard) {
  std::unique_ptr<LineMixer> mixer = MakeLineMixer();
  if (mixer->MixerCount() == 0) {
    // Every build machine: the default device has no mixer without a card.
    EXPECT_FALSE(mixer->Open());
    ExpectNothingOpen(*mixer);
    return;
  }
  if (!mixer->Open())
    GTEST_SKIP() << "the default device has no mixer here";
  EXPECT_FALSE(mixer->Name().empty());
  MixerLineInfo line;
  if (mixer->FindLine(MixerLineKind::WaveOutput, line)) {
    EXPECT_GE(line.channels, 1);
    EXPECT_LE(line.minimum, line.maximum);
    StereoLevels levels;
    EXPECT_TRUE(mixer->ReadLevel(line.controlId, line.channels, levels));
  }
  EXPECT_TRUE(mixer->Close());
  ExpectNothingOpen(*mixer);
}

}  // namespace
}  // namespace keln::controls
