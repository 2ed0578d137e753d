#pragma once
// What a background job's owner reads about it: a value snapshot taken from
// any thread, and the outcome the work gives back when it ends.
#include <cstdint>
#include <string>
#include <utility>

namespace app {

enum class JobState : int32_t {
  NotStarted,  // never started, or its thread could not be made
  Running,     // started and not yet ended
  Succeeded,
  Failed,
  Cancelled,  // stopped at the owner's request before it was done
};

// The code of a job whose work ended by an exception instead of returning.
inline constexpr int32_t kJobCodeException = -1;

// What the work returns when it is done. Nothing but an explicit success
// reads as one: a default outcome is a failure.
struct JobOutcome {
  JobState state = JobState::Failed;  // Succeeded, Failed or Cancelled
  int32_t code = 0;                   // the work's own result or error code
  std::string text;                   // the line the owner shows
  std::string detail;                 // the longer explanation behind it

  [[nodiscard]] static JobOutcome Success(std::string text = {}) {
    return {JobState::Succeeded, 0, std::move(text), {}};
  }
  [[nodiscard]] static JobOutcome Failure(int32_t code, std::string text = {},
                                          std::string detail = {}) {
    return {JobState::Failed, code, std::move(text), std::move(detail)};
  }
  [[nodiscard]] static JobOutcome Cancelled(int32_t code = 0, std::string text = {},
                                            std::string detail = {}) {
    return {JobState::Cancelled, code, std::move(text), std::move(detail)};
  }
};

// One look at a job. The live part is what the work last reported (each
// value on its own: a snapshot taken while the work reports may mix an
// older value of one with a newer one of another); the outcome is filled
// only once the job has ended.
struct JobStatus {
  JobState state = JobState::NotStarted;
  bool cancelRequested = false;  // the owner asked the work to stop
  bool stopping = false;         // the work has taken that request and is stopping

  // --- live, as the work reports them
  int32_t phase = 0;          // what the work does now, in its own numbers; 0 nothing
  int32_t totalPercent = -1;  // -1: not reported
  int32_t itemPercent = -1;   // of the current item (a file, a track)
  int32_t item = 0;           // the current item, counted from 1; 0 none
  int32_t itemCount = 0;
  int32_t bufferFill = -1;  // percent
  int32_t speed = 0;        // 0: not reported
  std::string itemName;
  std::string statusText;

  // --- the outcome, once ended
  int32_t code = 0;
  std::string resultText;
  std::string detail;

  bool Ended() const {
    return state == JobState::Succeeded || state == JobState::Failed ||
           state == JobState::Cancelled;
  }
  bool Succeeded() const { return state == JobState::Succeeded; }
};

}  // namespace app
