#pragma once
// MultiCopyDriver: what a run of multiple copies asks of the window and the
// devices it runs over. Recorders are named by their place in the run's list.

namespace discops {

class MultiCopyDriver {
 public:
  virtual ~MultiCopyDriver() = default;
  // Opens the recorder's tray.
  virtual void Eject(int recorder) = 0;
  // One question before the first copies: load blank discs in every recorder.
  virtual void AskForDiscs() = 0;
  // Opens the recorder's tray and asks for another blank disc in it.
  virtual void AskForAnotherDisc(int recorder) = 0;
  // Closes the tray, locks the recorder and starts its write job (a later
  // copy also saves the recorder's parameters for the job's end). False
  // when the job could not be started; the recorder's lock may then be held.
  [[nodiscard]] virtual bool StartCopy(int recorder, bool first) = 0;
  // Gives a recorder that has no job back to the device table.
  virtual void Release(int recorder) = 0;
  // The copies made so far changed (or a copy failed).
  virtual void ShowProgress(int done, int total) = 0;
  // The recorder's copy failed; it is made again.
  virtual void ReportFailure(int recorder) = 0;
  // Every copy is made.
  virtual void ReportFinished(int total) = 0;
  // No job runs and none could be started while `remaining` copies are
  // still to be made: nothing more will happen by itself.
  virtual void ReportStalled(int remaining, int total) = 0;
};

}  // namespace discops
