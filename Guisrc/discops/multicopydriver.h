#pragma once
// MultiCopyDriver: what a run of multiple copies asks of the window and the
// devices it runs over. Recorders are named by their place in the run's list.

namespace discops {

// What getting a disc for a copy came to.
enum class DiscLoad {
  Loaded,   // a disc that takes the copy is in the drive
  Stopped,  // the user's Cancel at the disc prompt: no more copies there
  Busy,     // the recorder's row is held by another command
};

class MultiCopyDriver {
 public:
  virtual ~MultiCopyDriver() = default;
  // Gets a disc that takes the copy into the recorder. Its first copy goes
  // on the disc loaded when that will do; after a copy the recorder is
  // locked again, its tray opens on the copy, the user is asked for another
  // disc and the one loaded is checked. Unless Loaded, the recorder may
  // hold its lock.
  virtual DiscLoad LoadDisc(int recorder, bool first) = 0;
  // Starts the recorder's write job (a later copy first saves the
  // recorder's parameters for the job's end and sets the copy's). False when the job could
  // not be started; the recorder's lock may then be held.
  [[nodiscard]] virtual bool StartCopy(int recorder, bool first) = 0;
  // Gives a recorder that has no job back to the device table.
  virtual void Release(int recorder) = 0;
  // The copies made so far changed (or a copy failed).
  virtual void ShowProgress(int done, int total) = 0;
  // The recorder's copy failed. It is made again on another disc, unless
  // `again`: the copy before on this recorder failed the same way, which
  // another disc does not change, so the recorder makes no more copies.
  virtual void ReportFailure(int recorder, bool again) = 0;
  // Every copy is made.
  virtual void ReportFinished(int total) = 0;
  // No job runs and none will start while `remaining` copies are still to
  // be made: nothing more will happen by itself. `stopped`: the user's
  // Cancel at a disc prompt left the last recorder without a copy.
  virtual void ReportStalled(int remaining, int total, bool stopped) = 0;
};

}  // namespace discops
