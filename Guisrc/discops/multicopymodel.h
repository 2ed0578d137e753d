#pragma once
// MultiCopyModel: the counting behind multiple copies of one source on
// several recorders at once, without widgets. Each recorder gets one write
// job at a time, on a disc checked first; when a job ends the copy is
// counted (or, when it failed, made again), the user is asked for another
// blank disc and the next job starts on the same recorder, until the
// copies are made. Never more jobs run than copies remain, so a recorder
// whose copy ends while the others are writing the last needed copies gets
// no question. The user's Cancel at a recorder's disc prompt ends that
// recorder's part; a copy that fails the same way twice in a row on a
// recorder is not made there a third time.
//
// The model never leaves the user waiting: when no job runs and copies
// remain (every start failed or was stopped), it says so once. Every
// recorder it was given locked is either running a job (whose end frees
// its row) or given back.
#include <optional>
#include <string>
#include <vector>

namespace discops {

class MultiCopyDriver;

class MultiCopyModel {
 public:
  // Where a recorder of the run stands.
  enum class RecorderState {
    Waiting,  // locked for the run, no job started yet
    Running,  // its job runs; the device table frees the row at the end
    Free,     // given back (its job ended, or it got none)
  };

  // `recorders` locked recorders, `copies` copies to make (at least 1).
  MultiCopyModel(int recorders, int copies, MultiCopyDriver& driver);

  // The first round: a first copy on each recorder in order while copies
  // remain, each on the disc it holds when that will do.
  void Begin();
  // A recorder's job has ended; `failure` says how a failed one failed.
  // Unknown recorders and recorders without a running job are ignored.
  void JobEnded(int recorder, bool succeeded, const std::string& failure = {});
  // The recorders still locked for the run without a job; the window gives
  // them back when it closes.
  std::vector<int> WaitingRecorders() const;

  int Total() const { return total_; }
  int Remaining() const { return remaining_; }
  int Running() const { return running_; }
  int Done() const { return total_ - remaining_; }
  bool Finished() const { return running_ == 0 && remaining_ == 0; }
  bool Stalled() const { return running_ == 0 && remaining_ > 0; }
  RecorderState State(int recorder) const;

 private:
  void StartOn(int recorder, bool first);
  void CheckStalled();

  MultiCopyDriver& driver_;
  std::vector<RecorderState> states_;
  // Per recorder: how its last job failed; none after a success.
  std::vector<std::optional<std::string>> lastFailure_;
  int total_;
  int remaining_;
  int running_ = 0;
  bool stallReported_ = false;
  bool stoppedByUser_ = false;  // the last recorder to go was stopped at its prompt
};

// The progress bar's position (0 to 100): done / total x 100, truncated.
int MultiCopyPercent(int done, int total);

}  // namespace discops
