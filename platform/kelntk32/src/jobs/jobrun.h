#pragma once
// Running a device job: the devices are taken and claimed under the engine
// lock (so they report busy before the start returns), the job is checked on
// the caller's thread, and its work then runs outside the engine lock, on
// the caller's thread when the caller waits or on an engine thread of its
// own. While it runs it reports through one JobContext per device: the
// device's polled status, DisplayPercentage and WriteLine as it goes, and a
// stop request checked at every block.

#include "devices/devicebackend.h"
#include "jobs/jobtable.h"
#include "world/world.h"

#include <kelntk32/engine.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace keln::tk::jobs {

class EngineJobContext : public JobContext {
 public:
  EngineJobContext(RunningJob& job, DeviceStatus& status, const SUserFunc& callbacks,
                   bool callerWaits)
      : job_(job), status_(status), callbacks_(callbacks), callerWaits_(callerWaits) {}

  [[nodiscard]] bool stopRequested() override;
  void setState(uint32_t state) override;
  void setSpeed(uint16_t speed) override;
  void setProgress(uint32_t track, int trackPercent, int totalPercent) override;
  void setBuffer(int percent) override;
  void line(const std::string& text) override;

  // The share of the job that the drive's next operations fill: their 0 to
  // 100 percent become `low` to `high` of the job's total.
  void setPhase(int low, int high);

 private:
  RunningJob& job_;
  DeviceStatus& status_;
  SUserFunc callbacks_;
  bool callerWaits_;
  int low_ = 0;
  int high_ = 100;
  int lastTrack_ = -1;
  int lastTotal_ = -1;
};

// A device taken for a job.
struct JobDevice {
  std::string id;
  std::string name;  // its drive and model ("E: ACME Burner"), for the texts
  uint32_t kind = 0;
  RecorderCaps caps;
  RecParamsEx_t params{};  // without its blocks
  std::unique_ptr<DriveJob> drive;
  std::unique_ptr<EngineJobContext> ctx;
};

// One job on its way.
struct JobRun {
  const char* function = "";
  std::shared_ptr<RunningJob> job;
  std::vector<JobDevice> devices;
  bool background = false;
  SUserFunc callbacks{};
  std::filesystem::path workingFolder;
  std::filesystem::path stateFolder;
  GenParamsEx_t gen{};

  JobDevice& device(std::size_t i = 0) { return devices[i]; }
  EngineJobContext& ctx(std::size_t i = 0) { return *devices[i].ctx; }
  // A folder of the job's own for its temporary files, made on first use,
  // held locked while the job runs (so no start-up sweep takes it) and
  // removed with everything in it when the job ends.
  [[nodiscard]] bool staging(std::filesystem::path& out, Failure& f);
  // A host path the caller gave, taken relative to the working folder.
  std::filesystem::path hostPath(const char* path) const;
  // Asks the user to do something (OK or Cancel, through MessageDialog);
  // true for OK, and without a MessageDialog callback.
  [[nodiscard]] bool ask(const std::string& text) const;
  // The drive's side of the job made anew, for the disc loaded since.
  [[nodiscard]] bool reopenDrive(std::size_t index, Failure& f);
  JobRun() = default;
  JobRun(const JobRun&) = delete;
  JobRun& operator=(const JobRun&) = delete;
  ~JobRun();

 private:
  std::filesystem::path staging_;
  int stagingLock_ = -1;
};

using JobStep = std::function<bool(JobRun& run, Failure& f)>;

// What a job takes besides recorders: the tape unit, the DDP writer, the
// checksum checker. It is claimed like a device (a second job on it is
// refused as busy, the engine's stop reaches it) and reports through a
// context of its own, but drives no disc (its JobDevice has no drive).
struct JobUnit {
  std::string id;    // never a device id of the world (those hold no blank)
  std::string name;  // for the texts
};

struct JobSpec {
  JobSpec(const char* function, std::vector<TKHandle> devices, uint32_t state,
          bool background = false)
      : function(function), devices(std::move(devices)), background(background), state(state) {}

  const char* function;
  std::vector<TKHandle> devices;  // the first is the one the job is started on
  std::vector<JobUnit> units;     // after the devices
  bool background;
  uint32_t state;  // the devices' state while the job is checked
  // Runs under the engine lock before anything is claimed: takes what the
  // job needs from the engine's state and may add the units it finds there
  // to `units`; 0 (with `err` filled) ends the start.
  std::function<int(EngineState& s, std::vector<JobUnit>& units, TKError_t* err)> locked;
  // Runs on the caller's thread once the devices are busy: a failure ends
  // the start with its text (the caller's error record and the status).
  JobStep check;
  // The work.
  JobStep work;
};

// Starts the job. Waiting: the work's result. In the background: 1 once
// the work is on its way; its outcome then comes with the status.
int runJob(const JobSpec& spec, TKError_t* err);

}  // namespace keln::tk::jobs
