// What the writer leaves on disk: a finished file under its name, or
// nothing at all.
#include <controls/audio/audiofilereader.h>
#include <controls/audio/audiofilewriter.h>
#include <controls/audio/testing/audiofixtures.h>
#include <controls/audio/wmaprofiles.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <fstream>
#include <sstream>

namespace keln::controls {
namespace {

namespace fs = std::filesystem;
using testing::Probe;
using testing::WriteToneWave;

// Bare names let a folder be compared with a short literal vector, so any leftover file of another
// name beside the target makes the comparison fail.
std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir))
    files.push_back(entry.path().filename());
  return files;
}

// Copies the whole of `reader` into `writer`.
AudioStatus Pump(AudioFileReader& reader, AudioFileWriter& writer) {
  std::vector<uint8_t> block;
  for (;;) {
    AudioStatus status = reader.Read(block, static_cast<size_t>(reader.BlockBytes()));
    // An empty block read with Ok is the end of the source and returns Ok; a failing Read or Write
    // returns its own status at once, so the caller sees which side stopped.
    if (status != AudioStatus::Ok || block.empty())
      return status;
    status = writer.Write(block.data(), block.size());
    if (status != AudioStatus::Ok)
      return status;
  }
}

TEST(WmaProfiles, EveryProfileIsWrittenAsItSays) {
  auto dir = keln::test::freshFolder("wma");
  auto source = dir / "tone.wav";
  WriteToneWave(source, {44100, 2, 16, 0.5});
  // Profiles are numbered from 1: 0 and one past the count give nullptr, and at least 22 must
  // exist because profile 22 is dereferenced without a check.
  ASSERT_GE(WmaProfileCount(), 22);
  EXPECT_EQ(FindWmaProfile(0), nullptr);
  EXPECT_EQ(FindWmaProfile(WmaProfileCount() + 1), nullptr);
  const WmaProfile* standard = FindWmaProfile(22);
  EXPECT_EQ(standard->bitRateKbps, 128);
  EXPECT_EQ(standard->sampleRate, 44100);
  EXPECT_EQ(standard->channels, 2);

  std::vector<fs::path> outputs;
  // A fresh reader for each profile, because Pump leaves the previous one at the end of the
  // source.
  for (int32_t n = 1; n <= WmaProfileCount(); ++n) {
    const WmaProfile& p = *FindWmaProfile(n);
    SCOPED_TRACE(p.name);
    AudioFileReader reader;
    ASSERT_EQ(reader.Open(source.string()), AudioStatus::Ok);
    EncoderSpec spec;
    spec.codec = OutputCodec::Wma;
    spec.wmaVersion = p.version;
    spec.bitRateKbps = p.bitRateKbps;
    spec.sampleRate = p.sampleRate;
    spec.channels = p.channels;
    outputs.push_back(dir / ("p" + std::to_string(n) + ".wma"));
    AudioFileWriter writer;
    ASSERT_EQ(writer.Create(outputs.back().string(), spec, reader.Format()), AudioStatus::Ok);
    ASSERT_EQ(Pump(reader, writer), AudioStatus::Ok);
    ASSERT_EQ(writer.Finish(), AudioStatus::Ok);
  }
  // All outputs are probed in one call; result n - 1 belongs to profile n, as the index below
  // takes it.
  std::vector<testing::ProbeResult> probes = testing::ProbeAll(outputs);
  for (int32_t n = 1; n <= WmaProfileCount(); ++n) {
    const WmaProfile& p = *FindWmaProfile(n);
    const testing::ProbeResult& probe = probes[static_cast<size_t>(n - 1)];
    SCOPED_TRACE(p.name);
    ASSERT_TRUE(probe.ok);
    // Version 1 must come out as wmav1, and any other version as wmav2.
    EXPECT_EQ(probe.codecName, p.version == 1 ? "wmav1" : "wmav2");
    EXPECT_EQ(probe.sampleRate, p.sampleRate);
    EXPECT_EQ(probe.channels, p.channels);
    // The tone lasts 0.5 s; the encoded length may differ from it by up to 0.15 s.
    EXPECT_NEAR(probe.durationSeconds, 0.5, 0.15);
  }
}

