// Conversions: every output format both ways, read back by ffprobe; and a
// failed or cancelled conversion leaves nothing behind.
#include <audio/audiofileconverter.h>
#include <controls/audio/testing/audiofixtures.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <testsupport/hermetic.h>

#include <kelnaw32/sourcelimits.h>

#include <csignal>
#include <functional>

#include <audio/tests/audiotestsupport.h>

namespace audio {
namespace {

namespace fs = std::filesystem;
using keln::controls::testing::Probe;
using keln::controls::testing::ProbeAll;
using keln::controls::testing::ProbeResult;
using keln::controls::testing::WriteToneWave;
using test::FilesIn;
using test::ScriptedProgress;

// Each field is checked against the CD audio layout: 44.1 kHz, two channels, 16-bit little-endian
// PCM in a WAV container, lasting within 0.1 s of the given length. The ASSERT on p.ok returns
// only from this helper, so the calling test goes on to its next case.
void ExpectCDWave(const ProbeResult& p, double seconds) {
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.formatName, "wav");
  EXPECT_EQ(p.codecName, "pcm_s16le");
  EXPECT_EQ(p.sampleRate, 44100);
  EXPECT_EQ(p.channels, 2);
  EXPECT_EQ(p.bitsPerSample, 16);
  EXPECT_NEAR(p.durationSeconds, seconds, 0.1);
}

// Each case is encoded from one source and then decoded back to CD audio. All files are probed
// only after the loop, in two ProbeAll calls.
TEST(Conversion, EveryFormatRoundTripsThroughCDWave) {
  auto dir = keln::test::freshFolder("roundtrip");
  // A source that needs resampling, remixing and a new sample type.
  auto source = dir / "source.wav";
  // The final value, 1.0, is the length in seconds that every encoded and decoded file is checked
  // against below.
  WriteToneWave(source, {48000, 2, 24, 1.0});

  // The settings are passed unchanged to EncodeFile. The codec, rate, channels and bits fields are
  // what ffprobe must then report for the encoded file, with bits 0 for the compressed formats.
  // The e.mp2 row shows that these values are not simply copied from the settings.
  struct Case {
    const char* name;
    AudioEncodingSettings_t settings;
    const char* codec;
    int32_t rate, channels, bits;
  } cases[] = {
      {"a.wav", {AUDIO_FORMAT_PCM, 0, 44100, 0, 16, 2}, "pcm_s16le", 44100, 2, 16},
      {"b.wav", {AUDIO_FORMAT_PCM, 0, 22050, 0, 8, 1}, "pcm_u8", 22050, 1, 8},
      {"c.mp3", {AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2}, "mp3", 44100, 2, 0},
      {"d.mp3", {AUDIO_FORMAT_MP3, 0, 22050, 64, 0, 1}, "mp3", 22050, 1, 0},
      {"e.mp2", {AUDIO_FORMAT_MP2, 0, 44100, 192, 0, 3}, "mp2", 44100, 2, 0},
      {"f.mp2", {AUDIO_FORMAT_MP2, 0, 24000, 64, 0, 1}, "mp2", 24000, 1, 0},
      {"g.ogg", {AUDIO_FORMAT_OGG, 0, 44100, 128, 0, 2}, "vorbis", 44100, 2, 0},
      {"h.ogg", {AUDIO_FORMAT_OGG, 0, 22050, 64, 0, 1}, "vorbis", 22050, 1, 0},
      {"i.wma", {AUDIO_FORMAT_WMA, 22, 0, 0, 0, 0}, "wmav2", 44100, 2, 0},
      {"j.wma", {AUDIO_FORMAT_WMA, 1, 0, 0, 0, 0}, "wmav1", 22050, 1, 0},
  };
  // The paths are pushed in case order, so index i of each probe vector belongs to cases[i] in the
  // second loop.
  std::vector<fs::path> encoded, decoded;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new converter for each case keeps LastStatus tied to this case alone.
    CAudioFileConverter converter;
    ScriptedProgress encoding;
    encoded.push_back(dir / c.name);
    // EncodeFile returns 1 on success. Because this is an ASSERT, a failure ends the whole test
    // before the probe loop, which could otherwise index past the end of the shorter vectors.
    ASSERT_EQ(converter.EncodeFile(encoding, source.string(), encoded.back().string(), c.settings),
              1);
    EXPECT_EQ(converter.LastStatus(), AudioStatus::Ok);
    // Progress must have been reported at least once, and the last value reported must be 100.
    ASSERT_FALSE(encoding.reported.empty());
    EXPECT_EQ(encoding.reported.back(), 100);

    ScriptedProgress decoding;
    decoded.push_back(dir / (std::string(c.name) + ".cd.wav"));
    ASSERT_EQ(converter.ConvertToCDWave(decoding, encoded.back().string(), decoded.back().string()),
              1);
    // Both values start at 1, so the check below only passes if CheckFileType actually writes 0 to
    // needs for a file that is already CD audio.
    int32_t needs = 1, wma = 1;
    EXPECT_EQ(converter.CheckFileType(decoded.back().string(), needs, wma), 1);
    EXPECT_EQ(needs, 0);
  }

