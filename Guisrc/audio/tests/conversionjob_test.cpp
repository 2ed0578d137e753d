// A conversion as a background job: polled and cancelled from another
// thread, joined before it goes away, with no output after a cancel.
#include <audio/conversionjob.h>
#include <controls/audio/testing/audiofixtures.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <atomic>
#include <future>
#include <thread>

#include <audio/tests/audiotestsupport.h>

namespace audio {
namespace {

namespace fs = std::filesystem;
using app::JobState;
using app::JobStatus;
using keln::controls::testing::Probe;
using keln::controls::testing::WriteToneWave;
using test::FilesIn;

// The polling loop requires totalPercent never to decrease. Join is called before the final status
// is read. The 22.05 kHz input must come out at 44.1 kHz.
TEST(ConversionJob, RunsToTheEndWhileTheCallerPolls) {
  auto dir = keln::test::freshFolder("bg-run");
  WriteToneWave(dir / "in.wav", {22050, 1, 16, 2.0});
  auto job = StartCDWaveConversion((dir / "in.wav").string(), (dir / "out.wav").string());
  ASSERT_NE(job, nullptr);
  int32_t last = -1;
  for (JobStatus s = job->Status(); !s.Ended(); s = job->Status()) {
    EXPECT_GE(s.totalPercent, last);  // never goes back
    last = s.totalPercent;
  }
  job->Join();
  const JobStatus end = job->Status();
  EXPECT_EQ(end.state, JobState::Succeeded);
  EXPECT_EQ(end.totalPercent, 100);
  EXPECT_EQ(Probe(dir / "out.wav").sampleRate, 44100);
}

TEST(ConversionJob, ACancelEndsTheRunWithoutOutput) {
  auto dir = keln::test::freshFolder("bg-cancel");
  WriteToneWave(dir / "in.wav", {44100, 2, 16, 1.0});
  std::promise<void> started;
  std::promise<void> go;
  // The shared future is captured by value, and the other objects by reference. The job waits on
  // it, so the cancel is requested before EncodeFile begins.
  std::shared_future<void> goSignal = go.get_future().share();
  auto job = StartConversionJob([&, goSignal](CAudioFileConverter& c, ConversionProgress& p) {
    started.set_value();
    goSignal.wait();
    AudioEncodingSettings_t ogg{AUDIO_FORMAT_OGG, 0, 44100, 128, 0, 2};
    return c.EncodeFile(p, (dir / "in.wav").string(), (dir / "out.ogg").string(), ogg);
  });
  ASSERT_NE(job, nullptr);
  started.get_future().wait();
  EXPECT_FALSE(job->Status().Ended());
  // Cancel happens while the job's function is still waiting. Only then is it released, so the
  // encoder sees the cancel request from the very start.
  job->Cancel();
  go.set_value();
  job->Join();
  const JobStatus end = job->Status();
  EXPECT_TRUE(end.Ended());
  EXPECT_FALSE(end.Succeeded());
  EXPECT_EQ(end.state, JobState::Cancelled);
  // ConversionStatus turns the job's end status into the converter's reason for stopping.
  EXPECT_EQ(ConversionStatus(end), AudioStatus::Cancelled);
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"in.wav"});
}

// The worker spins until it sees a cancel request, so it can only finish because the job's
// destruction at the end of the block asked it to cancel. sawCancel is then checked after the
// block.
TEST(ConversionJob, DestroyingARunningJobCancelsAndJoinsIt) {
  std::atomic<bool> sawCancel{false};
  std::promise<void> started;
  {
    auto job = StartConversionJob([&](CAudioFileConverter&, ConversionProgress& p) {
      started.set_value();
      while (!p.CancelRequested())
        std::this_thread::yield();
      sawCancel = true;
      return 0;
    });
    ASSERT_NE(job, nullptr);
    started.get_future().wait();
  }
  EXPECT_TRUE(sawCancel);
}

TEST(ConversionJob, AFailureIsReportedWithItsReason) {
  auto dir = keln::test::freshFolder("bg-fail");
  // The source does not exist, so the job must end as Failed with SourceOpen as its reason.
  auto job = StartEncoding((dir / "missing.wav").string(), (dir / "out.mp3").string(),
                           {AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2});
  ASSERT_NE(job, nullptr);
  job->Join();
  const JobStatus end = job->Status();
  EXPECT_EQ(end.state, JobState::Failed);
  EXPECT_EQ(ConversionStatus(end), AudioStatus::SourceOpen);
}

}  // namespace
}  // namespace audio
