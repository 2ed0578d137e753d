// The reader decides by a file's content, never its name, and refuses what
// is not audio before the caller writes anything.
#include <controls/audio/audiofilereader.h>
#include <controls/audio/testing/audiofixtures.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <testsupport/cdwave.h>
#include <testsupport/hermetic.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace keln::controls {
namespace {

using testing::ToneSpec;
using testing::WriteToneWave;

int64_t ReadAllUnits(AudioFileReader& reader) {
  std::vector<uint8_t> block;
  int64_t units = 0;
  for (;;) {
    EXPECT_EQ(reader.Read(block, static_cast<size_t>(reader.BlockBytes())), AudioStatus::Ok);
    if (block.empty())
      return units;
    EXPECT_EQ(block.size() % static_cast<size_t>(reader.Format().UnitSize()), 0u);
    units += static_cast<int64_t>(block.size()) / reader.Format().UnitSize();
  }
}

TEST(AudioFileReader, ReportsTheStoredFormatAndReadsEveryUnit) {
  struct Case {
    const char* name;
    ToneSpec spec;
    SampleType type;
  } cases[] = {
      {"cd", {44100, 2, 16, 0.5}, SampleType::S16},
      {"mono 8 bit", {22050, 1, 8, 0.5}, SampleType::U8},
      {"24 bit", {48000, 2, 24, 0.5}, SampleType::S32},
  };
  auto dir = keln::test::freshFolder("reader");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The name says MP3; the content is WAV and wins.
    auto path = dir / (std::string(c.name) + ".mp3");
    WriteToneWave(path, c.spec);
    AudioFileReader reader;
    ASSERT_EQ(reader.Open(path.string()), AudioStatus::Ok);
    EXPECT_EQ(reader.Info().container, "wav");
    EXPECT_EQ(reader.Info().sampleRate, c.spec.sampleRate);
    EXPECT_EQ(reader.Info().channels, c.spec.channels);
    EXPECT_EQ(reader.Info().bitsPerSample, c.spec.bitsPerSample);
    EXPECT_EQ(reader.Format().type, c.type);
    EXPECT_EQ(reader.Format().channels, c.spec.channels);
    const int64_t frames = static_cast<int64_t>(c.spec.seconds * c.spec.sampleRate);
    EXPECT_EQ(reader.LengthUnits(), frames);
    EXPECT_EQ(ReadAllUnits(reader), frames);
  }
}

TEST(AudioFileReader, RefusesFilesThatHoldNoAudio) {
  auto dir = keln::test::freshFolder("notaudio");
  std::ofstream(dir / "empty.wav").close();
  std::ofstream(dir / "text.mp3") << "just some words, no frames at all\n";
  // A WAV header that promises audio the file does not hold.
  WriteToneWave(dir / "header.wav", {44100, 2, 16, 0.0});
  for (const char* name : {"empty.wav", "text.mp3", "missing.ogg", "header.wav"}) {
    SCOPED_TRACE(name);
    AudioFileReader reader;
    EXPECT_NE(reader.Open((dir / name).string()), AudioStatus::Ok);
    EXPECT_FALSE(reader.IsOpen());
  }
}

// A header no recording has is refused before anything is decoded: 88 KB
// declaring 1 Hz would otherwise become hours of audio at any output rate.
// The bounds themselves are sources.
TEST(AudioFileReader, AShapeNoRecordingHasIsRefusedAndTheBoundsAreTaken) {
  const struct {
    const char* name;
    ToneSpec spec;
    AudioStatus status;
  } cases[] = {
      {"1 Hz", {1, 2, 16, 2000}, AudioStatus::UnusableSource},
      {"below telephone quality", {7999, 1, 16, 0.01}, AudioStatus::UnusableSource},
      {"above the highest studio rate", {384001, 1, 16, 0.001}, AudioStatus::UnusableSource},
      {"two billion Hz", {2000000000, 1, 16, 0.000001}, AudioStatus::UnusableSource},
      {"17 channels", {44100, 17, 16, 0.01}, AudioStatus::UnusableSource},
      {"8000 Hz", {8000, 1, 16, 0.01}, AudioStatus::Ok},
      {"384000 Hz, 16 channels", {384000, 16, 16, 0.001}, AudioStatus::Ok},
  };
  auto dir = keln::test::freshFolder("shapes");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto path = dir / "file.wav";
    WriteToneWave(path, c.spec);
    AudioFileReader reader;
    EXPECT_EQ(reader.Open(path.string()), c.status);
    EXPECT_EQ(reader.IsOpen(), c.status == AudioStatus::Ok);
  }
}

