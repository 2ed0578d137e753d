// A background job polled and cancelled from the test's thread: what the
// work reports shows in the snapshot, the outcome only once the work has
// returned, a job never started or stopped early never reads as a success,
// and no work outlives its job. Runs under ThreadSanitizer, which catches a
// value shared without the job's atomics or lock.
#include <app/jobs/backgroundjob.h>

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace app {
namespace {

void WaitForEnd(const BackgroundJob& job) {
  while (!job.Ended())
    std::this_thread::yield();
}

// A transfer of three files that stops after the second until the test
// lets it go on: per-file progress, texts, and the outcome kept back until
// the work has returned.
TEST(BackgroundJob, ReportsPerItemProgressAndTextsWhileRunningAndTheOutcomeOnlyAtTheEnd) {
  std::promise<void> secondDone, goOn;
  std::shared_future<void> go = goOn.get_future().share();
  BackgroundJob job;
  ASSERT_TRUE(job.Start([&secondDone, go](JobContext& ctx) {
    ctx.SetStatusText("Connecting");
    const char* names[] = {"a.wav", "b.wav", "c.wav"};
    for (int32_t i = 1; i <= 3; ++i) {
      ctx.SetItem(i, 3, names[i - 1]);
      ctx.SetItemPercent(100);
      ctx.SetTotalPercent(i * 100 / 3);
      if (i == 2) {
        ctx.SetPhase(8);
        ctx.SetBufferFill(75);
        ctx.SetSpeed(16);
        secondDone.set_value();
        go.wait();
      }
    }
    return JobOutcome::Success("3 files sent");
  }));

  secondDone.get_future().wait();
  JobStatus s = job.Status();
  EXPECT_EQ(s.state, JobState::Running);
  EXPECT_FALSE(s.Ended());
  EXPECT_EQ(s.item, 2);
  EXPECT_EQ(s.itemCount, 3);
  EXPECT_EQ(s.itemName, "b.wav");
  EXPECT_EQ(s.itemPercent, 100);
  EXPECT_EQ(s.totalPercent, 66);
  EXPECT_EQ(s.statusText, "Connecting");
  EXPECT_EQ(s.phase, 8);
  EXPECT_EQ(s.bufferFill, 75);
  EXPECT_EQ(s.speed, 16);
  EXPECT_EQ(s.resultText, "") << "no outcome before the work returns";

  goOn.set_value();
  WaitForEnd(job);
  s = job.Status();
  EXPECT_TRUE(s.Succeeded());
  EXPECT_EQ(s.resultText, "3 files sent");
  EXPECT_EQ(s.item, 3);
  EXPECT_EQ(s.itemName, "c.wav");
  EXPECT_EQ(s.totalPercent, 100);
  job.Join();
}

// Only an explicit success reads as one; whatever else the work gives, or
// throws, ends the job as a failure with what the work said.
TEST(BackgroundJob, TheOutcomeIsWhatTheWorkGaveAndNothingElseReadsAsSuccess) {
  struct Case {
    const char* name;
    BackgroundJob::Work work;
    JobState state;
    int32_t code;
    const char* text;
    const char* detail;
  };
  const Case cases[] = {
      {"success", [](JobContext&) { return JobOutcome::Success("done"); }, JobState::Succeeded, 0,
       "done", ""},
      {"failure",
       [](JobContext&) { return JobOutcome::Failure(2020, "Recording failed", "No disc"); },
       JobState::Failed, 2020, "Recording failed", "No disc"},
      {"cancelled", [](JobContext&) { return JobOutcome::Cancelled(7, "stopped"); },
       JobState::Cancelled, 7, "stopped", ""},
      {"default outcome", [](JobContext&) { return JobOutcome{}; }, JobState::Failed, 0, "", ""},
      {"still running",
       [](JobContext&) {
         return JobOutcome{JobState::Running, 0, "x", ""};
       },
       JobState::Failed, 0, "x", ""},
      {"not started",
       [](JobContext&) {
         return JobOutcome{JobState::NotStarted, 3, "", ""};
       },
       JobState::Failed, 3, "", ""},
      {"exception", [](JobContext&) -> JobOutcome { throw std::runtime_error("out of buffers"); },
       JobState::Failed, kJobCodeException, "", "out of buffers"},
      {"foreign exception", [](JobContext&) -> JobOutcome { throw 42; }, JobState::Failed,
       kJobCodeException, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BackgroundJob job;
    ASSERT_TRUE(job.Start(c.work));
    job.Join();
    ASSERT_TRUE(job.Ended());
    const JobStatus s = job.Status();
    EXPECT_EQ(s.state, c.state);
    EXPECT_EQ(s.Succeeded(), c.state == JobState::Succeeded);
    EXPECT_EQ(s.code, c.code);
    EXPECT_EQ(s.resultText, c.text);
    EXPECT_EQ(s.detail, c.detail);
  }
}

TEST(BackgroundJob, CancelIsARequestTheWorkTakesAndAnswers) {
  std::promise<void> started;
  BackgroundJob job;
  ASSERT_TRUE(job.Start([&started](JobContext& ctx) {
    started.set_value();
    while (!ctx.CancelRequested())
      std::this_thread::yield();
    ctx.ReportStopping();
    return JobOutcome::Cancelled();
  }));
  started.get_future().wait();
  EXPECT_FALSE(job.Status().cancelRequested);
  job.Cancel();
  EXPECT_TRUE(job.Status().cancelRequested);
  WaitForEnd(job);
  const JobStatus s = job.Status();
  EXPECT_TRUE(s.stopping);
  EXPECT_EQ(s.state, JobState::Cancelled);
  EXPECT_FALSE(s.Succeeded());
  job.Join();
}

// A job that never ran has no outcome to show, and a started job cannot be
// started again with other work.
TEST(BackgroundJob, NeverStartedNeverSucceedsAndStartsOnlyOnce) {
  BackgroundJob idle;
  EXPECT_FALSE(idle.Start(nullptr));
  EXPECT_EQ(idle.Status().state, JobState::NotStarted);
  EXPECT_FALSE(idle.Ended());
  EXPECT_FALSE(idle.Status().Succeeded());
  idle.Cancel();
  idle.Join();  // nothing to wait for
  EXPECT_EQ(idle.Status().state, JobState::NotStarted);

  BackgroundJob job;
  bool secondRan = false;
  ASSERT_TRUE(job.Start([](JobContext&) { return JobOutcome::Failure(1); }));
  EXPECT_FALSE(job.Start([&secondRan](JobContext&) {
    secondRan = true;
    return JobOutcome::Success();
  }));
  job.Join();
  EXPECT_FALSE(secondRan);
  EXPECT_EQ(job.Status().state, JobState::Failed);
  EXPECT_FALSE(job.Start([](JobContext&) { return JobOutcome::Success(); })) << "after the end";
  EXPECT_EQ(job.Status().state, JobState::Failed);
}

// The work's captures (a recorder, a file) are gone by the time the end is
// seen, so the owner may free what they refer to at once.
TEST(BackgroundJob, WhatTheWorkHoldsIsReleasedBeforeTheEndIsSeen) {
  auto resource = std::make_shared<int>(1);
  BackgroundJob job;
  ASSERT_TRUE(job.Start([held = resource](JobContext&) { return JobOutcome::Success(); }));
  WaitForEnd(job);
  EXPECT_EQ(resource.use_count(), 1);
  job.Join();
}

TEST(BackgroundJob, DestroyingARunningJobCancelsAndJoinsIt) {
  std::promise<void> started;
  bool sawCancel = false;
  {
    BackgroundJob job;
    ASSERT_TRUE(job.Start([&](JobContext& ctx) {
      started.set_value();
      while (!ctx.CancelRequested())
        std::this_thread::yield();
      sawCancel = true;
      return JobOutcome::Cancelled();
    }));
    started.get_future().wait();
  }
  EXPECT_TRUE(sawCancel);
}

}  // namespace
}  // namespace app
