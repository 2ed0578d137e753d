/*
 * Keeps one slot per device or unit id, holding its polled status, the job that owns it and the
 * last background thread started from it. claim, finish, adopt and stopAll change slots under the
 * table mutex, while the status values are atomics read without it. A job's life is claim, then
 * possibly adopt of its thread, then finish; stopAll waits on the condition variable that finish
 * signals. Threads are never joined while the table mutex is held.
 */
#include "jobs/jobtable.h"

#include <kelntk32/errors.h>

#include <cstring>

namespace keln::tk::jobs {

// Runs without the lock; any thread still left in a slot is waited for here.
JobTable::~JobTable() {
  for (auto& [id, s] : slots_)
    if (s->thread.joinable())
      s->thread.join();
}

void DeviceStatus::setError(const TKError_t& error) {
  std::lock_guard lock(mutex_);
  error_ = error;
}

void DeviceStatus::snapshot(TKDeviceStatusEx_t& out) const {
  // Each value is loaded on its own, so the fields may come from different moments of the job;
  // only the error is read under the status mutex.
  std::memset(&out, 0, sizeof out);
  out.State = state.load(std::memory_order_acquire);
  out.TotalProgress = total.load(std::memory_order_relaxed);
  out.TrackProgress = track.load(std::memory_order_relaxed);
  out.BufferFill = buffer.load(std::memory_order_relaxed);
  out.CurrentTrack = currentTrack.load(std::memory_order_relaxed);
  out.Speed = speed.load(std::memory_order_relaxed);
  std::lock_guard lock(mutex_);
  out.Error = error_;
}

std::shared_ptr<JobTable::Slot> JobTable::slot(const std::string& device) {
  std::lock_guard lock(mutex_);
  // operator[] inserts an empty pointer for an unknown id, which is filled at once, so every
  // caller gets a live slot.
  std::shared_ptr<Slot>& s = slots_[device];
  if (!s)
    s = std::make_shared<Slot>();
  return s;
}

std::shared_ptr<RunningJob> JobTable::claim(const std::vector<std::string>& devices, uint32_t state,
                                            const char* function, TKError_t* err) {
  std::vector<std::thread> ended;
  std::shared_ptr<RunningJob> job;
  {
    std::lock_guard lock(mutex_);
    // This first pass only checks, so a busy id refuses the job before any slot changes.
    for (const std::string& d : devices) {
      std::shared_ptr<Slot>& s = slots_[d];
      if (!s)
        s = std::make_shared<Slot>();
      if (s->job) {
        fail(err, TK_CLASS_ENGINE, TK_ERR_DEVICE_BUSY,
             format("%s: %s is busy with a job", function, d.c_str()));
        return nullptr;
      }
    }
    job = std::make_shared<RunningJob>();
    for (const std::string& d : devices) {
      Slot& s = *slots_[d];
      // The thread of the device's last job has ended its work; it is joined
      // below, out of the lock.
      if (s.thread.joinable())
        ended.push_back(std::move(s.thread));
      s.job = job;
      // The new job starts with a cleared error, zeroed progress and the state the spec gives.
      s.status.setError(TKError_t{});
      s.status.total = 0;
      s.status.track = 0;
      s.status.buffer = 0;
      s.status.currentTrack = 0;
      s.status.speed = 0;
      s.status.state.store(state, std::memory_order_release);
    }
  }
  // Joined outside the lock, so polls and other table calls do not wait on a thread that is
  // winding down.
  for (std::thread& t : ended)
    t.join();
  return job;
}

void JobTable::adopt(const std::string& device, std::thread thread) {
  std::thread earlier;
  {
    std::lock_guard lock(mutex_);
    std::shared_ptr<Slot>& s = slots_[device];
    if (!s)
      s = std::make_shared<Slot>();
    // Any earlier thread in the slot is swapped out and joined outside the lock.
    earlier = std::move(s->thread);
    s->thread = std::move(thread);
  }
  if (earlier.joinable())
    earlier.join();
}

void JobTable::finish(const std::shared_ptr<RunningJob>& job, const TKError_t& error) {
  {
    std::lock_guard lock(mutex_);
    // Every slot held by the job is released, devices and units alike.
    for (auto& [id, s] : slots_) {
      if (s->job != job)
        continue;
      s->status.setError(error);
      // Total and track keep their last values; state 0 marks the device idle.
      s->status.buffer = 0;
      s->status.speed = 0;
      s->status.state.store(0, std::memory_order_release);
      s->job.reset();
    }
  }
  // Notified after the lock is dropped, waking stopAll to check again.
  ended_.notify_all();
}

bool JobTable::busy(const std::string& device) {
  std::lock_guard lock(mutex_);
  auto it = slots_.find(device);
  return it != slots_.end() && it->second->job;
}

bool JobTable::working(const std::string& device) {
  std::lock_guard lock(mutex_);
  auto it = slots_.find(device);
  if (it == slots_.end() || !it->second->job)
    return false;
  const uint32_t state = it->second->status.state.load(std::memory_order_acquire);
  // States 5 through 10 inclusive count as work on the disc.
  return state >= 5 && state <= 10;
}

bool JobTable::requestStop(const std::string& device) {
  std::lock_guard lock(mutex_);
  auto it = slots_.find(device);
  if (it == slots_.end() || !it->second->job)
    return false;
  // Only the flag is set; the job sees it at its next stopRequested.
  it->second->job->stop = true;
  return true;
}

void JobTable::stopAll() {
  std::vector<std::thread> threads;
  {
    std::unique_lock lock(mutex_);
    const std::thread::id self = std::this_thread::get_id();
    auto others = [&] {
      for (auto& [id, s] : slots_)
        if (s->job && s->job->runner != self)
          return true;
      return false;
    };
    for (auto& [id, s] : slots_)
      if (s->job)
        s->job->stop = true;
    // Waits until no job is left except those whose runner is this thread; each finish wakes the
    // wait to check again.
    ended_.wait(lock, [&] { return !others(); });
    for (auto& [id, s] : slots_)
      if (s->thread.joinable())
        threads.push_back(std::move(s->thread));
  }
  for (std::thread& t : threads) {
    // A job's own thread stopping the engine (from a callback) cannot wait
    // for itself.
    if (t.get_id() == std::this_thread::get_id())
      t.detach();
    else
      t.join();
  }
}

}  // namespace keln::tk::jobs