// A WAV file whose metadata chunk claims more than the file holds is refused
// before the decoder sees it, in every form the decoder opens: 400 bytes
// claiming a 2 GiB INFO list made it allocate 2 GiB. A list inside the
// file still reads.
TEST(AudioFileReader, AWaveFileWhoseChunksClaimMoreThanItHoldsIsRefused) {
  using keln::test::WaveForm;
  const struct {
    const char* name;
    WaveForm form;
    AudioStatus status;
  } cases[] = {
      {"RIFF, a list inside the file", {"RIFF"}, AudioStatus::Ok},
      {"RIFF, a list claiming 2 GiB", {"RIFF", 0x7d000020}, AudioStatus::Damaged},
      {"RIFF, a list claiming a byte past the end", {"RIFF", 17}, AudioStatus::Damaged},
      {"RIFX, a list inside the file", {"RIFX"}, AudioStatus::Ok},
      {"RIFX, a list claiming 2 GiB", {"RIFX", 0x7d000020}, AudioStatus::Damaged},
      {"RF64, a list inside the file", {"RF64"}, AudioStatus::Ok},
      {"RF64, a list claiming 2 GiB", {"RF64", 0x7d000020}, AudioStatus::Damaged},
      {"RF64, its ds64 chunk claiming 2 GiB", {"RF64", 0, 0x7d000020}, AudioStatus::Damaged},
      {"BW64, a list inside the file", {"BW64"}, AudioStatus::Ok},
      {"BW64, a list claiming 2 GiB", {"BW64", 0x7d000020}, AudioStatus::Damaged},
      {"BW64, its ds64 chunk listing sizes it does not hold",
       {"BW64", 0, 0, 1000},
       AudioStatus::Damaged},
  };
  auto dir = keln::test::freshFolder("claims");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir / "song.wav";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << keln::test::cdWaveOfForm(c.form, 441);
    AudioFileReader reader;
    EXPECT_EQ(reader.Open(path.string()), c.status);
    EXPECT_EQ(reader.IsOpen(), c.status == AudioStatus::Ok);
  }
}

// Only a regular file is opened: a FIFO named as a WAV file would hold the
// open for ever, waiting for a writer. It is refused by its name at once,
// as a folder is; a link to a WAV file reads.
TEST(AudioFileReader, OnlyARegularFileIsOpened) {
  auto dir = keln::test::freshFolder("not-files");
  WriteToneWave(dir / "song.wav", {44100, 2, 16, 0.01});
  ASSERT_EQ(::mkfifo((dir / "pipe.wav").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder.wav");
  std::filesystem::create_symlink(dir / "song.wav", dir / "link.wav");
  const struct {
    const char* name;
    AudioStatus status;
  } cases[] = {
      {"pipe.wav", AudioStatus::SourceOpen},
      {"folder.wav", AudioStatus::SourceOpen},
      {"link.wav", AudioStatus::Ok},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AudioFileReader reader;
    EXPECT_EQ(reader.Open((dir / c.name).string()), c.status);
  }
}

TEST(AudioFileReader, ATruncatedFileReadsUpToWhereItEnds) {
  auto dir = keln::test::freshFolder("truncated");
  auto path = dir / "cut.wav";
  WriteToneWave(path, {44100, 2, 16, 1.0});
  std::filesystem::resize_file(path, 44 + 44100 * 2);  // half a second of the promised one
  AudioFileReader reader;
  ASSERT_EQ(reader.Open(path.string()), AudioStatus::Ok);
  EXPECT_EQ(ReadAllUnits(reader), 22050);
}

}  // namespace
}  // namespace keln::controls
