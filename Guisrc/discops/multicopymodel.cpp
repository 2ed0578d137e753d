/*
 * Keeps MultiCopyModel's counts: each recorder's state, copies remaining, jobs running and each
 * recorder's last failure text. Begin tries a first copy on every recorder in order. JobEnded
 * updates the counts, reports through the driver and tries the next copy on the same recorder.
 * Both end in CheckStalled, which reports a stall at most once.
 */
#include <discops/multicopymodel.h>

#include <cstddef>

#include <discops/multicopydriver.h>

namespace discops {

// Negative recorder counts give no recorders, and copies below 1 become 1. The member order puts
// states_ before lastFailure_ and total_ before remaining_, so both initialisers read values
// already set.
MultiCopyModel::MultiCopyModel(int recorders, int copies, MultiCopyDriver& driver)
    : driver_(driver),
      states_(static_cast<std::size_t>(recorders > 0 ? recorders : 0), RecorderState::Waiting),
      lastFailure_(states_.size()),
      total_(copies > 0 ? copies : 1),
      remaining_(total_) {}

MultiCopyModel::RecorderState MultiCopyModel::State(int recorder) const {
  if (recorder < 0 || recorder >= static_cast<int>(states_.size()))
    return RecorderState::Free;
  return states_[static_cast<std::size_t>(recorder)];
}

void MultiCopyModel::Begin() {
  for (int r = 0; r < static_cast<int>(states_.size()); ++r)
    StartOn(r, true);
  CheckStalled();
}

void MultiCopyModel::JobEnded(int recorder, bool succeeded, const std::string& failure) {
  if (State(recorder) != RecorderState::Running)
    return;
  const auto at = static_cast<std::size_t>(recorder);
  states_[at] = RecorderState::Free;
  --running_;
  // A failure that came before on this recorder comes again on the next
  // disc too: a loop of prompts and failures would wait on an answer that
  // cannot change it.
  bool again = false;
  if (succeeded) {
    --remaining_;
    lastFailure_[at].reset();
  } else {
    // A success resets the recorder's optional, so a first failure after it never counts as again.
    // The failures "x" then "x" give again; "x" then "y" do not.
    again = lastFailure_[at] == failure;
    lastFailure_[at] = failure;
  }
  driver_.ShowProgress(Done(), total_);
  if (!succeeded)
    driver_.ReportFailure(recorder, again);
  if (Finished()) {
    driver_.ReportFinished(total_);
    return;
  }
  // A repeated failure leaves the recorder Free with no further start.
  if (!again)
    StartOn(recorder, false);
  CheckStalled();
}

std::vector<int> MultiCopyModel::WaitingRecorders() const {
  std::vector<int> waiting;
  for (int r = 0; r < static_cast<int>(states_.size()); ++r) {
    if (states_[static_cast<std::size_t>(r)] == RecorderState::Waiting)
      waiting.push_back(r);
  }
  return waiting;
}

void MultiCopyModel::StartOn(int recorder, bool first) {
  RecorderState& state = states_[static_cast<std::size_t>(recorder)];
  // With 2 copies remaining and 2 jobs running, a third recorder gets no copy. It is released if
  // still Waiting; a Free one stays as it is.
  if (running_ >= remaining_) {
    // No copy for this recorder: a recorder that came locked goes back now
    // rather than staying locked until the window closes.
    if (state == RecorderState::Waiting) {
      driver_.Release(recorder);
      state = RecorderState::Free;
    }
    return;
  }
  ++running_;
  const DiscLoad load = driver_.LoadDisc(recorder, first);
  // StartCopy is only called after Loaded. On either failure running_ is given back and the
  // recorder is released.
  if (load == DiscLoad::Loaded && driver_.StartCopy(recorder, first)) {
    state = RecorderState::Running;
    stoppedByUser_ = false;
    return;
  }
  // A later successful start clears this flag, so the stall report says stopped only when the last
  // failed start was a Cancel.
  stoppedByUser_ = load == DiscLoad::Stopped;
  --running_;
  driver_.Release(recorder);
  state = RecorderState::Free;
}

void MultiCopyModel::CheckStalled() {
  if (!Stalled() || stallReported_)
    return;
  stallReported_ = true;
  driver_.ReportStalled(remaining_, total_, stoppedByUser_);
}

int MultiCopyPercent(int done, int total) {
  if (total <= 0)
    return 0;
  // The quotient is truncated: 2 of 3 gives 66, and a done count above total goes past 100.
  return static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * 100.0);
}

}  // namespace discops