TEST(AudioFileWriter, NothingAppearsUntilTheFileIsFinished) {
  auto dir = keln::test::freshFolder("finish");
  auto target = dir / "out.wav";
  // The target already holds known text, so the checks below can tell whether it was replaced or
  // left alone.
  std::ofstream(target) << "the user's file";
  PcmFormat input{SampleType::S16, 44100, 2};
  // S16 stereo takes 4 bytes a unit, so 4410 units make 0.1 s at 44100 Hz, the duration checked at
  // the end.
  std::vector<uint8_t> silence(4 * 4410);

  // Without the user's word the file stays and nothing is made.
  {
    AudioFileWriter writer;
    // Create without an Existing argument refuses a target that exists, and the folder stays
    // exactly as it was.
    EXPECT_EQ(writer.Create(target.string(), EncoderSpec{}, input), AudioStatus::OutputCreate);
    EXPECT_EQ(FilesIn(dir), std::vector<fs::path>{"out.wav"});
  }
  {  // abandoned by hand, and dropped by the destructor
    // Abandoned by hand, or destroyed with data written but never finished: both leave only the
    // original file, with its text unchanged.
    for (bool byHand : {true, false}) {
      AudioFileWriter writer;
      ASSERT_EQ(writer.Create(target.string(), EncoderSpec{}, input, keln::Existing::Replace),
                AudioStatus::Ok);
      ASSERT_EQ(writer.Write(silence.data(), silence.size()), AudioStatus::Ok);
      if (byHand)
        writer.Abandon();
    }
    EXPECT_EQ(FilesIn(dir), std::vector<fs::path>{"out.wav"});
    std::stringstream kept;
    kept << std::ifstream(target).rdbuf();
    EXPECT_EQ(kept.str(), "the user's file");
  }

  AudioFileWriter writer;
  ASSERT_EQ(writer.Create(target.string(), EncoderSpec{}, input, keln::Existing::Replace),
            AudioStatus::Ok);
  ASSERT_EQ(writer.Write(silence.data(), silence.size()), AudioStatus::Ok);
  // A part of a unit is refused, not silently dropped.
  EXPECT_EQ(writer.Write(silence.data(), 3), AudioStatus::Encode);
  // The refused 3-byte write did not spoil the writer: Finish still succeeds, and the result holds
  // only the 4410 whole units.
  ASSERT_EQ(writer.Finish(), AudioStatus::Ok);
  // Only out.wav remains, now holding the new audio in place of the user's text.
  EXPECT_EQ(FilesIn(dir), std::vector<fs::path>{"out.wav"});
  auto probe = Probe(target);
  // A default EncoderSpec gives 16-bit little-endian PCM in a WAV file.
  EXPECT_EQ(probe.codecName, "pcm_s16le");
  EXPECT_NEAR(probe.durationSeconds, 0.1, 0.001);
}

TEST(AudioFileWriter, ANameAtTheLengthLimitIsWritten) {
  auto dir = keln::test::freshFolder("longname");
  // 251 letters plus ".wav" make 255 bytes.
  const std::string name = std::string(251, 'a') + ".wav";  // 255 bytes, the most a name holds
  PcmFormat input{SampleType::S16, 44100, 2};
  // 441 units of 4 bytes make 10 ms at 44100 Hz.
  std::vector<uint8_t> silence(4 * 441);
  AudioFileWriter writer;
  ASSERT_EQ(writer.Create((dir / name).string(), EncoderSpec{}, input), AudioStatus::Ok);
  ASSERT_EQ(writer.Write(silence.data(), silence.size()), AudioStatus::Ok);
  ASSERT_EQ(writer.Finish(), AudioStatus::Ok);
  // The long name is written as given, and no other file is left beside it.
  EXPECT_EQ(FilesIn(dir), std::vector<fs::path>{name});
}

TEST(AudioFileWriter, RefusedSettingsAndFoldersLeaveNoFile) {
  auto dir = keln::test::freshFolder("refused");
  PcmFormat input{SampleType::S16, 44100, 2};
  struct Case {
    const char* name;
    EncoderSpec spec;
    fs::path target;
    AudioStatus expected;
  } cases[] = {
      {"wav of 12 bits",
       {OutputCodec::PcmWave, 44100, 2, 0, 12},
       dir / "a.wav",
       AudioStatus::BadSettings},
      {"three channels",
       {OutputCodec::PcmWave, 44100, 3, 0, 16},
       dir / "b.wav",
       AudioStatus::BadSettings},
      {"mp3 at 7 kHz", {OutputCodec::Mp3, 7000, 2, 128}, dir / "c.mp3", AudioStatus::BadSettings},
      {"wma above 48 kHz",
       {OutputCodec::Wma, 96000, 2, 128, 16, false, 2},
       dir / "d.wma",
       AudioStatus::BadSettings},
      {"wma version 3",
       {OutputCodec::Wma, 44100, 2, 128, 16, false, 3},
       dir / "e.wma",
       AudioStatus::BadSettings},
      {"missing folder", EncoderSpec{}, dir / "no" / "f.wav", AudioStatus::OutputCreate},
  };
  // Each case fails at Create, before any Write; the empty folder afterwards shows that neither a
  // file nor the missing subfolder was made.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioFileWriter writer;
    EXPECT_EQ(writer.Create(c.target.string(), c.spec, input), c.expected);
  }
  EXPECT_TRUE(FilesIn(dir).empty());
}

}  // namespace
}  // namespace keln::controls
