/*
 * Carries a device job from its start to its end. Under the engine lock, runJob opens each
 * recorder, starts its drive's side of the job, adds the spec's units and claims every id in the
 * JobTable. Outside the lock it gives each device an EngineJobContext bound to its slot's status,
 * runs the check on the calling thread, and then runs the work either inline or on a new thread
 * adopted by the first device's slot. Once the ids are claimed, every path ends with
 * JobTable::finish carrying the outcome. The JobRun is shared, so a background thread keeps it,
 * its drive jobs and its staging folder alive.
 */
#include "jobs/jobrun.h"

#include <kelnaw32/remover.h>

#include "core/barrier.h"
#include "core/enginecore.h"
#include "core/freememory.h"
#include "core/leftovers.h"
#include "devices/recorderdevice.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace keln::tk::jobs {

namespace fs = std::filesystem;

namespace {

// DisplayPercentage types: the total bar, and the kinds of track progress
// whose animation the progress window follows.
constexpr int32_t kPercentTotal = 1;
constexpr int32_t kPercentErase = 7;
constexpr int32_t kPercentFixate = 8;
constexpr int32_t kPercentFormat = 9;
constexpr int32_t kPercentWriteTrack = 12;
constexpr int32_t kPercentCopyFiles = 14;
constexpr int32_t kPercentReadTrack = 16;

// Counts the staging folders this process makes, so two jobs on one device in one process still
// get different folder names.
std::atomic<uint64_t> g_stagingCount{0};

// A null failure gives an all-zero record, which finish stores as the success outcome; otherwise
// the text is prefixed with the API function's name.
TKError_t errorRecord(const char* function, const Failure* f) {
  TKError_t e{};
  if (f)
    fail(&e, f->errorClass, f->code, std::string(function) + ": " + f->text);
  return e;
}

// Runs a step; an exception that escapes becomes the job's failure.
bool runStep(JobRun& run, const JobStep& step, Failure& f) {
  bool ok = false;
  TKError_t escaped{};
  const bool ran = guarded(run.function, &escaped, false, [&] {
    ok = step(run, f);
    return true;
  });
  // guarded returned false because the step threw; the record it filled replaces whatever the step
  // had put in f.
  if (!ran)
    f = Failure{escaped.ErrorClass, escaped.ErrorCode, escaped.ErrorText};
  return ran && ok;
}

}  // namespace

bool EngineJobContext::stopRequested() {
  // A stop already set by requestStop, stopAll or an earlier interrupt wins without polling the
  // caller's callback again.
  if (job_.stop.load(std::memory_order_acquire))
    return true;
  // A caller that waits for the job stops it through its interrupt.
  if (callerWaits_ && callbacks_.GetUserInterrupt && callbacks_.GetUserInterrupt(nullptr)) {
    // Latched in the shared job, so the other devices' contexts and the job table see the
    // interrupt too, and the callback is not asked again.
    job_.stop = true;
    return true;
  }
  return false;
}

void EngineJobContext::setState(uint32_t state) {
  status_.state.store(state, std::memory_order_release);
  // Clearing the last reported values makes the first progress in the new state reach
  // DisplayPercentage, even when its number equals the last one of the previous state.
  lastTrack_ = lastTotal_ = -1;
}

void EngineJobContext::setSpeed(uint16_t speed) {
  status_.speed = speed;
}

void EngineJobContext::setBuffer(int percent) {
  status_.buffer = percent;
}

void EngineJobContext::setPhase(int low, int high) {
  low_ = low;
  high_ = high;
}