  // Every path is probed in one pass, and the results come back in the order the paths were given.
  std::vector<ProbeResult> encodedProbes = ProbeAll(encoded);
  std::vector<ProbeResult> decodedProbes = ProbeAll(decoded);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const ProbeResult& p = encodedProbes[i];
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.codecName, c.codec);
    EXPECT_EQ(p.sampleRate, c.rate);
    EXPECT_EQ(p.channels, c.channels);
    EXPECT_EQ(p.bitsPerSample, c.bits);
    // The encoded copy must keep the one-second length of the source to within 0.1 s.
    EXPECT_NEAR(p.durationSeconds, 1.0, 0.1);
    ExpectCDWave(decodedProbes[i], 1.0);
  }
}

// ConvertToWMA takes a profile number instead of settings. The probe checks the codec, rate and
// channels that profile 8 produces.
TEST(Conversion, ConvertToWMAWritesTheProfile) {
  auto dir = keln::test::freshFolder("towma");
  WriteToneWave(dir / "in.wav", {44100, 2, 16, 0.5});
  CAudioFileConverter converter;
  ScriptedProgress progress;
  ASSERT_EQ(
      converter.ConvertToWMA(progress, (dir / "in.wav").string(), (dir / "out.wma").string(), 8),
      1);
  ProbeResult p = Probe(dir / "out.wma");
  EXPECT_EQ(p.codecName, "wmav2");
  EXPECT_EQ(p.sampleRate, 16000);
  EXPECT_EQ(p.channels, 1);
}

// Both cases run ConvertToCDWave and EncodeFile on the same input, with the cancel scripted at a
// different point for each case.
TEST(Conversion, ACancelLeavesNoOutput) {
  auto dir = keln::test::freshFolder("cancel");
  WriteToneWave(dir / "in.wav", {44100, 2, 16, 3.0});
  const std::string in = (dir / "in.wav").string();
  struct Case {
    const char* name;
    ScriptedProgress progress;
  } cases[] = {
      {"before the first block", ScriptedProgress(-1, true)},
      {"half way", ScriptedProgress(50)},
  };
  // These MP3 settings are the same ones the round-trip test uses for c.mp3.
  AudioEncodingSettings_t mp3{AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2};
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    CAudioFileConverter converter;
    // This object is built from c.progress before that one is used, so the EncodeFile run starts
    // from the same script as the ConvertToCDWave run.
    ScriptedProgress second = c.progress;
    EXPECT_EQ(converter.ConvertToCDWave(c.progress, in, (dir / "out.wav").string()), 0);
    EXPECT_EQ(converter.LastStatus(), AudioStatus::Cancelled);
    EXPECT_EQ(converter.EncodeFile(second, in, (dir / "out.mp3").string(), mp3), 0);
    EXPECT_EQ(converter.LastStatus(), AudioStatus::Cancelled);
    // After both cancels only the input is left, which means neither out.wav nor out.mp3 was kept.
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"in.wav"});
    // A cancel before the first block may report nothing. Otherwise the last value reported must
    // lie in [50, 100): the run stopped at or after half way and never reached completion.
    for (const ScriptedProgress* p : {&c.progress, &second}) {
      if (p->reported.empty())
        continue;
      EXPECT_GE(p->reported.back(), 50);
      EXPECT_LT(p->reported.back(), 100);
    }
  }
}

