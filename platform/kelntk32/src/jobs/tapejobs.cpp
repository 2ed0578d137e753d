/*
 * Each job shares one TapeJob among its steps through a shared pointer: the locked step (takeTape)
 * claims the open tape unit and copies its parameters, folders and capacity into the job; the
 * check step, where there is one, fills the set name and the source to write; the work step then
 * uses both. The work steps read fields only the locked step sets, so they depend on it running
 * first. Writing plans a DDP set from the source, lays it out over tapes, writes them into the
 * unit's own folder and, when the parameters ask, restores and checks them in the job's staging
 * folder.
 */
#include "jobs/tapejobs.h"

#include <kelnaw32/ownfile.h>
#include <kelnaw32/remover.h>

#include "core/enginecore.h"
#include "ddp/checksums.h"
#include "ddp/tempfolder.h"
#include "jobs/ddpsources.h"
#include "jobs/jobrun.h"
#include "jobs/writechecks.h"
#include "tape/tapefiles.h"
#include "tape/tapelayout.h"
#include "volume/volume.h"

#include <kelntk32/errors.h>

namespace keln::tk::jobs {

namespace fs = std::filesystem;

namespace {

// State of one tape job: params, stateFolder, unitFolder and capacity come from the open unit in
// tapeOf; setName, held, image and disc are filled by whichever check step the job has.
struct TapeJob {
  TKTapeParams_t params{};
  fs::path stateFolder;
  fs::path unitFolder;  // beneath stateFolder
  uint64_t capacity = 0;
  std::string setName;
  HeldVolume held;
  ImagePlan image;
  discs::DiscLayout disc;
};

// The open tape unit, claimed as the job's unit. `writing` names what the
// null device cannot do.
int tapeOf(const char* function, EngineState& s, TapeJob& job, std::vector<JobUnit>& units,
           bool writing, TKError_t* err) {
  if (!s.tape.open)
    return fail(err, TK_CLASS_ENGINE, TK_ERR_TAPE_CLOSED,
                format("%s: no tape unit is open", function));
  // The null device fails either way, with a write error for writing jobs and a format error for
  // reading ones.
  if (s.tape.nullDevice)
    return fail(err, TK_CLASS_ENGINE, writing ? TK_ERR_CANNOT_WRITE : TK_ERR_TAPE_FORMAT,
                format("%s: the open tape unit is the DDP writer, which holds no tape; DDP image "
                       "sets go to folders",
                       function));
  const Device* d = s.world.findDevice(s.tape.deviceId);
  if (!d)
    return fail(err, TK_CLASS_ENGINE, TK_ERR_TAPE_NOT_FOUND,
                format("%s: the tape unit is gone", function));
  // The unit's parameters are copied, so the job keeps the values it started with even if the
  // engine state changes later.
  job.params = s.tape.params.rec;
  job.stateFolder = s.stateFolder;
  job.unitFolder = s.stateFolder / "tapes" / d->id;
  job.capacity = d->tape.capacity;
  // Pushing the unit into `units` is what claims it for the job, like a device.
  units.push_back({d->id, "the tape unit " + deviceText(*d)});
  return 1;
}

// The step that takes the open tape unit for `job`.
auto takeTape(const char* function, const std::shared_ptr<TapeJob>& job, bool writing) {
  // The lambda holds its own copy of the shared pointer, so the job stays alive as long as the
  // step does.
  return [function, job, writing](EngineState& s, std::vector<JobUnit>& units, TKError_t* err) {
    return tapeOf(function, s, *job, units, writing, err);
  };
}

// Restores the tapes into the job's folder and checks them there.
bool verifyTapes(JobRun& run, std::size_t index, const TapeJob& job, Failure& f) {
  fs::path staging;
  if (!run.staging(staging, f))
    return false;
  // A fixed name under staging, so each verify reuses and first clears the same folder.
  const fs::path folder = staging / "verify";
  std::error_code ec;
  // The job's own folder: what an earlier verify left there goes first.
  if (const keln::Removal gone = keln::removeFolder(folder); !gone)
    return refuse(f, TK_ERR_FILE_IO, gone.why());
  fs::create_directories(folder, ec);
  if (ec)
    return refuse(f, TK_ERR_FILE_IO, folder.string() + ": " + ec.message());
  EngineJobContext& ctx = *run.device(index).ctx;
  tape::TapeRestore restore;
  // Restoring comes first because verifySet checks the set against the checksum file in the
  // restored folder.
  if (!tape::restoreTapes(job.unitFolder, folder, restore, ctx, f) ||
      !ddp::verifySet(folder, ctx, f))
    return false;
  // The job's folder goes with the job, and this one with it.
  (void)keln::removeFolder(folder);
  ctx.line("The tape is verified");
  return true;
}

bool writeToTape(JobRun& run, std::size_t index, TapeJob& job, const ddp::DdpSource& source,
                 Failure& f) {
  ddp::SetPlan plan;
  if (!ddp::planSet(source, ddp::optionsFrom(job.params, true), plan, f))
    return false;
  ddp::PlannedFile ident;
  // IDENT.TXT is added only when asked; tapeLayout receives nullptr otherwise.
  if (job.params.WriteIdentTxtOnTape) {
    ident.name = "IDENT.TXT";
    ident.data = tape::identText(job.params, plan.summary);
  }
  tape::TapeLayout layout;
  if (!tape::tapeLayout(plan, job.params, source.medium,
                        job.params.WriteIdentTxtOnTape ? &ident : nullptr, layout, f))
    return false;
  EngineJobContext& ctx = *run.device(index).ctx;
  const bool verify = job.params.VerifyAfterWrite != 0;
  // With verification, writing reports progress up to 70 percent and verification takes the rest;
  // without it, writing fills the whole range.
  ctx.setPhase(0, verify ? 70 : 100);
  // The unit's folder is the engine's own, reached without following a link.
  keln::TreeFolder unit;
  // The unit folder is opened by its path relative to stateFolder; on failure errno is read for
  // the message, and nothing has been written yet.
  if (!keln::openOwnFolder(job.stateFolder, job.unitFolder.lexically_relative(job.stateFolder),
                           true, unit))
    return refuse(f, TK_ERR_FILE_IO,
                  job.unitFolder.string() + ": " + keln::ownFileFailure(errno) +
                      "; nothing is written to tape");
  if (!tape::writeTapes(layout, job.setName, unit, job.capacity, ctx, f))
    return false;
  ctx.line("Written to tape: " + job.setName + " (" + plan.summary + ", " +
           std::to_string(layout.size()) + (layout.size() == 1 ? " tape)" : " tapes)"));
  ctx.setPhase(70, 100);
  if (verify && !verifyTapes(run, index, job, f))
    return false;
  if (job.params.UnloadAfterWrite)
    ctx.line("The tape is unloaded");
  return true;
}

}  // namespace

int writeTapeFromVolume(const char* function, TKError_t* err, const std::string& name,
                        TKHandle volume) {
  auto job = std::make_shared<TapeJob>();
  JobSpec spec(function, {}, kStateChecking);
  spec.locked = takeTape(function, job, true);
  spec.check = [job, name, volume](JobRun& run, Failure& f) {
    // Holding the volume also sets the set name the tapes are labelled with.
    return holdVolumeForSet(run, name, volume, job->held, job->setName, f);
  };
  spec.work = [job](JobRun& run, Failure& f) {
    ddp::DdpSource source;
    const bool physical = job->params.UsePhysicalImageFiles != 0;
    return volumeSource(run, job->held, physical, source, f) &&
           writeToTape(run, 0, *job, source, f);
  };
  return runJob(spec, err);
}

int writeTapeFromImage(const char* function, TKError_t* err, const std::string& file, uint16_t kind,
                       std::optional<uint32_t> descrFlags) {
  auto job = std::make_shared<TapeJob>();
  JobSpec spec(function, {}, kStateChecking);
  spec.locked = takeTape(function, job, true);
  // The check builds the source only to prove the image usable and then discards it; the work step
  // builds it again from job->image.
  spec.check = [job, file, kind, descrFlags](JobRun& run, Failure& f) {
    if (file.empty())
      return refuse(f, TK_ERR_INVALID_ARGUMENT, "the image file name is empty");
    const fs::path path = run.hostPath(file.c_str());
    // The set is named after the image file's own name, without its folders.
    job->setName = path.filename().string();
    ddp::DdpSource source;
    return planExternal(path, kind, job->image, f) &&
           imageSource(job->image, descrFlags, source, f);
  };
  spec.work = [job, descrFlags](JobRun& run, Failure& f) {
    ddp::DdpSource source;
    return imageSource(job->image, descrFlags, source, f) && writeToTape(run, 0, *job, source, f);
  };
  return runJob(spec, err);
}

int writeTapeFromDisc(const char* function, TKError_t* err, TKHandle source, bool throughFolder,
                      const std::string& tempRoot, int rwSubcode) {
  auto job = std::make_shared<TapeJob>();
  JobSpec spec(function, {source}, kStateDiscInfo);
  spec.locked = takeTape(function, job, true);
  spec.check = [job, throughFolder, tempRoot, rwSubcode](JobRun& run, Failure& f) {
    // Any nonzero rwSubcode is refused before the disc is read.
    if (rwSubcode)
      return refuse(f, TK_ERR_FS_UNSUPPORTED,
                    "R-W subcode is not read: the engine keeps no sub-channel data of a disc");
    std::error_code ec;
    // tempRoot is checked only when the disc is read through a folder made under it.
    if (throughFolder && !fs::is_directory(run.hostPath(tempRoot.c_str()), ec))
      return refuse(f, TK_ERR_FOLDER_NOT_FOUND,
                    "the temporary folder \"" + tempRoot + "\" is not a folder");
    job->setName = "the disc in " + run.device().name;
    return checkDiscForSet(run, 0, job->disc, f);
  };
  spec.work = [job, throughFolder, tempRoot](JobRun& run, Failure& f) {
    ddp::TemporaryFolder temporary;
    fs::path folder;
    // The disc is read either into a temporary folder under tempRoot, prefixed ".keln-tape-", or
    // into the job's staging folder.
    if (throughFolder ? !temporary.make(run.hostPath(tempRoot.c_str()), ".keln-tape-", f)
                      : !run.staging(folder, f))
      return false;
    if (throughFolder)
      folder = temporary.path();
    ddp::DdpSource src;
    // Reading the disc takes the first 40 percent of progress and writing the tapes the remaining
    // 60.
    run.ctx().setPhase(0, 40);
    if (!discSource(run, 0, job->disc, folder, src, f))
      return false;
    run.ctx().setPhase(40, 100);
    return writeToTape(run, 0, *job, src, f);
  };
  return runJob(spec, err);
}

int readTapeJob(const char* function, TKError_t* err, const std::string& folder,
                tape::TapeRestore& restore) {
  auto job = std::make_shared<TapeJob>();
  JobSpec spec(function, {}, kStateReading);
  spec.locked = takeTape(function, job, false);
  // `restore` is captured by reference, so the caller's object must outlive the job; an empty
  // folder is refused only when the work runs.
  spec.work = [job, folder, &restore](JobRun& run, Failure& f) {
    if (folder.empty())
      return refuse(f, TK_ERR_INVALID_ARGUMENT, "the folder name is empty");
    return tape::restoreTapes(job->unitFolder, run.hostPath(folder.c_str()), restore, run.ctx(), f);
  };
  return runJob(spec, err);
}

int listTapeJob(const char* function, TKError_t* err, std::vector<tape::TapeFileInfo>& files) {
  auto job = std::make_shared<TapeJob>();
  JobSpec spec(function, {}, kStateReading);
  spec.locked = takeTape(function, job, false);
  // `files` is captured by reference and filled in place from the unit's folder.
  spec.work = [job, &files](JobRun&, Failure& f) {
    return tape::listTapes(job->unitFolder, files, f);
  };
  return runJob(spec, err);
}

int verifyTapeJob(const char* function, TKError_t* err) {
  auto job = std::make_shared<TapeJob>();
  JobSpec spec(function, {}, kStateVerifying);
  spec.locked = takeTape(function, job, false);
  // The tape unit is the job's only claimed unit, so its context is the one at index 0.
  spec.work = [job](JobRun& run, Failure& f) { return verifyTapes(run, 0, *job, f); };
  return runJob(spec, err);
}

}  // namespace keln::tk::jobs
