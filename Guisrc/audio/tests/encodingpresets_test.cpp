// The encoder presets turned into settings and descriptions, the write-back
// of OK, and the combination checks of the encoding settings dialog.
#include <audio/encodingpresets.h>
#include <gtest/gtest.h>

#include <cstring>

#include <audio/tests/audiotestsupport.h>

namespace audio {
namespace {

// MakeEncodingSettings copies into the settings only the fields the chosen format uses. Seeding
// every field with 7 shows which fields it leaves alone. 99 shows that the format code is
// overwritten.
TEST(EncodingPresets, SettingsCarryOnlyTheirFormatsValues) {
  app::AudioEncoderPresets_t p = test::DefaultPresets();
  std::strcpy(p.AudioEncOutputDir, "/music/out");
  // The comma operator makes these three assignments in order. PCM then gets 22050 Hz, 8 bits and
  // mono, all different from the defaults.
  p.AudioEncPCMFreq = 22050, p.AudioEncPCMBps = 8, p.AudioEncPCMChan = 1;
  AudioEncodingSettings_t s{99, 7, 7, 7, 7, 7};
  MakeEncodingSettings(s, p, AUDIO_FORMAT_PCM);
  EXPECT_EQ(s.formatCode, AUDIO_FORMAT_PCM);
  EXPECT_EQ(s.sampleRate, 22050);
  EXPECT_EQ(s.bitsPerSample, 8);
  EXPECT_EQ(s.channels, 1);
  EXPECT_EQ(s.bitRate, 7);  // not PCM's: left as it was
  EXPECT_EQ(s.wmaProfile, 7);

  // Fields are format code, WMA profile, sample rate, bit rate, bits per sample and channels, in
  // that order. With format 42, the sample rate keeps its seed of 3.
  AudioEncodingSettings_t u{1, 2, 3, 4, 5, 6};
  MakeEncodingSettings(u, p, 42);  // an unknown code sets the code alone
  EXPECT_EQ(u.formatCode, 42);
  EXPECT_EQ(u.sampleRate, 3);

  // With the default presets the current settings are WMA, and their profile is 22.
  EXPECT_EQ(GetCurrentEncodingSettings(test::DefaultPresets()).wmaProfile, 22);
  EXPECT_EQ(GetEncoderOutputFolder(p), "/music/out");
}

// Each row pairs settings with their exact text. The PCM text keeps its double space after the
// comma. A single channel still reads "1 channels". WMA profile 0 is reported as unknown.
TEST(EncodingPresets, Descriptions) {
  struct Row {
    const char* name;
    AudioEncodingSettings_t s;
    const char* text;
  } rows[] = {
      {"mp3", {AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2}, "MP3, 128 Kbps, 44100Hz, 2 channels"},
      {"mp2", {AUDIO_FORMAT_MP2, 0, 32000, 192, 0, 3}, "MP2, 192 Kbps, 32000Hz, 3 channels"},
      {"ogg", {AUDIO_FORMAT_OGG, 0, 22050, 64, 0, 1}, "OGG, 64 Kbps, 22050Hz, 1 channels"},
      {"pcm",
       {AUDIO_FORMAT_PCM, 0, 44100, 0, 16, 2},
       "PCM,  44100Hz, 16bits per sample, 2 channels"},
      {"wma out of range", {AUDIO_FORMAT_WMA, 0, 0, 0, 0, 0}, "WMA, profile: 0, unknown profile"},
      {"unknown", {3, 0, 0, 0, 0, 0}, "Unknown format"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(DescribeEncodingSettings(r.s), r.text) << r.name;
  // rfind with start position 0 is a starts-with test, so the profile description after the prefix
  // is not pinned down.
  EXPECT_EQ(DescribeCurrentEncoding(test::DefaultPresets()).rfind("WMA, profile: 22, ", 0), 0u);
}

// The presets are edited on a copy, as the dialog does, and OK copies back only the selected
// format's fields and the selection itself.
TEST(EncodingPresets, OkWritesTheSelectedFormatsValuesOnly) {
  app::AudioEncoderPresets_t record = test::DefaultPresets();
  std::strcpy(record.AudioEncOutputDir, "/music/out");
  app::AudioEncoderPresets_t chosen = record;
  chosen.AudioEncFormatSel = AUDIO_FORMAT_MP3;
  StorePresetValue(chosen, AUDIO_FORMAT_MP3, PresetField::BitRate, 192);
  StorePresetValue(chosen, AUDIO_FORMAT_MP3, PresetField::SampleRate, 48000);
  // For PCM the bit rate slot holds bits per sample, so this writes AudioEncPCMBps, as the next
  // check confirms. The WMA channel store above it must change nothing.
  StorePresetValue(chosen, AUDIO_FORMAT_PCM, PresetField::BitRate, 8);   // PCM: bits per sample
  StorePresetValue(chosen, AUDIO_FORMAT_WMA, PresetField::Channels, 1);  // WMA has no channels
  EXPECT_EQ(chosen.AudioEncPCMBps, 8);
  // The copy's folder is changed so that the write-back can be seen to skip it.
  std::strcpy(chosen.AudioEncOutputDir, "/elsewhere");

  StoreSelectedFormat(chosen, record);
  EXPECT_EQ(record.AudioEncFormatSel, AUDIO_FORMAT_MP3);
  EXPECT_EQ(record.AudioEncMP3Bitr, 192);
  EXPECT_EQ(record.AudioEncMP3Freq, 48000);
  // PCM was not the selected format, so the record keeps its default of 16 bits even though the
  // copy has 8.
  EXPECT_EQ(record.AudioEncPCMBps, 16);                  // another format's value stays
  EXPECT_STREQ(record.AudioEncOutputDir, "/music/out");  // the folder is not written back
}

TEST(EncodingPresets, CombinationChecks) {
  // The encoder libraries are asked too; here they take everything, so the
  // dialog's own rules decide.
  const CodecChecks yes{[](int32_t, int32_t, int32_t) { return true; },
                        [](int32_t, int32_t, int32_t) { return true; }};
  // The WMA profile (22) and bits per sample (16) are fixed for every row. Only format, rate,
  // kilobits and channels vary. Channel value 3 is the joint stereo case.
  struct Row {
    const char* name;
    int32_t format, rate, kbps, channels;
    bool supported;
  } rows[] = {
      {"mp3 44100 at 64 is too low", AUDIO_FORMAT_MP3, 44100, 64, 2, false},
      {"mp3 44100 at 96", AUDIO_FORMAT_MP3, 44100, 96, 2, true},
      {"mp3 32000 at any rate", AUDIO_FORMAT_MP3, 32000, 32, 2, true},
      {"mp3 22050 at 192 is too high", AUDIO_FORMAT_MP3, 22050, 192, 2, false},
      {"mp3 22050 at 160", AUDIO_FORMAT_MP3, 22050, 160, 2, true},
      {"mp3 11025 at 48 is too low", AUDIO_FORMAT_MP3, 11025, 48, 1, false},
      {"mp3 11025 at 64", AUDIO_FORMAT_MP3, 11025, 64, 1, true},
      {"mp2 24000 at 192", AUDIO_FORMAT_MP2, 24000, 192, 2, false},
      {"mp2 22050 at 160", AUDIO_FORMAT_MP2, 22050, 160, 2, true},
      {"mp2 stored 48000 at 64", AUDIO_FORMAT_MP2, 48000, 64, 2, true},
      {"mp2 44100 at 32", AUDIO_FORMAT_MP2, 44100, 32, 2, false},
      {"mp2 stereo at 48 is not layer II", AUDIO_FORMAT_MP2, 44100, 48, 2, false},
      {"mp2 joint stereo at 80 is not layer II", AUDIO_FORMAT_MP2, 44100, 80, 3, false},
      {"mp2 mono at 48", AUDIO_FORMAT_MP2, 44100, 48, 1, true},
      {"mp2 mono above 192 is not layer II", AUDIO_FORMAT_MP2, 44100, 256, 1, false},
      {"pcm", AUDIO_FORMAT_PCM, 8000, 0, 1, true},
      {"wma", AUDIO_FORMAT_WMA, 0, 0, 0, true},
  };
  for (const Row& r : rows) {
    const AudioEncodingSettings_t s{r.format, 22, r.rate, r.kbps, 16, r.channels};
    EXPECT_EQ(IsCombinationSupported(s, yes), r.supported) << r.name;
  }
  // A library that refuses, or is missing, refuses MP3 and OGG.
  const CodecChecks none{};
  EXPECT_FALSE(IsCombinationSupported({AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2}, none));
  EXPECT_FALSE(IsCombinationSupported({AUDIO_FORMAT_OGG, 0, 44100, 128, 0, 2}, none));
}

// LibraryCodecChecks asks the linked encoders themselves. 11025 Hz at 320 Kbps for MP3, and 8000
// Hz at 320 for OGG, are combinations they turn down.
TEST(EncodingPresets, TheLibrariesAnswer) {
  const CodecChecks real = LibraryCodecChecks();
  EXPECT_TRUE(IsCombinationSupported({AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2}, real));
  EXPECT_FALSE(IsCombinationSupported({AUDIO_FORMAT_MP3, 0, 11025, 320, 0, 2}, real));
  EXPECT_TRUE(IsCombinationSupported({AUDIO_FORMAT_OGG, 0, 44100, 128, 0, 2}, real));
  EXPECT_FALSE(IsCombinationSupported({AUDIO_FORMAT_OGG, 0, 8000, 320, 0, 2}, real));
}

}  // namespace
}  // namespace audio
