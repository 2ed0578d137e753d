// A run of the conversion window over real files the test makes: statuses
// as the window polls them, a cancel during the third of five files, an
// unreadable source, every target format read back by ffprobe and the
// carried tags by an independent tag reader, and two sources of one name.
#include <audio/conversionrun.h>
#include <controls/audio/testing/audiofixtures.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <algorithm>
#include <thread>

#include <audio/tests/audiotestsupport.h>

namespace audio {
namespace {

namespace fs = std::filesystem;
using keln::controls::testing::Probe;
using keln::controls::testing::RunProgram;
using keln::controls::testing::WriteToneWave;

// Polls as the window's timer does until the run has ended.
void WaitForEnd(AudioConversionRun& run) {
  while (!run.Ended())
    std::this_thread::yield();
  run.Join();
}

// A tagged MP3 made by the ffmpeg program from a tone.
fs::path TaggedSource(const fs::path& dir) {
  const fs::path tone = dir / "tone.wav";
  const fs::path mp3 = dir / "tagged.mp3";
  WriteToneWave(tone, {44100, 2, 16, 0.5});
  const int rc = RunProgram({"ffmpeg", "-v", "error", "-y", "-i", tone.string(), "-metadata",
                             "title=Winter Song", "-metadata", "artist=The Keln Band", "-metadata",
                             "album=Cold Days", mp3.string()});
  EXPECT_EQ(rc, 0);
  fs::remove(tone);
  return mp3;
}

TEST(ConversionRun, EveryFormatConvertsAndCarriesTheTags) {
  const fs::path dir = keln::test::freshFolder("run-formats");
  const fs::path source = TaggedSource(dir);
  struct Row {
    int32_t code;
    AudioEncodingSettings_t settings;
    const char* codec;
    const char* extension;
  } rows[] = {
      {AUDIO_FORMAT_PCM, {AUDIO_FORMAT_PCM, 0, 44100, 0, 16, 2}, "pcm_s16le", ".wav"},
      {AUDIO_FORMAT_MP3, {AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2}, "mp3", ".mp3"},
      {AUDIO_FORMAT_OGG, {AUDIO_FORMAT_OGG, 0, 44100, 128, 0, 2}, "vorbis", ".ogg"},
      {AUDIO_FORMAT_WMA, {AUDIO_FORMAT_WMA, 22, 0, 0, 0, 0}, "wmav2", ".wma"},
      {AUDIO_FORMAT_MP2, {AUDIO_FORMAT_MP2, 0, 44100, 192, 0, 2}, "mp2", ".mp2"},
  };
  for (const Row& r : rows) {
    const fs::path out = dir / ("out" + std::to_string(r.code));
    fs::create_directories(out);
    auto run = AudioConversionRun::Start({source.string()}, {r.settings, out.string()});
    ASSERT_NE(run, nullptr);
    WaitForEnd(*run);
    ASSERT_EQ(run->EntryStatus(0), ENTRY_CONVERTED) << r.codec << ": " << run->FailureReason(0);
    const fs::path result = out / (std::string("tagged") + r.extension);
    EXPECT_EQ(run->OutputPath(0), result.string());
    EXPECT_EQ(Probe(result).codecName, r.codec);
    if (r.code == AUDIO_FORMAT_PCM) {
      // The WAV file's tags as ffprobe reads them.
      EXPECT_EQ(Probe(result).tags["title"], "Winter Song");
      continue;
    }
    std::string tags;
    ASSERT_EQ(RunProgram({"mutagen-inspect", result.string()}, &tags), 0) << r.codec;
    EXPECT_NE(tags.find("Winter Song"), std::string::npos) << r.codec << "\n" << tags;
    EXPECT_NE(tags.find("The Keln Band"), std::string::npos) << r.codec << "\n" << tags;
  }
}

TEST(ConversionRun, ACancelDuringTheThirdOfFiveStopsOnlyIt) {
  const fs::path dir = keln::test::freshFolder("run-cancel");
  const fs::path out = dir / "out";
  fs::create_directories(out);
  std::vector<std::string> sources;
  for (int i = 0; i < 5; ++i) {
    const fs::path p = dir / ("in" + std::to_string(i) + ".wav");
    // The third is long enough to be caught converting.
    WriteToneWave(p, {44100, 2, 16, i == 2 ? 120.0 : 0.2});
    sources.push_back(p.string());
  }
  auto run =
      AudioConversionRun::Start(sources, {{AUDIO_FORMAT_OGG, 0, 44100, 128, 0, 2}, out.string()});
  ASSERT_NE(run, nullptr);
  while (run->EntryStatus(2) != ENTRY_CONVERTING || run->EntryPercent(2) < 1)
    std::this_thread::yield();
  EXPECT_EQ(run->Current(), 2);
  // One file after the other: the two after it wait their turn.
  EXPECT_EQ(run->EntryStatus(3), ENTRY_NOT_CONVERTED);
  EXPECT_EQ(run->EntryStatus(4), ENTRY_NOT_CONVERTED);
  run->Cancel();
  WaitForEnd(*run);
  EXPECT_TRUE(run->WasCancelled());
  const std::vector<int32_t> expected = {ENTRY_CONVERTED, ENTRY_CONVERTED, ENTRY_CANCELLED,
                                         ENTRY_NOT_CONVERTED, ENTRY_NOT_CONVERTED};
  for (int32_t i = 0; i < 5; ++i)
    EXPECT_EQ(run->EntryStatus(i), expected[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(test::FilesIn(out), (std::vector<std::string>{"in0.ogg", "in1.ogg"}));
}

// A pause holds the file in progress between two blocks until Resume, or a
// Cancel, which then stops it there and leaves no file of it.
TEST(ConversionRun, APauseHoldsTheFileInProgressUntilResumeOrCancel) {
  const fs::path dir = keln::test::freshFolder("run-pause");
  const fs::path out = dir / "out";
  fs::create_directories(out);
  const fs::path source = dir / "long.wav";
  WriteToneWave(source, {44100, 2, 16, 120.0});
  auto run = AudioConversionRun::Start({source.string(), source.string()},
                                       {{AUDIO_FORMAT_OGG, 0, 44100, 128, 0, 2}, out.string()});
  ASSERT_NE(run, nullptr);
  while (run->EntryStatus(0) != ENTRY_CONVERTING || run->EntryPercent(0) < 1)
    std::this_thread::yield();
  run->Pause();
  while (!run->Held())
    std::this_thread::yield();
  const int32_t heldAt = run->EntryPercent(0);
  run->Resume();
  while (run->EntryPercent(0) == heldAt)  // goes on from where it was
    std::this_thread::yield();
  run->Pause();
  while (!run->Held())
    std::this_thread::yield();
  EXPECT_EQ(run->EntryStatus(0), ENTRY_CONVERTING);
  run->Cancel();
  WaitForEnd(*run);
  EXPECT_FALSE(run->Held());
  EXPECT_EQ(run->EntryStatus(0), ENTRY_CANCELLED);
  EXPECT_EQ(run->EntryStatus(1), ENTRY_NOT_CONVERTED);
  EXPECT_TRUE(test::FilesIn(out).empty());
}

TEST(ConversionRun, AnUnreadableSourceFailsAndTheRunGoesOn) {
  const fs::path dir = keln::test::freshFolder("run-bad");
  WriteToneWave(dir / "a.wav", {44100, 2, 16, 0.2});
  test::WriteWhole(dir / "b.mp3", std::string(4096, 'x'));
  WriteToneWave(dir / "c.wav", {44100, 2, 16, 0.2});
  auto run = AudioConversionRun::Start(
      {(dir / "a.wav").string(), (dir / "b.mp3").string(), (dir / "c.wav").string()},
      {{AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2}, ""});
  ASSERT_NE(run, nullptr);
  WaitForEnd(*run);
  EXPECT_FALSE(run->WasCancelled());
  EXPECT_EQ(run->EntryStatus(0), ENTRY_CONVERTED);
  EXPECT_EQ(run->EntryStatus(1), ENTRY_FAILED);
  EXPECT_EQ(run->FailureReason(1), "the file cannot be opened as audio");
  EXPECT_EQ(run->EntryStatus(2), ENTRY_CONVERTED);
  EXPECT_EQ(test::FilesIn(dir),
            (std::vector<std::string>{"a.mp3", "a.wav", "b.mp3", "c.mp3", "c.wav"}));
}

TEST(ConversionRun, SourcesOfOneNameGetTwoOutputsInOneFolder) {
  // Neither takes the user's file, nor the other's output.
  const fs::path dir = keln::test::freshFolder("run-names");
  for (const char* sub : {"x", "y", "out"})
    fs::create_directories(dir / sub);
  WriteToneWave(dir / "x" / "song.wav", {44100, 2, 16, 0.2});
  WriteToneWave(dir / "y" / "song.wav", {44100, 2, 16, 0.2});
  test::WriteWhole(dir / "out" / "song.mp3", "a file of the user's");
  auto run = AudioConversionRun::Start(
      {(dir / "x" / "song.wav").string(), (dir / "y" / "song.wav").string()},
      {{AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2}, (dir / "out").string()});
  ASSERT_NE(run, nullptr);
  WaitForEnd(*run);
  EXPECT_EQ(run->EntryStatus(0), ENTRY_CONVERTED);
  EXPECT_EQ(run->EntryStatus(1), ENTRY_CONVERTED);
  EXPECT_EQ(test::FilesIn(dir / "out"),
            (std::vector<std::string>{"song.00.mp3", "song.01.mp3", "song.mp3"}));
  EXPECT_EQ(test::ReadWhole(dir / "out" / "song.mp3"), "a file of the user's");
}

}  // namespace
}  // namespace audio