TEST(Conversion, AFailingWriteIsAFailureAndLeavesNothing) {
  auto dir = keln::test::freshFolder("fullfs");
  // 3.4 MiB of WAV; its Vorbis copy of a pure tone is about 70 KiB.
  WriteToneWave(dir / "in.wav", {44100, 2, 16, 20.0});
  // The kernel refuses writes past the limit, as a full file system would.
  struct rlimit old {};
  // The old limit is saved so it can be restored once both conversions have run.
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process when a write passes RLIMIT_FSIZE. Ignoring the signal
  // turns the over-limit write into a failed write call instead.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // The 32 KiB cap is below both the roughly 3.4 MiB WAV output and the roughly 70 KiB Vorbis
  // output, so each conversion must fail part way. The input was written before the cap was set.
  small.rlim_cur = 32 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

  // Both kinds of encoder: the library's (WAV) and Vorbis's own (OGG).
  const std::string in = (dir / "in.wav").string();
  // The results are stored here and checked only after the limit and the signal handler are
  // restored. The converter's inner block ends while the cap still applies.
  int results[2];
  AudioStatus statuses[2];
  {
    CAudioFileConverter converter;
    ScriptedProgress progress;
    results[0] = converter.ConvertToCDWave(progress, in, (dir / "out.wav").string());
    statuses[0] = converter.LastStatus();
    // The same progress object serves both runs.
    results[1] = converter.EncodeFile(progress, in, (dir / "out.ogg").string(),
                                      {AUDIO_FORMAT_OGG, 0, 44100, 320, 0, 2});
    statuses[1] = converter.LastStatus();
  }
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(results[i], 0);
    EXPECT_EQ(statuses[i], AudioStatus::Write);
  }
  // Neither partly written output may remain after a failed write.
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"in.wav"});
}

