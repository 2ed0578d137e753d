/*
 * Runs writes to a recorder as jobs in two phases: a check closure that tests everything against
 * the disc as it is, and a work closure that plans and writes. State passes between the two
 * through a shared_ptr that both closures capture. A volume write holds the volume and the disc
 * layout from the check and reuses them in the work. An image write asks its planner twice and
 * then writes one session per image session. Every write reads the layout again just before
 * writing and rechecks the session's place and room.
 */
#include "jobs/writejobs.h"

#include "cdtext/packtext.h"
#include "core/enginecore.h"
#include "discs/cuesheet.h"
#include "jobs/heldvolume.h"
#include "jobs/imageplan.h"
#include "jobs/jobrun.h"
#include "jobs/volumeplan.h"
#include "jobs/writechecks.h"
#include "volume/volumefile.h"
#include "volume/volumestore.h"

#include <kelntk32/errors.h>

#include <algorithm>
#include <cstdio>

namespace keln::tk::jobs {

namespace fs = std::filesystem;
using discs::DiscLayout;

namespace {

// What the check of a write finds for its work.
struct WriteState {
  // Filled by holdVolume in the check and used through with() in the work, so the work plans the
  // same volume the check measured.
  HeldVolume held;
  DiscLayout disc;
  // The first sector of the session as found in the check; the work plans and writes from it.
  uint32_t start = 0;
  ImagePlan image;
};

// Reads the drive's current layout into disc, then refuses when the device cannot write it or the
// disc takes no further session. Stops at the first failure.
bool checkDiscFor(JobRun& run, DiscLayout& disc, Failure& f) {
  JobDevice& d = run.device();
  return d.drive->layout(disc, f) && checkWriter(d, disc, f) && checkSessionWritable(d, disc, f);
}

bool checkVolume(JobRun& run, WriteState& w, const std::string& name, TKHandle handle, Failure& f) {
  if (!holdVolume(run, name, handle, w.held, f) || !checkDiscFor(run, w.disc, f))
    return false;
  JobDevice& d = run.device();
  return w.held.with(f, [&](volume::OpenVolume& v) {
    const std::string what = "the volume " + v.vol.name;
    if (!checkMedium(d, w.disc, mediumOfVolumeFlags(volume::volumeFlags(v.vol)), what, f))
      return false;
    // An appending volume keeps the old track's files where they lie, so it must go exactly where
    // the disc's next session starts.
    w.start = discs::sessionStart(w.disc);
    // A volume made without append has no startSector and goes wherever the disc's next session
    // begins.
    if (v.vol.append && v.vol.append->startSector != w.start)
      return refuse(f, TK_ERR_DISC_CHANGED,
                    what + " was made for a session at sector " +
                        std::to_string(v.vol.append->startSector) + "; " + discText(d, w.disc) +
                        " takes one at sector " + std::to_string(w.start));
    // One audio track is enough to count the whole volume as audio for the rule that audio goes
    // first.
    const bool audio = std::any_of(v.vol.tracks.begin(), v.vol.tracks.end(),
                                   [](const volume::Track& t) { return t.type == TK_TRACK_AUDIO; });
    return discs::checkAudioGoesFirst(w.disc, audio, what, discText(d, w.disc), f) &&
           checkSessionSpace(d, w.disc, w.start, w.start, estimateVolume(v.vol), what, f);
  });
}

// Writes the session, telling the user first of CD-Text characters that
// its character code cannot hold (the disc gets '?' for them).
bool writeSession(JobDevice& d, const SessionPlan& plan, JobContext& ctx, Failure& f) {
  // The note is only printed; the write goes on.
  if (const std::string note = cdtext::unwritableCharacters(plan.cdText); !note.empty())
    ctx.line(note);
  return d.drive->writeSession(plan, ctx, f);
}

bool writePlanned(JobRun& run, SessionPlan& plan, const std::string& what, uint32_t flags,
                  Failure& f) {
  JobDevice& d = run.device();
  DiscLayout disc;
  // The layout is read again because the disc may have changed since the check. The planned
  // extent, plan.end() minus plan.start, is tested against the sector the disc now gives as its
  // next session start.
  if (!d.drive->layout(disc, f) || !checkSessionSpace(d, disc, discs::sessionStart(disc),
                                                      plan.start, plan.end() - plan.start, what, f))
    return false;
  plan.testWrite = (flags & kFlagTestWrite) != 0;
  return writeSession(d, plan, run.ctx(), f);
}

// Sectors as the user reads them: a CD's as its playing time, which only a
// CD has ("00:02:35" alone reads as minutes and seconds), other media's as
// their size.
std::string sectorsAndSize(uint32_t sectors, discs::Medium medium) {
  const std::string count = std::to_string(sectors) + " sectors";
  if (medium == discs::Medium::CD)
    return count + " (" + discs::cueTime(sectors) + " as minutes:seconds:frames)";
  char size[32];
  // Example: 512 sectors are 1 MiB and print as "1.00 MB"; 1048576 sectors are 2048 MiB and print
  // as "2.00 GB".
  const double mib = static_cast<double>(sectors) * 2048 / 1048576;
  if (mib >= 1024)
    std::snprintf(size, sizeof size, "%.2f GB", mib / 1024);
  else
    std::snprintf(size, sizeof size, "%.2f MB", mib);
  return count + " (" + size + ")";
}

}  // namespace

int writeVolume(const char* function, TKError_t* err, TKHandle device, const char* name,
                TKHandle volume, uint32_t flags, bool background) {
  auto w = std::make_shared<WriteState>();
  // A null name becomes empty, and the check refuses that unless a volume handle was given.
  const std::string given = name ? name : "";
  JobSpec spec(function, {device}, kStateChecking, background);
  // Both closures capture w, so what the check finds (held volume, disc, start) is what the work
  // uses.
  spec.check = [w, given, volume](JobRun& run, Failure& f) {
    if (!volume && given.empty())
      return refuse(f, TK_ERR_INVALID_ARGUMENT, "the volume name is empty");
    return checkVolume(run, *w, given, volume, f);
  };
  spec.work = [w, flags](JobRun& run, Failure& f) {
    fs::path staging;
    if (!run.staging(staging, f))
      return false;
    JobDevice& d = run.device();
    SessionPlan plan;
    std::string name;
    const bool planned = w->held.with(f, [&](volume::OpenVolume& v) {
      name = v.vol.name;
      // Bit 0 of ImageOptions selects reusing the images an earlier conversion made.
      VolumePlanInput in{&w->disc, w->start, (d.params.ImageOptions & 1) != 0, staging};
      return planVolume(v, in, run, plan, f);
    });
    if (!planned)
      return false;
    // Assigned after planVolume, so the start the check found wins over anything planning left in
    // the plan.
    plan.start = w->start;
    // Uses the medium read in the check, not a fresh read.
    plan.closeDisc = closesDisc(d.params, w->disc.medium);
    if (!writePlanned(run, plan, "the volume " + name, flags, f))
      return false;
    // A test write runs the whole work but reports no written volume.
    if ((flags & kFlagTestWrite) == 0)
      run.ctx().line("Volume " + name + " written to " + d.name);
    return true;
  };
  return runJob(spec, err);
}

int estimateVolumeJob(const char* function, TKError_t* err, TKHandle device, const char* name) {
  auto w = std::make_shared<WriteState>();
  const std::string given = name ? name : "";
  JobSpec spec(function, {device}, kStateDiscInfo);
  // This job has no check closure: the name test, the hold and the layout read all happen in the
  // work.
  spec.work = [w, given](JobRun& run, Failure& f) {
    if (given.empty())
      return refuse(f, TK_ERR_INVALID_ARGUMENT, "the volume name is empty");
    JobDevice& d = run.device();
    // Handle 0 holds the volume by its name alone.
    if (!holdVolume(run, given, 0, w->held, f) || !d.drive->layout(w->disc, f))
      return false;
    return w->held.with(f, [&](volume::OpenVolume& v) {
      const uint32_t sectors = estimateVolume(v.vol);
      const uint32_t start = discs::sessionStart(w->disc);
      // The size line is printed before the fit is checked, so the user sees the sectors even when
      // the disc refuses them.
      run.ctx().line("Estimate: the volume " + v.vol.name + " takes " +
                     sectorsAndSize(sectors, mediumOfVolumeFlags(volume::volumeFlags(v.vol))));
      return checkSessionWritable(d, w->disc, f) &&
             checkSessionSpace(d, w->disc, start, start, sectors, "the volume " + v.vol.name, f);
    });
  };
  return runJob(spec, err);
}

bool checkImagePlan(JobRun& run, std::size_t index, const ImagePlan& image, DiscLayout& disc,
                    const std::string& what, std::optional<uint32_t> descrFlags, Failure& f) {
  JobDevice& d = run.device(index);
  if (!d.drive->layout(disc, f) || !checkWriter(d, disc, f) || !checkSessionWritable(d, disc, f))
    return false;
  if (descrFlags) {
    const uint32_t m = *descrFlags;
    // The description flags pick the medium through their own bits, in the order BD, HD DVD, DVD,
    // else CD. These are different bits from the ones mediumOfVolumeFlags reads.
    const discs::Medium medium = (m & 0x100000) ? discs::Medium::BD
                                 : (m & 0x2000) ? discs::Medium::HDDVD
                                 : (m & 0x1000) ? discs::Medium::DVD
                                                : discs::Medium::CD;
    if (!checkMedium(d, disc, medium, what, f))
      return false;
  }
  // The image's own medium, when it has one, must also match the disc.
  if (image.medium && !checkMedium(d, disc, *image.medium, what, f))
    return false;
  // A disc that holds sessions takes the image's after them, so audio
  // anywhere in it would be audio after the disc's first session.
  bool audio = false;
  for (const ImageSession& s : image.sessions)
    for (const TrackSource& t : s.tracks)
      audio = audio || t.mode() == discs::TrackMode::Audio;
  if (!discs::checkAudioGoesFirst(disc, audio, what, discText(d, disc), f))
    return false;
  // Where the sessions go, one after the other as the medium leaves room.
  uint32_t at = discs::sessionStart(disc);
  // Incremented before each nextSessionStart call, so it is the number of sessions there would be
  // once this one is written.
  std::size_t before = disc.sessions.size();
  for (const ImageSession& s : image.sessions) {
    const uint32_t start = s.start ? *s.start : at;
    uint64_t sectors = 0;
    // The first track's pregap is not counted; each later track adds its own. Example: tracks of
    // 1000 and 500 sectors, the second with a pregap of 150, make 1650 sectors.
    for (std::size_t i = 0; i < s.tracks.size(); ++i)
      sectors += (i ? s.tracks[i].pregap : 0) + s.tracks[i].sectors();
    // A session with its own start is tested against at, the earliest sector the previous sessions
    // leave free.
    if (!checkSessionSpace(d, disc, at, start, sectors, what, f))
      return false;
    // The next session's earliest start follows this one's end, by the medium's rule for that
    // session count.
    at = discs::nextSessionStart(disc.medium, ++before, static_cast<uint32_t>(start + sectors));
  }
  return true;
}

bool writeImagePlan(JobRun& run, std::size_t index, ImagePlan& image, const std::string& what,
                    uint32_t flags, bool closeLast, Failure& f) {
  JobDevice& d = run.device(index);
  const std::size_t count = image.sessions.size();
  const bool test = (flags & kFlagTestWrite) != 0;
  uint32_t testStart = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const ImageSession& s = image.sessions[k];
    DiscLayout disc;
    if (!d.drive->layout(disc, f))
      return false;
    SessionPlan plan;
    // A test write leaves the disc as it is, so a later session is tried
    // where the one before it would have left room.
    const uint32_t first = test && k > 0 ? testStart : discs::sessionStart(disc);
    // A session that names its own start is written there; checkSessionSpace below tests that
    // start against first.
    plan.start = s.start ? *s.start : first;
    plan.tracks = s.tracks;
    // Only the last session may close the disc, and only when closeLast is set.
    plan.closeDisc = k + 1 == count && closeLast;
    // Catalog and CD-Text go with the first session only. The CD-Text covers track 1 through that
    // session's track count.
    if (k == 0) {
      plan.catalog = image.catalog;
      plan.cdText = image.cdText.tracksBetween(1, static_cast<uint32_t>(s.tracks.size()));
    }
    // Example: the second of four sessions reports progress from 25 to 50 percent.
    d.ctx->setPhase(static_cast<int>(k * 100 / count), static_cast<int>((k + 1) * 100 / count));
    plan.testWrite = test;
    if (!checkSessionSpace(d, disc, first, plan.start, plan.end() - plan.start, what, f) ||
        !writeSession(d, plan, *d.ctx, f))
      return false;
    // Computed every round but read only in a test write, where the disc's layout stays the same
    // between sessions.
    testStart = discs::nextSessionStart(disc.medium, disc.sessions.size() + 1, plan.end());
  }
  return true;
}

