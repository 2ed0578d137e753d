/*
 * Runs a single Work function on its own thread and publishes its outcome to an owner that polls.
 * Start marks the job Running and spawns the thread, which calls Run. Run turns exceptions into
 * failures, narrows the end state, writes outcome_ under textLock_, then stores the state with
 * release. Status loads that state with acquire and adds the outcome fields only once the job has
 * ended. The destructor cancels and then joins.
 */
#include <app/jobs/backgroundjob.h>

#include <exception>
#include <system_error>
#include <utility>

namespace app {

BackgroundJob::~BackgroundJob() {
  // Cancelling first lets a work that polls CancelRequested end early instead of making Join wait
  // out its full run.
  Cancel();
  Join();
}

bool BackgroundJob::Start(Work work) {
  // state_ is NotStarted only before a first start or after a failed thread creation, so a second
  // Start returns false.
  if (!work || state_.load(std::memory_order_relaxed) != JobState::NotStarted)
    return false;
  // Running before the thread exists: a poll right after Start never sees
  // a job that has not begun.
  state_.store(JobState::Running, std::memory_order_relaxed);
  try {
    thread_ = std::thread([this, work = std::move(work)]() mutable { Run(std::move(work)); });
  } catch (const std::system_error&) {
    // Thread creation failed, so the state goes back and a later Start may try again.
    state_.store(JobState::NotStarted, std::memory_order_relaxed);
    return false;
  }
  return true;
}

void BackgroundJob::Run(Work work) {
  JobOutcome outcome;
  try {
    // Only BackgroundJob can build a JobContext; its constructor is private and the class is a
    // friend.
    JobContext context(*this);
    outcome = work(context);
  } catch (const std::exception& e) {
    // The exception's message is passed as the outcome's third argument, and the code is
    // kJobCodeException.
    outcome = JobOutcome::Failure(kJobCodeException, {}, e.what());
  } catch (...) {
    outcome = JobOutcome::Failure(kJobCodeException);
  }
  // What the work captured goes now, on this thread, before anyone can see
  // the end and free what it refers to.
  work = nullptr;
  JobState end = outcome.state;
  // Any other state the work returns, Running or NotStarted included, counts as Failed, so an
  // ended job reads as Succeeded, Cancelled or Failed only.
  if (end != JobState::Succeeded && end != JobState::Cancelled)
    end = JobState::Failed;
  {
    std::lock_guard<std::mutex> hold(textLock_);
    outcome_ = std::move(outcome);
    outcome_.state = end;
  }
  // This release store comes after outcome_ is written; Ended and Status load it with acquire and
  // so see the outcome.
  state_.store(end, std::memory_order_release);
}

void BackgroundJob::Cancel() {
  cancel_.store(true, std::memory_order_release);
}

bool BackgroundJob::Ended() const {
  const JobState s = state_.load(std::memory_order_acquire);
  return s != JobState::NotStarted && s != JobState::Running;
}

JobStatus BackgroundJob::Status() const {
  JobStatus s;
  s.state = state_.load(std::memory_order_acquire);
  s.cancelRequested = cancel_.load(std::memory_order_relaxed);
  s.stopping = stopping_.load(std::memory_order_relaxed);
  s.phase = phase_.load(std::memory_order_relaxed);
  s.totalPercent = totalPercent_.load(std::memory_order_relaxed);
  s.itemPercent = itemPercent_.load(std::memory_order_relaxed);
  s.bufferFill = bufferFill_.load(std::memory_order_relaxed);
  s.speed = speed_.load(std::memory_order_relaxed);
  std::lock_guard<std::mutex> hold(textLock_);
  s.item = item_;
  s.itemCount = itemCount_;
  s.itemName = itemName_;
  s.statusText = statusText_;
  // Before the end the code and texts keep JobStatus's defaults, so a running job shows no result.
  if (s.Ended()) {
    s.code = outcome_.code;
    s.resultText = outcome_.text;
    s.detail = outcome_.detail;
  }
  return s;
}

void BackgroundJob::Join() {
  // joinable is false for a job never started or already joined, so those calls return at once.
  if (thread_.joinable())
    thread_.join();
}

}  // namespace app
