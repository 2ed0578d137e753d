#include <devices/devicejobthreads.h>

#include <kelnapi/recorder.h>
#include <kelntk32/errors.h>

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

// Passes a cancel of the GUI on to the engine once; true when one came.
bool forwardCancel(DeviceEntry_t& row, CRecorder* recorder) {
  if (!row.cancelRequest.exchange(0))
    return false;
  TKError_t err{};
  recorder->mf_SetCDRStatus(1, &err);
  row.cancelling.store(1, std::memory_order_relaxed);
  return true;
}

void copyStatus(DeviceEntry_t& row, const TKDeviceStatusEx_t& status) {
  row.trackProgress.store(status.TrackProgress, std::memory_order_relaxed);
  row.totalProgress.store(status.TotalProgress, std::memory_order_relaxed);
  row.bufferFill.store(status.BufferFill, std::memory_order_relaxed);
  row.state.store(static_cast<int32_t>(status.State), std::memory_order_relaxed);
  row.speed.store(static_cast<int32_t>(status.Speed), std::memory_order_relaxed);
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

void storeOutcome(DeviceEntry_t& row, bool success, const TKError_t& error,
                  const std::string& note = {}) {
  std::string text = DeviceResultText(row.activity, success, row.deviceNameCopy);
  if (!note.empty())
    text += note;
  row.SetOutcome(error, text);
}

}  // namespace

void SetDevicePollWait(DevicePollWait wait) {
  std::lock_guard<std::mutex> hold(waitLock());
  installedWait() = std::move(wait);
}

void DeviceJobThreadProc(DeviceEntry_t& row) {
  const DevicePollWait wait = currentWait();
  row.SetResultText("");
  CRecorder* recorder = row.recorder.get();
  const DeviceJob_t* job = row.job.get();
  if (!recorder || !job) {
    TKError_t err{};
    CToolkitObject::mf_SetErrorInfo(&err, TK_ERR_INVALID_ARGUMENT, 0);
    storeOutcome(row, false, err);
    return;
  }

  bool erasePending = job->eraseFirst && discNeedsErase(recorder);
  bool eraseStarted = false;
  bool erased = false;
  bool jobStarted = false;
  bool startFailed = false;
  bool cancelled = false;
  TKError_t startError{};
  auto status = std::make_unique<TKDeviceStatusEx_t>();

  for (bool done = false; !done;) {
    wait();
    if (forwardCancel(row, recorder))
      cancelled = true;
    TKError_t err{};
    *status = TKDeviceStatusEx_t{};
    recorder->mf_GetCDRStatusEx(status.get(), &err);
    if (status->State != 0) {
      // busy: the job or the erase goes on
    } else if (cancelled) {
      done = true;
    } else if (erasePending && !eraseStarted) {
      TKError_t eraseErr{};
      if (recorder->mf_EraseDisc(1, 0, &eraseErr, 0)) {
        eraseStarted = true;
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
      }
    }
    if (!startFailed)
      copyStatus(row, *status);
    if (!done)
      wait();
  }

  // A job that never started its engine work, or that the user stopped,
  // failed whatever the status of the device's last job says.
  if (startFailed) {
    storeOutcome(row, false, startError);
    return;
  }
  const bool success = jobStarted && !cancelled && status->Error.ErrorCode == 0;
  TKError_t error = status->Error;
  if (!jobStarted && error.ErrorCode == 0)
    CToolkitObject::mf_SetErrorInfo(&error, TK_ERR_INTERRUPTED, 0);
  storeOutcome(row, success, error,
               erased && job->eraseUnasked ? "; the disc was quick-erased first" : "");
}

void DeviceMonitorThreadProc(DeviceEntry_t& row) {
  const DevicePollWait wait = currentWait();
  row.SetResultText("");
  CRecorder* recorder = row.recorder.get();
  auto status = std::make_unique<TKDeviceStatusEx_t>();
  if (!recorder) {
    CToolkitObject::mf_SetErrorInfo(&status->Error, TK_ERR_INVALID_ARGUMENT, 0);
    storeOutcome(row, false, status->Error);
    return;
  }
  // The engine's background starts report busy before they return, so the
  // first poll sees the operation running unless it has already ended.
  for (bool done = false; !done;) {
    wait();
    forwardCancel(row, recorder);
    TKError_t err{};
    *status = TKDeviceStatusEx_t{};
    recorder->mf_GetCDRStatusEx(status.get(), &err);
    done = status->State == 0;
    copyStatus(row, *status);
    if (!done)
      wait();
  }
  storeOutcome(row, status->Error.ErrorCode == 0, status->Error);
}

}  // namespace devices