int writeImageJob(const char* function, TKError_t* err, TKHandle device,
                  const ImagePlanner& planner, uint32_t flags, bool background) {
  struct State {
    ImagePlan image;
    DiscLayout disc;
    std::string what;
    std::optional<uint32_t> descrFlags;
  };
  auto w = std::make_shared<State>();
  JobSpec spec(function, {device}, kStateChecking, background);
  // The check plans with forWork false and then tests the plan against the disc found now.
  spec.check = [w, planner](JobRun& run, Failure& f) {
    return planner(run, false, w->image, w->what, w->descrFlags, f) &&
           checkImagePlan(run, 0, w->image, w->disc, w->what, w->descrFlags, f);
  };
  spec.work = [w, planner, flags](JobRun& run, Failure& f) {
    if (!planner(run, true, w->image, w->what, w->descrFlags, f))
      return false;
    // closeLast comes from the medium the check read, not from a new read of the disc.
    return writeImagePlan(run, 0, w->image, w->what, flags,
                          closesDisc(run.device().params, w->disc.medium), f);
  };
  return runJob(spec, err);
}

int writeImage(const char* function, TKError_t* err, TKHandle device, const std::string& file,
               uint16_t kind, uint32_t flags, bool background, std::optional<uint32_t> descrFlags) {
  auto planner = [file, kind, descrFlags](JobRun& run, bool forWork, ImagePlan& image,
                                          std::string& what, std::optional<uint32_t>& medium,
                                          Failure& f) {
    // This planner fills everything in the check and keeps it in the shared state, so the work's
    // call adds nothing.
    if (forWork)
      return true;  // planned when checked
    if (file.empty())
      return refuse(f, TK_ERR_INVALID_ARGUMENT, "the image file name is empty");
    const fs::path path = run.hostPath(file.c_str());
    // Track-list and Bin/Cue kinds go through the cue-sheet planner; any other kind is read as a
    // plain image of that track type.
    const bool sheet = kind == kKindTrackList || kind == kKindBinCue;
    what = "the image " + path.filename().string();
    // medium is the planner's descrFlags out-parameter, passed through unchanged.
    medium = descrFlags;
    return sheet ? planCueImage(path, image, f) : planPlainImage(path, kind, image, f);
  };
  return writeImageJob(function, err, device, planner, flags, background);
}

}  // namespace keln::tk::jobs
