// The settings checks answer what the encoders themselves accept.
#include <controls/audio/encoderchecks.h>
#include <gtest/gtest.h>

namespace keln::controls {
namespace {

TEST(EncoderChecks, Mp3AcceptsOnlyWhatItKeepsUnchanged) {
  struct Case {
    int32_t rate, kbps, channels;
    bool supported;
  } cases[] =
      {
          {44100, 128, 2, true},  {48000, 320, 2, true},  {32000, 32, 1, true},
          {22050, 160, 2, true},  {11025, 64, 1, true},   {8000, 8, 1, true},
          {22050, 320, 2, false},  // above the lower-rate tables: would become 160
          {44100, 8, 2, false},    // below the full-rate table
          {44100, 130, 2, false},  // no such bit rate
          {7000, 64, 2, false},    // no such sample rate
          {44100, 128, 3, false}, {44100, 128, 0, false},
      };
  for (const Case& c : cases)
    EXPECT_EQ(Mp3CombinationSupported(c.rate, c.kbps, c.channels), c.supported)
        << c.rate << " Hz " << c.kbps << " kbit/s " << c.channels << " channels";
}

TEST(EncoderChecks, OggAcceptsWhatTheVorbisModesCover) {
  struct Case {
    int32_t rate, kbps, channels;
    bool supported;
  } cases[] = {
      {44100, 128, 2, true}, {48000, 320, 2, true}, {22050, 64, 1, true},
      {8000, 320, 2, false}, {44100, 2, 2, false},  {44100, 128, 3, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OggCombinationSupported(c.rate, c.kbps, c.channels), c.supported)
        << c.rate << " Hz " << c.kbps << " kbit/s " << c.channels << " channels";
}

}  // namespace
}  // namespace keln::controls
