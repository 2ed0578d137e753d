#pragma once
// JobContext: the work's side of a background job, handed to the work when
// its thread starts and valid until the work returns. Everything here is
// called from the job's own thread; what it reports shows in the owner's
// next snapshot.
#include <cstdint>
#include <string>

namespace app {

class BackgroundJob;

class JobContext {
 public:
  JobContext(const JobContext&) = delete;
  JobContext& operator=(const JobContext&) = delete;

  // True once the owner has asked the work to stop. Work checks it between
  // steps (every block, every file, every poll) and ends soon after.
  bool CancelRequested() const;
  // The work has taken the cancel request and is stopping (a device job has
  // passed it on to the engine): the owner may show that it is cancelling.
  void ReportStopping();

  // What the work does now, in its own numbers (a device job: the engine's
  // device state); 0 when it does nothing the owner shows.
  void SetPhase(int32_t phase);
  // Percentages of the whole work and of its current item; -1 clears one.
  void SetTotalPercent(int32_t percent);
  void SetItemPercent(int32_t percent);
  // The item the work has come to: `item` of `count` (from 1), and its name.
  void SetItem(int32_t item, int32_t count, const std::string& name);
  // A line about what the work does now ("Connecting").
  void SetStatusText(const std::string& text);
  void SetBufferFill(int32_t percent);
  void SetSpeed(int32_t speed);

 private:
  friend class BackgroundJob;
  explicit JobContext(BackgroundJob& job) : job_(job) {}

  BackgroundJob& job_;
};

}  // namespace app