void EngineJobContext::setProgress(uint32_t track, int trackPercent, int totalPercent) {
  // Maps the drive's percent into the current phase: with a phase of 20 to 60, 50 percent becomes
  // 20 + 40 × 50 / 100 = 40.
  const int total = low_ + (high_ - low_) * totalPercent / 100;
  status_.currentTrack = track;
  status_.track = trackPercent;
  status_.total = total;
  if (!callbacks_.DisplayPercentage)
    return;
  const uint32_t state = status_.state.load(std::memory_order_relaxed);
  // Only reading, converting and writing have a track bar; type 0 here means no track percent is
  // reported at all.
  const int32_t trackType = state == kStateReading      ? kPercentReadTrack
                            : state == kStateConverting ? kPercentCopyFiles
                            : state == kStateWriting    ? kPercentWriteTrack
                                                        : 0;
  // Erasing, formatting and finalizing report on their own total types; every other state uses the
  // plain total bar.
  const int32_t totalType = state == kStateErasing      ? kPercentErase
                            : state == kStateFormatting ? kPercentFormat
                            : state == kStateFinalizing ? kPercentFixate
                                                        : kPercentTotal;
  // Only changes are reported, so a fast job does not drown the interface.
  if (trackType && track != 0 && trackPercent != lastTrack_) {
    lastTrack_ = trackPercent;
    callbacks_.DisplayPercentage(nullptr, trackPercent, trackType);
  }
  if (total != lastTotal_) {
    lastTotal_ = total;
    callbacks_.DisplayPercentage(nullptr, total, totalType);
  }
}

void EngineJobContext::line(const std::string& text) {
  EngineCore::instance().writeLine(text);
}

bool JobRun::staging(fs::path& out, Failure& f) {
  if (staging_.empty()) {
    // Named by the first device's id, the process id and the counter, as jobs/<id>.<pid>.3 under
    // the state folder; the run must hold at least one device.
    const fs::path folder = stateFolder / "jobs" /
                            (devices.front().id + "." + std::to_string(::getpid()) + "." +
                             std::to_string(++g_stagingCount));
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
      return refuse(f, TK_ERR_FILE_IO, folder.string() + ": cannot be made: " + ec.message());
    keln::noteMade(folder.parent_path());  // the engine's job folders, made now or at its start
    keln::noteMade(folder);
    // Set before the lock is tried, so the destructor still removes the folder when locking fails.
    staging_ = folder;
    stagingLock_ = holdFolder(folder);
    if (stagingLock_ < 0)
      return refuse(f, TK_ERR_FILE_IO,
                    folder.string() + ": cannot be locked for the job: " + std::strerror(errno));
  }
  // Later calls return the same folder without making or locking it again.
  out = staging_;
  return true;
}

fs::path JobRun::hostPath(const char* path) const {
  fs::path p(path ? path : "");
  // A null path gives the working folder itself; a relative path is joined to it, and the result
  // is normalized, so a/../b.iso under /w is /w/b.iso.
  return (p.is_absolute() ? p : workingFolder / p).lexically_normal();
}

bool JobRun::ask(const std::string& text) const {
  if (!callbacks.MessageDialog)
    return true;
  // Type 2 offers OK and Cancel; OK ends the dialog with 2.
  return (callbacks.MessageDialog(nullptr, text.c_str(), nullptr, 2, 2, nullptr) & 0xFFFF) == 2;
}

bool JobRun::reopenDrive(std::size_t index, Failure& f) {
  JobDevice& jd = devices[index];
  TKError_t e{};
  std::unique_ptr<DriveJob> fresh;
  // Finds the device by id in the engine's world under the engine lock and starts a new drive job
  // with the parameters saved when the job began.
  EngineCore::instance().run(function, &e, [&](EngineState& s) {
    for (Device& d : s.world.devices)
      if (d.id == jd.id)
        fresh = backendFor(s, d)->startJob(jd.params, f);
    return 1;
  });
  if (!fresh)
    return f.code ? false : refuse(f, TK_ERR_NOT_INITIALIZED, "the engine stopped");
  // The previous drive job stays alive while the new one starts and is destroyed by this
  // assignment.
  jd.drive = std::move(fresh);
  return true;
}

JobRun::~JobRun() {
  // A job folder that cannot go now is an ended process's at the next
  // start, which removes it.
  if (!staging_.empty())
    (void)keln::removeFolder(staging_);
  // The folder is removed while still locked; the lock is released last.
  if (stagingLock_ >= 0)
    ::close(stagingLock_);
}

