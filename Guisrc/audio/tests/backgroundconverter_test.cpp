// A conversion on its own thread: polled and cancelled from another thread,
// joined before it goes away, with no output after a cancel.
#include <audio/backgroundconverter.h>
#include <controls/audio/testing/audiofixtures.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <future>

#include <audio/tests/audiotestsupport.h>

namespace audio {
namespace {

namespace fs = std::filesystem;
using keln::controls::testing::Probe;
using keln::controls::testing::WriteToneWave;
using test::FilesIn;

TEST(BackgroundConverter, RunsToTheEndWhileTheCallerPolls) {
  auto dir = keln::test::freshFolder("bg-run");
  WriteToneWave(dir / "in.wav", {22050, 1, 16, 2.0});
  auto job =
      BackgroundConverter::ConvertToCDWave((dir / "in.wav").string(), (dir / "out.wav").string());
  int32_t last = 0;
  // Polls until a snapshot reports finished; Wait afterwards gives the final snapshot, with result
  // 1 and percent 100 after a full run.
  for (BackgroundConverter::Snapshot s = job->Poll(); !s.finished; s = job->Poll()) {
    EXPECT_GE(s.percent, last);  // never goes back
    last = s.percent;
  }
  BackgroundConverter::Snapshot end = job->Wait();
  EXPECT_EQ(end.result, 1);
  EXPECT_EQ(end.percent, 100);
  EXPECT_FALSE(end.cancelled);
  // The source is 22050 Hz mono, so a probed rate of 44100 Hz shows the run resampled it to the CD
  // rate.
  EXPECT_EQ(Probe(dir / "out.wav").sampleRate, 44100);
}

TEST(BackgroundConverter, ACancelEndsTheRunWithoutOutput) {
  auto dir = keln::test::freshFolder("bg-cancel");
  WriteToneWave(dir / "in.wav", {44100, 2, 16, 1.0});
  std::promise<void> started;
  std::promise<void> go;
  std::shared_future<void> goSignal = go.get_future().share();
  // The function signals its start, then blocks on goSignal, so the test can request the cancel
  // before any encoding begins.
  BackgroundConverter job([&, goSignal](CAudioFileConverter& c, ConversionProgress& p) {
    started.set_value();
    goSignal.wait();
    AudioEncodingSettings_t ogg{AUDIO_FORMAT_OGG, 0, 44100, 128, 0, 2};
    return c.EncodeFile(p, (dir / "in.wav").string(), (dir / "out.ogg").string(), ogg);
  });
  started.get_future().wait();
  EXPECT_FALSE(job.Poll().finished);
  // Cancel comes before go is set, so EncodeFile begins with the cancel already requested, ends
  // with result 0 and status Cancelled, and leaves no out.ogg in dir.
  job.Cancel();
  go.set_value();
  BackgroundConverter::Snapshot end = job.Wait();
  EXPECT_TRUE(end.finished);
  EXPECT_EQ(end.result, 0);
  EXPECT_TRUE(end.cancelled);
  EXPECT_EQ(end.status, AudioStatus::Cancelled);
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"in.wav"});
}

TEST(BackgroundConverter, DestroyingARunningJobCancelsAndJoinsIt) {
  std::atomic<bool> sawCancel{false};
  std::promise<void> started;
  {
    // The function returns only once CancelRequested is true, so leaving the block can finish only
    // if destruction requests the cancel and waits for the thread; sawCancel being true afterwards
    // shows both.
    BackgroundConverter job([&](CAudioFileConverter&, ConversionProgress& p) {
      started.set_value();
      while (!p.CancelRequested())
        std::this_thread::yield();
      sawCancel = true;
      return 0;
    });
    started.get_future().wait();
  }
  EXPECT_TRUE(sawCancel);
}

TEST(BackgroundConverter, AFailureIsReportedWithItsReason) {
  auto dir = keln::test::freshFolder("bg-fail");
  // The source file does not exist, so the run fails without any cancel, and the snapshot's status
  // gives SourceOpen as the reason.
  auto job =
      BackgroundConverter::EncodeFile((dir / "missing.wav").string(), (dir / "out.mp3").string(),
                                      {AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2});
  BackgroundConverter::Snapshot end = job->Wait();
  EXPECT_EQ(end.result, 0);
  EXPECT_FALSE(end.cancelled);
  EXPECT_EQ(end.status, AudioStatus::SourceOpen);
}

}  // namespace
}  // namespace audio
