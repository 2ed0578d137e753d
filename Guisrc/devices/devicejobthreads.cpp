#include <devices/devicejobthreads.h>

#include <kelnapi/recorder.h>
#include <kelntk32/errors.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <devices/devicetexts.h>

namespace devices {

namespace {

// Disc information read for the erase-first check: the engine's mode with
// the information the check needs.
constexpr uint16_t kDiscInfoMode = 0x13E;
constexpr uint64_t kMediaRewritable = 0x2;
constexpr uint32_t kDiscKindBlank = 1;

std::mutex& waitLock() {
  static std::mutex lock;
  return lock;
}

DevicePollWait& installedWait() {
  static DevicePollWait wait;
  return wait;
}

DevicePollWait currentWait() {
  std::lock_guard<std::mutex> hold(waitLock());
  if (installedWait())
    return installedWait();
  return [] { std::this_thread::sleep_for(std::chrono::milliseconds(500)); };
}

// Device states a row shows while its worker, not yet the engine, works.
constexpr int32_t kStateBusy = 1;
constexpr int32_t kStateChecking = 3;
constexpr int32_t kStateDiscInfo = 4;

// Passes the owner's cancel on to the engine, once: `forwarded` says it has.
void forwardCancel(app::JobContext& context, CRecorder* recorder, bool& forwarded) {
  if (forwarded || !context.CancelRequested())
    return;
  TKError_t err{};
  // Refused only when the device runs no job any more: the next poll sees
  // it idle and the job ends all the same.
  (void)recorder->mf_SetCDRStatus(1, &err);
  context.ReportStopping();
  forwarded = true;
}

void reportStatus(app::JobContext& context, const TKDeviceStatusEx_t& status) {
  context.SetItemPercent(status.TrackProgress);
  context.SetTotalPercent(status.TotalProgress);
  context.SetBufferFill(status.BufferFill);
  context.SetPhase(static_cast<int32_t>(status.State));
  context.SetSpeed(static_cast<int32_t>(status.Speed));
}

// What the row shows before the engine's work runs: what the worker does,
// with no progress. An idle device still reports its last job's figures
// (100 % of a write that ended before), which are not this job's.
void reportPreparing(app::JobContext& context, int32_t state) {
  TKDeviceStatusEx_t nothing{};
  nothing.State = static_cast<uint32_t>(state);
  reportStatus(context, nothing);
}

// Polls the device; its status goes to the row while it works. A device
// whose status cannot be read is taken as idle with the read's error, so
// its job ends as failed rather than as written.
void poll(CRecorder* recorder, app::JobContext& context, TKDeviceStatusEx_t& status) {
  TKError_t err{};
  status = TKDeviceStatusEx_t{};
  if (!recorder->mf_GetCDRStatusEx(&status, &err)) {
    status = TKDeviceStatusEx_t{};
    status.Error = err;
    return;
  }
  if (status.State != 0)
    reportStatus(context, status);
}

// A rewritable disc that holds something: the job quick-erases it first.
bool discNeedsErase(CRecorder* recorder) {
  // The record is large: never on a worker's stack.
  auto disc = std::make_unique<TKDiscInfoEx_t>();
  TKError_t err{};
  if (!recorder->mf_DiscInfo(disc.get(), &err, 0, kDiscInfoMode))
    return false;
  return (disc->mediaFlags & kMediaRewritable) != 0 && disc->discKind != kDiscKindBlank;
}

// A job that ended without success after the user's cancel was stopped by it
// when it had not begun its engine work or the engine says it stopped on
// request; any other failure is the failure it reports.
bool stoppedByRequest(bool engineWorkStarted, const TKError_t& error) {
  return !engineWorkStarted || error.ErrorCode == TK_ERR_INTERRUPTED;
}

// Starts the job's engine work in the background; false when refused.
bool startJob(const DeviceJob_t& job, CRecorder* recorder, TKError_t& err) {
  switch (job.kind) {
    case DEVJOB_WRITE_VOLUME:
      return recorder->mf_WriteVolume(0, job.volumePath, &err, job.writeFlags) != 0;
    case DEVJOB_WRITE_TRACKLIST:
      return recorder->mf_WriteTrackList(job.trackList, 0, &err, job.writeFlags) != 0;
    case DEVJOB_WRITE_DDP:
      return recorder->mf_WriteDDPDir(job.ddpFolder, job.ddpSecondPath, 0, &err, job.writeFlags) !=
             0;
    default:
      CToolkitObject::mf_SetErrorInfo(&err, TK_ERR_INVALID_ARGUMENT, 0);
      return false;
  }
}

// The row's result text for the outcome, with the engine's error behind it.
// A job the user stopped reads as stopped, not as failed.
app::JobOutcome outcome(const DeviceEntry_t& row, bool success, bool cancelled,
                        const TKError_t& error, const std::string& note = {}) {
  std::string text = cancelled && !success
                         ? DeviceCancelledText(row.activity, row.deviceNameCopy)
                         : DeviceResultText(row.activity, success, row.deviceNameCopy);
  if (!note.empty())
    text += note;
  const app::JobState state = success     ? app::JobState::Succeeded
                              : cancelled ? app::JobState::Cancelled
                                          : app::JobState::Failed;
  return {state, static_cast<int32_t>(error.ErrorCode), text,
          std::string(error.ErrorText, strnlen(error.ErrorText, sizeof error.ErrorText))};
}

}  // namespace

void SetDevicePollWait(DevicePollWait wait) {
  std::lock_guard<std::mutex> hold(waitLock());
  installedWait() = std::move(wait);
}

app::JobOutcome DeviceJobThreadProc(const DeviceEntry_t& row, app::JobContext& context) {
  const DevicePollWait wait = currentWait();
  CRecorder* recorder = row.recorder.get();
  const DeviceJob_t* job = row.job.get();
  if (!recorder || !job) {
    TKError_t err{};
    CToolkitObject::mf_SetErrorInfo(&err, TK_ERR_INVALID_ARGUMENT, 0);
    return outcome(row, false, false, err);
  }

  reportPreparing(context, job->eraseFirst ? kStateDiscInfo : kStateChecking);
  bool erasePending = job->eraseFirst && discNeedsErase(recorder);
  reportPreparing(context, kStateChecking);
  bool eraseStarted = false;
  bool erased = false;
  bool jobStarted = false;
  bool startFailed = false;
  bool cancelled = false;
  TKError_t startError{};
  auto status = std::make_unique<TKDeviceStatusEx_t>();

  for (bool done = false; !done;) {
    wait();
    forwardCancel(context, recorder, cancelled);
    poll(recorder, context, *status);
    if (status->State != 0) {
      // busy: the job or the erase goes on
    } else if (cancelled) {
      done = true;
    } else if (erasePending && !eraseStarted) {
      TKError_t eraseErr{};
      if (recorder->mf_EraseDisc(1, 0, &eraseErr, 0)) {
        eraseStarted = true;
        poll(recorder, context, *status);
      } else {
        erasePending = false;  // a refused erase is dropped; the write decides
      }
    } else if (jobStarted) {
      done = true;
    } else {
      if (eraseStarted) {
        erased = status->Error.ErrorCode == 0;
        erasePending = eraseStarted = false;
      }
      if (!startJob(*job, recorder, startError)) {
        startFailed = true;
        done = true;
      } else {
        jobStarted = true;
        // The start returns with the device busy: the row shows the job's
        // own state and progress from now on.
        poll(recorder, context, *status);
      }
    }
    if (!done)
      wait();
  }

  // A job that never started its engine work failed, or was stopped, whatever
  // the status of the device's last job says. A job whose engine work ended
  // well is written, even when a stop came too late to take.
  if (startFailed)
    return outcome(row, false, false, startError);
  const bool success = jobStarted && status->Error.ErrorCode == 0;
  TKError_t error = status->Error;
  // Before the job's own engine work the device's status is its last job's,
  // unless this job's erase was stopped: what it left is in the status.
  if (!jobStarted && !(eraseStarted && error.ErrorCode != 0)) {
    error = TKError_t{};
    CToolkitObject::mf_SetErrorInfo(&error, TK_ERR_INTERRUPTED, 0);
  }
  return outcome(row, success, cancelled && stoppedByRequest(jobStarted, error), error,
                 erased && job->eraseUnasked ? "; the disc was quick-erased first" : "");
}

app::JobOutcome DeviceMonitorThreadProc(const DeviceEntry_t& row, app::JobContext& context) {
  const DevicePollWait wait = currentWait();
  CRecorder* recorder = row.recorder.get();
  auto status = std::make_unique<TKDeviceStatusEx_t>();
  if (!recorder) {
    CToolkitObject::mf_SetErrorInfo(&status->Error, TK_ERR_INVALID_ARGUMENT, 0);
    return outcome(row, false, false, status->Error);
  }
  // The engine's background starts report busy before they return, so the
  // first poll sees the operation running unless it has already ended.
  reportPreparing(context, kStateBusy);
  bool cancelled = false;
  for (bool done = false; !done;) {
    wait();
    forwardCancel(context, recorder, cancelled);
    poll(recorder, context, *status);
    done = status->State == 0;
    if (!done)
      wait();
  }
  const bool success = status->Error.ErrorCode == 0;
  return outcome(row, success, cancelled && stoppedByRequest(true, status->Error), status->Error);
}

}  // namespace devices