int runJob(const JobSpec& spec, TKError_t* err) {
  EngineCore& core = EngineCore::instance();
  // Shared so that a background worker can keep the run after runJob has returned.
  auto run = std::make_shared<JobRun>();
  run->function = spec.function;
  run->background = spec.background;
  const int taken = core.run(spec.function, err, [&](EngineState& s) {
    std::vector<std::string> ids;
    for (TKHandle h : spec.devices) {
      // A failure here returns 0 before anything is claimed; drive jobs already started are
      // destroyed with run.
      Device* d = openRecorder(s, h, spec.function, err);
      if (!d)
        return 0;
      JobDevice jd;
      jd.id = d->id;
      jd.name = deviceText(*d);
      jd.kind = d->kind;
      jd.caps = d->caps;
      jd.params = recorderParams(s, *d).rec;
      Failure f;
      jd.drive = backendFor(s, *d)->startJob(jd.params, f);
      if (!jd.drive)
        return fail(err, f.errorClass, f.code, std::string(spec.function) + ": " + f.text);
      ids.push_back(jd.id);
      run->devices.push_back(std::move(jd));
    }
    std::vector<JobUnit> units = spec.units;
    // spec is const, so locked adds its units to this copy.
    if (spec.locked && !spec.locked(s, units, err))
      return 0;
    for (const JobUnit& u : units) {
      JobDevice jd;
      jd.id = u.id;
      jd.name = u.name;
      ids.push_back(jd.id);
      run->devices.push_back(std::move(jd));
    }
    // Claimed only after every drive has started and under the same lock, so the devices report
    // busy before runJob returns; one busy id refuses the whole job.
    run->job = core.jobs().claim(ids, spec.state, spec.function, err);
    if (!run->job)
      return 0;
    run->callbacks = s.callbacks;
    run->workingFolder = s.workingFolder;
    run->stateFolder = s.stateFolder;
    run->gen = s.genParams;
    return 1;
  });
  if (!taken)
    return 0;
  // Every device and unit gets a context writing to its slot's status; only a caller that waits
  // has its interrupt callback polled.
  for (JobDevice& d : run->devices)
    d.ctx = std::make_unique<EngineJobContext>(*run->job, core.jobs().slot(d.id)->status,
                                               run->callbacks, !spec.background);
  // Marks the caller's thread as the runner, so stopAll called from a callback on this thread does
  // not wait for this job.
  run->job->runner = std::this_thread::get_id();

  Failure f;
  // A failed check ends the job with its error, and the same record goes back to the caller.
  if (spec.check && !runStep(*run, spec.check, f)) {
    const TKError_t e = errorRecord(spec.function, &f);
    core.jobs().finish(run->job, e);
    if (err)
      *err = e;
    return 0;
  }
  if (!spec.background) {
    const bool ok = runStep(*run, spec.work, f);
    const TKError_t e = errorRecord(spec.function, ok ? nullptr : &f);
    std::shared_ptr<RunningJob> job = run->job;
    run.reset();  // the job's temporary files go before it ends
    core.jobs().finish(job, e);
    returnFreeMemory();
    if (!ok && err)
      *err = e;
    return ok ? 1 : 0;
  }
  const std::string first = run->devices.front().id;
  std::shared_ptr<RunningJob> job = run->job;
  std::thread worker;
  const bool started = guarded(spec.function, err, false, [&] {
    // The thread captures run by value and finishes the job itself, so the JobRun lives until both
    // this function and the thread have let go of it.
    worker = std::thread([run, work = spec.work]() mutable {
      run->job->runner = std::this_thread::get_id();
      Failure failure;
      const bool ok = runStep(*run, work, failure);
      const TKError_t e = errorRecord(run->function, ok ? nullptr : &failure);
      std::shared_ptr<RunningJob> ended = run->job;
      run.reset();
      EngineCore::instance().jobs().finish(ended, e);
      returnFreeMemory();
    });
    return true;
  });
  if (!started) {
    // No thread could be made: the job ends before it began.
    core.jobs().finish(job, err ? *err : TKError_t{});
    return 0;
  }
  // The thread is joined later by claim, adopt or stopAll on that slot, or by the table's
  // destructor.
  core.jobs().adopt(first, std::move(worker));
  return 1;
}

}  // namespace keln::tk::jobs
