// The frame header table, with the reserved and free-format values.
#include <audio/mpegaudioheader.h>
#include <gtest/gtest.h>

namespace audio {
namespace {

// Each case feeds four header bytes to SetHeader and checks every field, including headers IsValid
// rejects, so the values the getters still return for a rejected header are fixed by the test too.
TEST(CMpegAudioHeader, DecodesTheHeaderFields) {
  struct Case {
    const char* name;
    uint8_t bytes[4];
    // Compared with IsValid as an int, so 1 and 0 stand for valid and invalid.
    int valid;
    double version;
    int layer, bitrate, sampleRate;
    const char* mode;
  } cases[] = {
      {"MPEG 1 layer III 128k", {0xFF, 0xFB, 0x90, 0x64}, 1, 1, 3, 128, 44100, "Joint Stereo"},
      {"MPEG 1 layer II 384k 48k", {0xFF, 0xFD, 0xE4, 0x04}, 1, 1, 2, 384, 48000, "Stereo"},
      {"MPEG 1 layer I 448k 32k", {0xFF, 0xFF, 0xE8, 0x84}, 1, 1, 1, 448, 32000, "Dual Channel"},
      {"MPEG 2 layer III index 1", {0xFF, 0xF3, 0x10, 0xC4}, 1, 2, 3, 8, 22050, "Single Channel"},
      {"MPEG 2 layer I index 14", {0xFF, 0xF7, 0xE4, 0x00}, 1, 2, 1, 256, 24000, "Stereo"},
      {"MPEG 2.5 11025", {0xFF, 0xE3, 0x10, 0x00}, 1, 2.5, 3, 8, 11025, "Stereo"},
      {"MPEG 2.5 12000", {0xFF, 0xE3, 0x94, 0x00}, 1, 2.5, 3, 80, 12000, "Stereo"},
      {"MPEG 2.5 8000", {0xFF, 0xE3, 0x18, 0x00}, 1, 2.5, 3, 8, 8000, "Stereo"},
      {"sync bit missing", {0xFF, 0xDB, 0x90, 0x64}, 0, 1, 3, 128, 44100, "Joint Stereo"},
      {"no sync at all", {0x00, 0x00, 0x00, 0x00}, 0, 2.5, 0, 0, 11025, "Stereo"},
      {"reserved version", {0xFF, 0xEB, 0x90, 0x64}, 0, 0, 3, 0, 0, "Joint Stereo"},
      {"reserved layer", {0xFF, 0xF9, 0x90, 0x64}, 0, 1, 0, 0, 44100, "Joint Stereo"},
      {"free format", {0xFF, 0xFB, 0x00, 0x64}, 0, 1, 3, 0, 44100, "Joint Stereo"},
      {"bit-rate index 15", {0xFF, 0xFB, 0xF0, 0x64}, 0, 1, 3, 0, 44100, "Joint Stereo"},
      {"sample-rate index 3", {0xFF, 0xFB, 0x9C, 0x64}, 0, 1, 3, 128, 0, "Joint Stereo"},
      {"emphasis 2", {0xFF, 0xFB, 0x90, 0x66}, 0, 1, 3, 128, 44100, "Joint Stereo"},
  };
  // SCOPED_TRACE labels any failure with the case name, since one loop runs all cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMpegAudioHeader h;
    h.SetHeader(c.bytes);
    EXPECT_EQ(h.IsValid(), c.valid);
    EXPECT_EQ(h.GetVersion(), c.version);
    EXPECT_EQ(h.GetLayer(), c.layer);
    EXPECT_EQ(h.GetBitrate(), c.bitrate);
    EXPECT_EQ(h.GetSampleRate(), c.sampleRate);
    EXPECT_EQ(h.GetChannelModeName(), c.mode);
  }
}

// After one accepted frame, each shorter or null input must return false and leave the stored
// header unchanged.
TEST(CMpegAudioHeader, ATruncatedHeaderIsNotTaken) {
  const uint8_t frame[] = {0xFF, 0xFB, 0x90, 0x64};
  CMpegAudioHeader h;
  ASSERT_TRUE(h.SetHeaderFrom(frame, sizeof frame));
  // Sizes 0, 1 and 3 are all below the four bytes a header needs.
  for (size_t size : {0u, 1u, 3u}) {
    const uint8_t other[] = {0x00, 0x00, 0x00};
    EXPECT_FALSE(h.SetHeaderFrom(other, size));
    // Word packs the kept bytes with the first one highest, so the accepted frame reads back as
    // 0xFFFB9064.
    EXPECT_EQ(h.Word(), 0xFFFB9064u);
  }
  // A null pointer is refused even with a full size of four.
  EXPECT_FALSE(h.SetHeaderFrom(nullptr, 4));
}

}  // namespace
}  // namespace audio
