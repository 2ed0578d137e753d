/*
 * Builds the DDP jobs. Most fill a JobSpec with units, a locked step, a check and a work step and
 * hand it to runJob; writing a set to disc instead gives writeImageJob a planner. The set jobs
 * share one SetJob through a shared_ptr that every lambda captures, so it lives as long as any of
 * them. takeParams stores the tape parameters, the check resolves the destination and the source,
 * and the work reads what those left there. readSetInfo uses the engine only to resolve paths and
 * reads the set outside it.
 */
#include "jobs/ddpjobs.h"

#include "core/enginecore.h"
#include "ddp/checksums.h"
#include "ddp/ddpreader.h"
#include "ddp/setwriter.h"
#include "jobs/ddpsources.h"
#include "jobs/jobrun.h"
#include "jobs/writechecks.h"
#include "jobs/writejobs.h"
#include "volume/volume.h"

#include <kelntk32/errors.h>

namespace keln::tk::jobs {

namespace fs = std::filesystem;

namespace {

const JobUnit kDdpWriter{"ddp writer", "the DDP writer"};
const JobUnit kChecksums{"checksums", "the checksum check"};

// What a set's job takes from the engine before it starts.
struct SetJob {
  TKTapeParams_t params{};
  fs::path destination;
  std::string setName;
  HeldVolume held;
  ImagePlan image;
  std::optional<uint32_t> descrFlags;
  discs::DiscLayout disc;
};

// The step that takes the mastering parameters of the open tape unit, else
// the defaults.
auto takeParams(const std::shared_ptr<SetJob>& job) {
  // Takes the open tape unit's parameters, else the defaults, and returns 1 as the step's success
  // value.
  return [job](EngineState& s, std::vector<JobUnit>&, TKError_t*) {
    job->params = s.tape.open ? s.tape.params.rec : s.tapeDefaults.rec;
    return 1;
  };
}

// Stores the resolved destination and the set name in `job` for writeSet, then checks that the set
// can be written there.
bool checkTarget(JobRun& run, SetJob& job, const std::string& destination,
                 const std::string& setName, Failure& f) {
  if (destination.empty())
    return refuse(f, TK_ERR_INVALID_ARGUMENT, "the destination folder name is empty");
  job.destination = run.hostPath(destination.c_str());
  job.setName = setName;
  return ddp::checkSetTarget(job.destination, setName, f);
}

// Plans and writes the set of `source`; progress from `low` percent on.
bool writeSet(JobRun& run, std::size_t index, SetJob& job, const ddp::DdpSource& source,
              Failure& f) {
  // Plans with optionsFrom(job.params, false) and writes through the context of device `index`; a
  // failed plan writes nothing.
  ddp::SetPlan plan;
  if (!ddp::planSet(source, ddp::optionsFrom(job.params, false), plan, f))
    return false;
  return ddp::writeSetFolder(plan, job.destination, job.setName, *run.device(index).ctx, f);
}

}  // namespace

int writeSetFromVolume(const char* function, TKError_t* err, const std::string& name,
                       TKHandle volume, const std::string& destination,
                       const std::string& setName) {
  auto job = std::make_shared<SetJob>();
  JobSpec spec(function, {}, kStateChecking);
  spec.units = {kDdpWriter};
  spec.locked = takeParams(job);
  // Holding the volume in the check leaves it in job->held for the work; the volume's name is not
  // used further.
  spec.check = [job, name, volume, destination, setName](JobRun& run, Failure& f) {
    std::string volumeName;
    return holdVolumeForSet(run, name, volume, job->held, volumeName, f) &&
           checkTarget(run, *job, destination, setName, f);
  };
  spec.work = [job](JobRun& run, Failure& f) {
    ddp::DdpSource source;
    // UsePhysicalImageFiles chooses whether the source is built from the volume's physical image
    // files.
    const bool physical = job->params.UsePhysicalImageFiles != 0;
    return volumeSource(run, job->held, physical, source, f) && writeSet(run, 0, *job, source, f);
  };
  return runJob(spec, err);
}

int writeSetFromImage(const char* function, TKError_t* err, const std::string& file, uint16_t kind,
                      std::optional<uint32_t> descrFlags, const std::string& destination,
                      const std::string& setName) {
  auto job = std::make_shared<SetJob>();
  JobSpec spec(function, {}, kStateChecking);
  spec.units = {kDdpWriter};
  spec.locked = takeParams(job);
  spec.check = [job, file, kind, descrFlags, destination, setName](JobRun& run, Failure& f) {
    if (file.empty())
      return refuse(f, TK_ERR_INVALID_ARGUMENT, "the image file name is empty");
    ddp::DdpSource source;
    // The source is built here only to prove it can be; it is dropped, and the work builds it
    // again from job->image.
    return planExternal(run.hostPath(file.c_str()), kind, job->image, f) &&
           imageSource(job->image, descrFlags, source, f) &&
           checkTarget(run, *job, destination, setName, f);
  };
  spec.work = [job, descrFlags](JobRun& run, Failure& f) {
    ddp::DdpSource source;
    return imageSource(job->image, descrFlags, source, f) && writeSet(run, 0, *job, source, f);
  };
  return runJob(spec, err);
}

int writeSetFromDisc(const char* function, TKError_t* err, TKHandle source,
                     const std::string& destination, const std::string& setName, int rwSubcode) {
  auto job = std::make_shared<SetJob>();
  JobSpec spec(function, {source}, kStateDiscInfo);
  spec.units = {kDdpWriter};
  spec.locked = takeParams(job);
  spec.check = [job, destination, setName, rwSubcode](JobRun& run, Failure& f) {
    // Any nonzero rwSubcode is refused before anything is read.
    if (rwSubcode)
      return refuse(f, TK_ERR_FS_UNSUPPORTED,
                    "R-W subcode is not read: the engine keeps no sub-channel data of a disc");
    return checkDiscForSet(run, 0, job->disc, f) && checkTarget(run, *job, destination, setName, f);
  };
  spec.work = [job](JobRun& run, Failure& f) {
    ddp::DdpSource src;
    fs::path staging;
    // Progress is split in halves: reading the disc into the staging folder takes 0 to 50, writing
    // the set 50 to 100.
    run.ctx().setPhase(0, 50);
    if (!run.staging(staging, f) || !discSource(run, 0, job->disc, staging, src, f))
      return false;
    run.ctx().setPhase(50, 100);
    return writeSet(run, 0, *job, src, f);
  };
  return runJob(spec, err);
}

int writeSetToDisc(const char* function, TKError_t* err, TKHandle device, const std::string& folder,
                   const std::string& second, uint32_t flags, bool background) {
  auto set = std::make_shared<ddp::DdpSetInfo>();
  // The set is read only when forWork is false, which also fills `what` and descrFlags; a call
  // with forWork true relies on the set an earlier false call left in `set`.
  auto planner = [set, folder, second](JobRun& run, bool forWork, ImagePlan& image,
                                       std::string& what, std::optional<uint32_t>& descrFlags,
                                       Failure& f) {
    if (!forWork) {
      if (folder.empty())
        return refuse(f, TK_ERR_INVALID_ARGUMENT, "the DDP folder name is empty");
      const fs::path secondPath = second.empty() ? fs::path() : run.hostPath(second.c_str());
      if (!ddp::readDdpSet(run.hostPath(folder.c_str()), secondPath, *set, f))
        return false;
      what = "the DDP image set " + set->root.filename().string();
      descrFlags = set->descrFlags();
    }
    return setImage(run, *set, forWork, image, f);
  };
  return writeImageJob(function, err, device, planner, flags, background);
}

int verifyChecksums(const char* function, TKError_t* err, const std::string& folder) {
  JobSpec spec(function, {}, kStateChecking);
  spec.units = {kChecksums};
  spec.work = [folder](JobRun& run, Failure& f) {
    // The empty name is refused inside the work, as this job has no check step.
    if (folder.empty())
      return refuse(f, TK_ERR_INVALID_ARGUMENT, "the DDP folder name is empty");
    return ddp::verifySet(run.hostPath(folder.c_str()), run.ctx(), f);
  };
  return runJob(spec, err);
}

int readSetInfo(const char* function, TKError_t* err, uint32_t* flags, const std::string& folder,
                const std::string& second) {
  EngineCore& core = EngineCore::instance();
  fs::path first, other;
  // core.run only checks `flags` and resolves the names against the working folder; the set is
  // read after it returns.
  if (!core.run(function, err, [&](EngineState& s) {
        if (!flags)
          return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                      std::string(function) + ": the flags record is missing");
        auto host = [&](const std::string& p) {
          const fs::path path(p);
          // Relative names are joined to the working folder and normalized lexically, so a/../b
          // becomes b; an empty name stays an empty path.
          return (path.is_absolute() ? path : s.workingFolder / path).lexically_normal();
        };
        first = folder.empty() ? fs::path() : host(folder);
        other = second.empty() ? fs::path() : host(second);
        return 1;
      }))
    return 0;
  ddp::DdpSetInfo info;
  Failure f;
  // On failure the reader's class, code and text become the error, prefixed with the function's
  // name.
  if (!ddp::readDdpSet(first, other, info, f))
    return fail(err, f.errorClass, f.code, std::string(function) + ": " + f.text);
  *flags = info.descrFlags();
  // For a CD of 12 tracks with CD-Text and no catalogue number, the line ends "CD, 12 tracks,
  // CD-Text".
  std::string line = "DDP image set " + info.root.string() + ": " + info.level + ", ";
  if (info.medium == Medium::CD)
    line += "CD, " + std::to_string(info.tracks.size()) + " tracks" +
            (info.catalog.empty() ? "" : ", catalogue number " + info.catalog) +
            (info.cdText ? ", CD-Text" : "");
  else
    line += "DVD, " + std::string(info.dvd.twoLayers ? "2 layers" : "1 layer") + ", " +
            std::to_string(info.dvdSectors) + " sectors" + (info.css ? ", CSS" : "");
  core.writeLine(line);
  return 1;
}

}  // namespace keln::tk::jobs
