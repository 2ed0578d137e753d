/*
 * Runs the erase, format, close and disc-copy jobs. Each one builds a JobSpec with a check lambda
 * that tests the drive and disc and a work lambda that does the job, then hands it to runJob.
 * kEraseKinds maps each tk_erasecd kind to the drive's erase kind, its capability bit and the
 * phrase used in messages. Both copies read the source disc into the staging folder as a cue sheet
 * and track files. They then write that plan with checkImagePlan and writeImagePlan, optionally
 * after a test write.
 */
#include "jobs/discops.h"

#include "jobs/imageplan.h"
#include "jobs/jobrun.h"
#include "jobs/readjobs.h"
#include "jobs/writechecks.h"
#include "jobs/writejobs.h"

#include <kelntk32/errors.h>

namespace keln::tk::jobs {

namespace fs = std::filesystem;
using discs::DiscLayout;

namespace {

// EraseFlags bits of RecorderInfoEx_t: the kinds of erase a drive does.
constexpr uint16_t kEraseFlagFull = 0x1;
constexpr uint16_t kEraseFlagQuick = 0x2;
constexpr uint16_t kEraseFlagSession = 0x4;
constexpr uint16_t kEraseFlagTrack = 0x8;

// One row per erase kind: the caller's number, the drive's kind, the EraseFlags bit the drive must
// report, and the phrase used in refusals.
struct EraseKindInfo {
  int kind;
  EraseKind drive;
  uint16_t flag;
  const char* name;
};
constexpr EraseKindInfo kEraseKinds[] = {
    {kEraseFull, EraseKind::Full, kEraseFlagFull, "a full erase"},
    {kEraseQuick, EraseKind::Quick, kEraseFlagQuick, "a quick erase"},
    {kEraseLastSession, EraseKind::LastSession, kEraseFlagSession, "erasing the last session"},
    {kEraseLastTrack, EraseKind::LastTrack, kEraseFlagTrack, "erasing the last track"},
};

// The rewritable disc in the job's recorder, which the recorder can erase.
bool rewritableDisc(JobRun& run, DiscLayout& disc, const char* what, Failure& f) {
  // The layout is read first, so `disc` is filled even when the checks that follow refuse it.
  JobDevice& d = run.device();
  if (!d.drive->layout(disc, f))
    return false;
  if (!isWriterKind(d.kind))
    return refuse(f, TK_ERR_CANNOT_WRITE, d.name + " is a reader; it cannot do " + what);
  if (!disc.rewritable())
    return refuse(f, TK_ERR_NOT_REWRITABLE,
                  discText(d, disc) + " is not rewritable; only rewritable discs take " + what);
  return true;
}

// The disc in device `index`, which must hold something to copy.
bool copySource(JobRun& run, std::size_t index, DiscLayout& disc, Failure& f) {
  if (!run.device(index).drive->layout(disc, f))
    return false;
  if (disc.tracks.empty())
    return refuse(f, TK_ERR_DISC_EMPTY,
                  discText(run.device(index), disc) + " holds nothing to copy");
  return true;
}

// The track list of the disc in device `index`, read into the job's folder.
bool readSource(JobRun& run, std::size_t index, ImagePlan& image, DiscLayout& source, Failure& f) {
  fs::path staging;
  if (!run.staging(staging, f))
    return false;
  const fs::path sheet = staging / "copy.cue";
  // The cue sheet is planned only if the read succeeded.
  return readTrackList(run, index, sheet, staging, source, f) && planCueImage(sheet, image, f);
}

// Marks every track file of `image` as made for one write alone.
void handOverTracks(ImagePlan& image) {
  // Once marked, the track files count as made for one write alone.
  for (ImageSession& session : image.sessions)
    for (TrackSource& track : session.tracks)
      track.temporary = true;
}

}  // namespace

int eraseJob(const char* function, TKError_t* err, TKHandle device, int kind, bool background) {
  // A kind missing from the table leaves info null, and the check refuses it.
  const EraseKindInfo* info = nullptr;
  for (const EraseKindInfo& k : kEraseKinds)
    if (k.kind == kind)
      info = &k;
  JobSpec spec(function, {device}, kStateChecking, background);
  spec.check = [info, kind](JobRun& run, Failure& f) {
    if (!info)
      return refuse(f, TK_ERR_INVALID_ARGUMENT,
                    std::to_string(kind) +
                        " is not an erase kind (0 full, 1 quick, 2 the last "
                        "session, 3 the last track)");
    DiscLayout disc;
    if (!rewritableDisc(run, disc, info->name, f))
      return false;
    // The drive must report the matching EraseFlags bit, so a drive without kEraseFlagQuick
    // refuses a quick erase.
    if ((run.device().caps.eraseFlags & info->flag) == 0)
      return refuse(f, TK_ERR_CANNOT_WRITE, run.device().name + " cannot do " + info->name);
    // Erasing the last session or track needs something on the disc: a disc with no track that is
    // not unfinished is refused as blank.
    if ((info->drive == EraseKind::LastSession || info->drive == EraseKind::LastTrack) &&
        disc.tracks.empty() && !disc.unfinished)
      return refuse(f, TK_ERR_DISC_EMPTY, discText(run.device(), disc) + " is blank");
    return true;
  };
  spec.work = [info](JobRun& run, Failure& f) {
    return run.device().drive->erase(info->drive, run.ctx(), f);
  };
  return runJob(spec, err);
}

int formatJob(const char* function, TKError_t* err, TKHandle device, bool background) {
  JobSpec spec(function, {device}, kStateChecking, background);
  spec.check = [](JobRun& run, Failure& f) {
    DiscLayout disc;
    return rewritableDisc(run, disc, "formatting", f);
  };
  spec.work = [](JobRun& run, Failure& f) { return run.device().drive->format(run.ctx(), f); };
  return runJob(spec, err);
}

int fixateJob(const char* function, TKError_t* err, TKHandle device) {
  JobSpec spec(function, {device}, kStateChecking);
  spec.check = [](JobRun& run, Failure& f) {
    DiscLayout disc;
    JobDevice& d = run.device();
    // The layout, writer and closability checks run in that order, and the first failure stops
    // them.
    return d.drive->layout(disc, f) && checkWriter(d, disc, f) &&
           discs::checkClosable(disc, discText(d, disc), f);
  };
  spec.work = [](JobRun& run, Failure& f) { return run.device().drive->fixate(run.ctx(), f); };
  return runJob(spec, err);
}

int copyDirectJob(const char* function, TKError_t* err, TKHandle source, TKHandle device,
                  bool testFirst, bool background) {
  // The plan lives in a shared_ptr captured by the work lambda, so it outlives this call.
  auto image = std::make_shared<ImagePlan>();
  // Device 0 is the destination and device 1 the source, as the indexes below use them.
  JobSpec spec(function, {device, source}, kStateChecking, background);
  spec.check = [](JobRun& run, Failure& f) {
    // Two handles on one recorder are refused, since the source would be read and written in the
    // same drive.
    if (run.device(0).id == run.device(1).id)
      return refuse(f, TK_ERR_INVALID_ARGUMENT,
                    "the source and the destination are the same recorder; copy with one "
                    "recorder through tk_copycd");
    DiscLayout from, to;
    if (!copySource(run, 1, from, f))
      return false;
    JobDevice& d = run.device(0);
    if (!d.drive->layout(to, f) || !checkWriter(d, to, f) || !checkSessionWritable(d, to, f))
      return false;
    const std::string what = discText(run.device(1), from);
    const uint32_t start = discs::sessionStart(to);
    return checkMedium(d, to, from.medium, what, f) &&
           checkSessionSpace(d, to, start, start, from.used(), what, f);
  };
  spec.work = [image, testFirst](JobRun& run, Failure& f) {
    DiscLayout from, to;
    run.ctx(0).setState(kStateBusy);
    if (!readSource(run, 1, *image, from, f))
      return false;
    run.ctx(1).setState(kStateBusy);
    const std::string what = discText(run.device(1), from);
    // The copy is closed only when the source disc is closed.
    const bool close = from.state == discs::DiscState::Closed;
    if (!checkImagePlan(run, 0, *image, to, what, std::nullopt, f))
      return false;
    // The test write still uses the track files unmarked, so they stay for the real write.
    if (testFirst && !writeImagePlan(run, 0, *image, what, kFlagTestWrite, close, f))
      return false;
    // The track files were read for this copy alone: the recorder may take
    // them as they are, so the data is written once, as on the fly.
    handOverTracks(*image);
    if (!writeImagePlan(run, 0, *image, what, 0, close, f))
      return false;
    run.ctx(0).line("Disc copied from " + run.device(1).name + " to " + run.device(0).name);
    return true;
  };
  return runJob(spec, err);
}

int copySingleJob(const char* function, TKError_t* err, TKHandle device, bool testFirst,
                  int copies) {
  auto image = std::make_shared<ImagePlan>();
  JobSpec spec(function, {device}, kStateChecking);
  spec.check = [](JobRun& run, Failure& f) {
    DiscLayout from;
    return copySource(run, 0, from, f);
  };
  spec.work = [image, testFirst, copies](JobRun& run, Failure& f) {
    DiscLayout from, to;
    if (!readSource(run, 0, *image, from, f))
      return false;
    const std::string what = discText(run.device(), from);
    const bool close = from.state == discs::DiscState::Closed;
    // Any count below 1 still makes one copy, so 0 or -2 gives a single copy.
    for (int n = 1; n <= std::max(1, copies); ++n) {
      run.ctx().setState(kStateBusy);
      const std::string ask = "Please load a writable disc for copy " + std::to_string(n) + " of " +
                              what + " into " + run.device().name;
      // A refused prompt ends the job as interrupted and names the copy that was not made.
      if (!run.ask(ask))
        return refuse(f, TK_ERR_INTERRUPTED,
                      "the copy was cancelled before copy " + std::to_string(n));
      // The drive is reopened for each new disc before the plan is checked against it.
      if (!run.reopenDrive(0, f) || !checkImagePlan(run, 0, *image, to, what, std::nullopt, f))
        return false;
      if (testFirst && !writeImagePlan(run, 0, *image, what, kFlagTestWrite, close, f))
        return false;
      if (!writeImagePlan(run, 0, *image, what, 0, close, f))
        return false;
    }
    return true;
  };
  return runJob(spec, err);
}

}  // namespace keln::tk::jobs
