#include <discops/multicopymodel.h>

#include <cstddef>

#include <discops/multicopydriver.h>

namespace discops {

MultiCopyModel::MultiCopyModel(int recorders, int copies, MultiCopyDriver& driver)
    : driver_(driver),
      states_(static_cast<std::size_t>(recorders > 0 ? recorders : 0), RecorderState::Waiting),
      total_(copies > 0 ? copies : 1),
      remaining_(total_) {}

MultiCopyModel::RecorderState MultiCopyModel::State(int recorder) const {
  if (recorder < 0 || recorder >= static_cast<int>(states_.size()))
    return RecorderState::Free;
  return states_[static_cast<std::size_t>(recorder)];
}

void MultiCopyModel::Begin() {
  for (int r = 0; r < static_cast<int>(states_.size()); ++r)
    driver_.Eject(r);
  driver_.AskForDiscs();
  for (int r = 0; r < static_cast<int>(states_.size()); ++r)
    StartOn(r, true);
  CheckStalled();
}

void MultiCopyModel::JobEnded(int recorder, bool succeeded) {
  if (State(recorder) != RecorderState::Running)
    return;
  states_[static_cast<std::size_t>(recorder)] = RecorderState::Free;
  --running_;
  if (succeeded)
    --remaining_;
  driver_.ShowProgress(Done(), total_);
  if (!succeeded)
    driver_.ReportFailure(recorder);
  if (Finished()) {
    driver_.ReportFinished(total_);
    return;
  }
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
  if (!first)
    driver_.AskForAnotherDisc(recorder);
  if (driver_.StartCopy(recorder, first)) {
    state = RecorderState::Running;
    return;
  }
  --running_;
  driver_.Release(recorder);
  state = RecorderState::Free;
}

void MultiCopyModel::CheckStalled() {
  if (!Stalled() || stallReported_)
    return;
  stallReported_ = true;
  driver_.ReportStalled(remaining_, total_);
}

int MultiCopyPercent(int done, int total) {
  if (total <= 0)
    return 0;
  return static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * 100.0);
}

}  // namespace discops