// Each case must be refused with 0 and its own status before any block is converted. After all
// cases, only the files made here may be in the folder.
TEST(Conversion, WhatCannotBeConvertedFailsWithItsReason) {
  auto dir = keln::test::freshFolder("refused");
  WriteToneWave(dir / "in.wav", {44100, 2, 16, 0.2});
  test::WriteWhole(dir / "empty.mp3", "");
  test::WriteWhole(dir / "words.ogg", "no audio in here");
  // 8 KB that claim 1 Hz: 33 minutes of audio, hours of work at 44.1 kHz.
  WriteToneWave(dir / "slow.wav", {1, 2, 16, 2000});
  // A header of a second more than the longest CD, its data a sparse file.
  WriteToneWave(dir / "long.wav", {8000, 1, 16, 0});
  {
    // At 8000 samples per second, mono and 16-bit, one second of audio is 8000 × 2 = 16000 bytes.
    // The data is therefore one second longer than kLongestCdSeconds.
    const uint32_t bytes = (keln::kLongestCdSeconds + 1) * 8000 * 2;
    std::string wave = test::ReadWhole(dir / "long.wav");
    // This patches two little-endian 32-bit fields of the 44-byte header one byte at a time: the
    // RIFF size at offset 4 (36 + data bytes) and the data chunk size at offset 40. For example,
    // with bytes = 0x00012345, byte i of the data size is (bytes >> 8i), giving 45 23 01 00.
    for (int i = 0; i < 4; ++i) {
      wave[4 + i] = static_cast<char>((36 + bytes) >> (8 * i));
      wave[40 + i] = static_cast<char>(bytes >> (8 * i));
    }
    test::WriteWhole(dir / "long.wav", wave);
    // Resizing adds zero bytes up to the length claimed in the header, so the file never has to be
    // written out in full.
    fs::resize_file(dir / "long.wav", 44 + bytes);
  }
  const std::string in = (dir / "in.wav").string();
  const std::string out = (dir / "out").string();
  using Run = std::function<int(CAudioFileConverter&, ConversionProgress&)>;
  // Each Run holds its own copies of the paths, so it stays usable after these helper lambdas
  // return.
  auto toCD = [out](fs::path from) {
    return Run([from, out](CAudioFileConverter& c, ConversionProgress& p) {
      return c.ConvertToCDWave(p, from.string(), out);
    });
  };
  auto encodeFrom = [out](fs::path from, AudioEncodingSettings_t settings) {
    return Run([from, out, settings](CAudioFileConverter& c, ConversionProgress& p) {
      return c.EncodeFile(p, from.string(), out, settings);
    });
  };
  // This builds an encoding of the ordinary short input with the given settings.
  auto encode = [in, encodeFrom](AudioEncodingSettings_t settings) {
    return encodeFrom(in, settings);
  };
  struct Case {
    const char* name;
    Run run;
    AudioStatus status;
  } cases[] = {
      {"empty source", toCD(dir / "empty.mp3"), AudioStatus::SourceOpen},
      {"text source", toCD(dir / "words.ogg"), AudioStatus::SourceOpen},
      {"missing source", toCD(dir / "gone.wav"), AudioStatus::SourceOpen},
      {"unknown format code", encode({5, 0, 44100, 128, 16, 2}), AudioStatus::BadSettings},
      {"mp3 bit rate the encoder lacks", encode({2, 0, 44100, 130, 0, 2}),
       AudioStatus::BadSettings},
      {"wma profile past the table", encode({11, 999, 0, 0, 0, 0}), AudioStatus::BadSettings},
      {"wma profile 0",
       [in, out](CAudioFileConverter& c, ConversionProgress& p) {
         return c.ConvertToWMA(p, in, out, 0);
       },
       AudioStatus::BadSettings},
      {"output folder missing",
       [in, dir](CAudioFileConverter& c, ConversionProgress& p) {
         // The folder "no" does not exist, so the output file cannot be created.
         return c.ConvertToCDWave(p, in, (dir / "no" / "x.wav").string());
       },
       AudioStatus::OutputCreate},
      {"1 Hz to CD audio", toCD(dir / "slow.wav"), AudioStatus::UnusableSource},
      {"1 Hz to MP3", encodeFrom(dir / "slow.wav", {2, 0, 44100, 128, 0, 2}),
       AudioStatus::UnusableSource},
      {"longer than a CD to CD audio", toCD(dir / "long.wav"), AudioStatus::TooLong},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.name);
    CAudioFileConverter converter;
    // Stops a conversion that was wrongly started at its first block.
    ScriptedProgress progress(0);
    // The cases list is walked by const reference, and each Run is invoked through it.
    EXPECT_EQ(cs.run(converter, progress), 0);
    EXPECT_EQ(converter.LastStatus(), cs.status);
    // An empty report list shows that the check happened before the first block, even though the
    // scripted stop at block 0 was there to catch a run that started.
    EXPECT_TRUE(progress.reported.empty()) << "refused before any block";
  }
  // "out" and the "no" folder are absent, so no refused case created anything.
  EXPECT_EQ(FilesIn(dir),
            (std::vector<std::string>{"empty.mp3", "in.wav", "long.wav", "slow.wav", "words.ogg"}));
}

TEST(Conversion, WmaProfilesAndSettingsChecks) {
  std::vector<std::string> names;
  // GetWMAProfiles returns 1 and fills names. Profile numbers start at 1, so profile 22 is
  // names[21].
  EXPECT_EQ(CAudioFileConverter::GetWMAProfiles(names), 1);
  ASSERT_GE(names.size(), 22u);
  std::string name;
  EXPECT_EQ(CAudioFileConverter::GetWMAProfileName(22, name), 1);
  EXPECT_EQ(name, names[21]);
  // Zero, negative and out-of-range numbers return 0 and set the name to "unknown profile".
  for (int32_t n : {0, -1, static_cast<int32_t>(names.size()) + 1}) {
    EXPECT_EQ(CAudioFileConverter::GetWMAProfileName(n, name), 0);
    EXPECT_EQ(name, "unknown profile");
  }
  // These support checks return -1 for a combination they accept and 0 for one they refuse.
  EXPECT_EQ(CAudioFileConverter::IsMP3FormatSupported(44100, 128, 2), -1);
  EXPECT_EQ(CAudioFileConverter::IsMP3FormatSupported(11025, 320, 2), 0);
  EXPECT_EQ(CAudioFileConverter::IsOGGFormatSupported(44100, 128, 2), -1);
  EXPECT_EQ(CAudioFileConverter::IsOGGFormatSupported(8000, 320, 2), 0);
}

}  // namespace
}  // namespace audio
