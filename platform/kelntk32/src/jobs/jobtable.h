#pragma once
// The device jobs of the engine: which device runs one, its status as a
// poll reads it, and the stop request. Each device has a slot whose status
// is a set of atomic values (and its last error under a small lock), so a
// poll from any thread reads it at once, without the engine lock and without
// waiting for the job. A job claims its devices before its start returns, so
// the first poll already sees them busy; it stores its outcome and frees them
// as its very last step. The engine's stop asks every job to stop and waits
// for each, joining the threads of background jobs.

#include "core/errorrecord.h"

#include <kelntk32/records.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace keln::tk::jobs {

// What tk_getcdrstatus_ex reports of one device.
class DeviceStatus {
 public:
  std::atomic<uint32_t> state{0};
  std::atomic<int32_t> total{0};
  std::atomic<int32_t> track{0};
  std::atomic<int32_t> buffer{0};
  std::atomic<uint32_t> currentTrack{0};
  std::atomic<uint16_t> speed{0};

  // The error of the device's last job (class and code 0 after success).
  void setError(const TKError_t& error);
  void snapshot(TKDeviceStatusEx_t& out) const;

 private:
  mutable std::mutex mutex_;
  TKError_t error_{};
};

// One job while it runs.
class RunningJob {
 public:
  // Set by tk_setcdrstatus, the engine's stop, or the user's interrupt.
  std::atomic<bool> stop{false};
  // The thread the job runs on: the caller's, or the engine thread's.
  std::atomic<std::thread::id> runner{};
};

class JobTable {
 public:
  JobTable() = default;
  JobTable(const JobTable&) = delete;
  JobTable& operator=(const JobTable&) = delete;
  // Joins what the engine's stop left (a thread handed over after it).
  ~JobTable();

  struct Slot {
    DeviceStatus status;
    std::shared_ptr<RunningJob> job;  // null while idle; under the table's lock
    std::thread thread;               // the last background job started from this slot
  };

  // Claims `devices` for a new job: each goes busy with state `state` and its
  // last error cleared. Null, with `err` filled, when one of them runs a job.
  std::shared_ptr<RunningJob> claim(const std::vector<std::string>& devices, uint32_t state,
                                    const char* function, TKError_t* err);
  // The slot of a device (made on first use).
  std::shared_ptr<Slot> slot(const std::string& device);
  // Hands the job's thread to the slot of its first device, to be joined.
  void adopt(const std::string& device, std::thread thread);
  // Ends a job: its devices get `error` and go idle, its waiters are told.
  void finish(const std::shared_ptr<RunningJob>& job, const TKError_t& error);
  // True when the device runs a job.
  [[nodiscard]] bool busy(const std::string& device);
  // True when the device's job works on its disc now (reading, writing,
  // erasing, formatting, closing, verifying): its tray stays shut.
  [[nodiscard]] bool working(const std::string& device);
  // Asks the device's job to stop; false when it runs none.
  [[nodiscard]] bool requestStop(const std::string& device);
  // Asks every job to stop and waits until all have ended (a job running
  // on the calling thread itself is not waited for); joins their threads.
  void stopAll();

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  std::map<std::string, std::shared_ptr<Slot>> slots_;
};

}  // namespace keln::tk::jobs
