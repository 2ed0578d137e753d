#pragma once
// BackgroundJob: one piece of work on a thread of its own, for an owner that
// polls its status and may ask it to stop (a device row's write, a file
// conversion, a transfer of many files).
//
// The owner (one thread, usually the GUI thread) starts the job once, reads
// Status() whenever it likes (from any thread), asks to cancel and joins.
// Cancel is a request on a flag that the work polls through its context; the
// thread is never killed. The outcome is decided only when the work has
// returned: until then the job reads as Running, and a job that was never
// started reads as NotStarted, so neither can read as a success.
//
// Threads: the work reports numbers and flags as atomics and texts under a
// small lock; the end is stored with release after the outcome, and loaded
// with acquire, so an owner that sees the end also sees the outcome. The
// destructor asks a running work to stop and joins it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <app/jobs/jobcontext.h>
#include <app/jobs/jobstatus.h>

namespace app {

class BackgroundJob {
 public:
  // The work: runs on the job's thread, reports through the context and
  // gives back its outcome. It is destroyed on that thread before the end
  // is published, so nothing it holds outlives the job's end.
  using Work = std::function<JobOutcome(JobContext& context)>;

  BackgroundJob() = default;
  ~BackgroundJob();
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;

  // Starts `work` on a new thread; the job reads Running from here on.
  // False, and nothing started, when the job has been started before, when
  // `work` is empty or when no thread can be made.
  [[nodiscard]] bool Start(Work work);
  // Asks the work to stop; the work decides when. Any thread; a request
  // after the end changes no outcome.
  void Cancel();
  // The work has returned and its outcome is in place. Any thread.
  bool Ended() const;
  // The snapshot. Any thread.
  JobStatus Status() const;
  // Waits for the work to return (at once when it has). The owner's thread
  // only, never the work's own.
  void Join();

 private:
  friend class JobContext;

  void Run(Work work);

  std::atomic<JobState> state_{JobState::NotStarted};
  std::atomic<bool> cancel_{false};
  std::atomic<bool> stopping_{false};
  std::atomic<int32_t> phase_{0};
  std::atomic<int32_t> totalPercent_{-1};
  std::atomic<int32_t> itemPercent_{-1};
  std::atomic<int32_t> bufferFill_{-1};
  std::atomic<int32_t> speed_{0};

  mutable std::mutex textLock_;
  // The item, its count and its name change together: under textLock_.
  int32_t item_ = 0;
  int32_t itemCount_ = 0;
  std::string itemName_;
  std::string statusText_;  // under textLock_
  JobOutcome outcome_;      // under textLock_; written once, before the end

  std::thread thread_;
};

}  // namespace app
