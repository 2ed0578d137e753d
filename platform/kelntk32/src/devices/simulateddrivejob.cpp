/*
 * Carries out the simulated drive's jobs on a disc kept as files in the disc store: writing a
 * session, reading a track or a sector, erasing, formatting and closing. Each timed operation
 * builds a Walk. The Walk reports progress through the JobContext and sleeps so sectors pass at
 * the medium's 1x time, times the time scale, over the chosen speed. It also turns a stop request
 * or the injected fault into an Outcome. Each operation loads the layout with layout(), changes
 * its copy and saves it with commit(). faultFired_ lives in the job, not the Walk, so the injected
 * fault fires at most once per job.
 */
#include "devices/simulateddrivejob.h"

#include <kelnaw32/remover.h>

#include "cdtext/packtext.h"
#include "core/fileio.h"
#include "core/leftovers.h"
#include "devices/sectorcopy.h"
#include "discs/wavedata.h"

#include <kelnaw32/atomicfile.h>
#include <kelnaw32/leftovernote.h>
#include <kelntk32/errors.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

namespace keln::tk {

// Closes only a descriptor that was opened; the default of -1 leaves nothing to close.
SimulatedDriveJob::Fd::~Fd() {
  if (fd >= 0)
    ::close(fd);
}

namespace fs = std::filesystem;
using discs::DiscLayout;
using discs::DiscSession;
using discs::DiscTrack;
using discs::TrackMode;

namespace {

// Sectors a quick erase and a fixation take: the lead-in and lead-out areas.
constexpr uint32_t kLeadSectors = 6750;

// Whole percent, rounded down and capped at 100, so 1 of 3 gives 33; a total of 0 counts as
// finished and gives 100.
int percentOf(uint64_t done, uint64_t total) {
  return total == 0 ? 100 : static_cast<int>(std::min<uint64_t>(done * 100 / total, 100));
}

// Walks `sectors` sectors that move no data of the user's (an erase, a
// format, a lead-out), at the job's pace.
template <typename Walk, typename Outcome>
Outcome passOver(Walk& walk, uint64_t sectors) {
  // The start is reported first, so a stop already asked for or a fault at 0 percent ends the walk
  // before any time passes. Only then is the sector count handed to passBytes as 2048-byte sectors
  // through the walk's track callback, which leaves its last result in `moved`.
  Outcome outcome = walk.advance(0);
  Outcome moved = Outcome::Done;
  if (outcome == Outcome::Done)
    passBytes(sectors * 2048, walk.track(0, 0, sectors, 2048, moved));
  // A stop or fault met during the pass wins over the start's Done.
  return moved != Outcome::Done ? moved : outcome;
}

void removeFiles(const std::vector<fs::path>& files) {
  // Files of the simulated disc in the engine's state; one that stays is not
  // named by the disc's state file, which alone says what the disc holds.
  for (const fs::path& p : files)
    (void)keln::removeFile(p);
}

}  // namespace

class SimulatedDriveJob::Walk {
 public:
  // The start time is taken once, here, so every due time is measured from the operation's start
  // and a slow block is made up by the next wait rather than added on.
  Walk(SimulatedDriveJob& job, JobContext& ctx, uint64_t total, double secondsPerSector)
      : job_(job),
        ctx_(ctx),
        total_(total),
        secondsPerSector_(secondsPerSector),
        start_(std::chrono::steady_clock::now()) {}

  // `done` sectors of the operation are done, `trackPercent` of `track`.
  Outcome advance(uint64_t done, uint32_t track = 0, int trackPercent = 0) {
    // Recorded even when this report ends the walk, so a write that stops knows how many sectors
    // reached the disc.
    reached_ = done;
    // The whole operation's percent, which is also what the fault's percent is compared with.
    const int total = percentOf(done, total_);
    ctx_.setProgress(track, trackPercent, total);
    // The fault fires the first time the operation's percent reaches its percent, a negative
    // percent counting as 0; once faultFired_ is set, no later report of this job fires it again.
    if (const std::optional<Fault>& f = job_.s_.fault;
        f && !job_.faultFired_ && total >= std::max(0, f->percent)) {
      job_.faultFired_ = true;
      return Outcome::Faulted;
    }
    // A stop asked for while waiting ends pace(); one asked for after the wait is caught by the
    // check that follows.
    if (!pace(done))
      return Outcome::Stopped;
    return ctx_.stopRequested() ? Outcome::Stopped : Outcome::Done;
  }

  // Progress of a copy of one track, as a CopyProgress: `base` sectors of
  // the operation were done before the track.
  // The sectors done at the latest report.
  uint64_t reached() const { return reached_; }

  // The callback turns copied bytes into whole sectors of the track and adds `base` for the
  // operation's count, so base 1000 with 235200 bytes of 2352-byte sectors stands at 1100. Its
  // result goes into `outcome`, which the caller owns and which must outlive the callback;
  // returning false asks the copy to stop.
  CopyProgress track(uint64_t base, uint32_t number, uint64_t trackSectors, uint32_t sectorBytes,
                     Outcome& outcome) {
    return [=, this, &outcome](uint64_t bytes) {
      const uint64_t sectors = bytes / sectorBytes;
      outcome = advance(base + sectors, number, percentOf(sectors, trackSectors));
      return outcome == Outcome::Done;
    };
  }

 private:
  // Waits until `done` sectors are due; false when a stop comes first.
  bool pace(uint64_t done) {
    // A time scale of 0 gives no wait at all, and the job runs at once.
    if (secondsPerSector_ <= 0)
      return true;
    // Due times are absolute from the start: at 1/75 s a sector, sector 150 is due two seconds in.
    const auto due = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(secondsPerSector_ * done));
    while (std::chrono::steady_clock::now() < due) {
      if (ctx_.stopRequested())
        return false;
      // Sleeps in slices of at most 50 ms, so a stop request is seen within that time.
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
          due - std::chrono::steady_clock::now(), std::chrono::milliseconds(50)));
    }
    return true;
  }

  SimulatedDriveJob& job_;
  JobContext& ctx_;
  uint64_t total_;
  double secondsPerSector_;
  std::chrono::steady_clock::time_point start_;
  uint64_t reached_ = 0;
};

// A CD moves 75 sectors a second at 1x; the other media are given as a 2048-byte sector over a
// byte rate, so a DVD sector takes 2048/1385000 s, about 1.48 ms.
double SimulatedDriveJob::sectorSeconds(discs::Medium medium) {
  switch (medium) {
    case discs::Medium::CD:
      return 1.0 / 75;
    case discs::Medium::DVD:
      return 2048.0 / 1385000;
    case discs::Medium::HDDVD:
      return 2048.0 / 4568750;
    case discs::Medium::BD:
      return 2048.0 / 4495500;
  }
  // A medium value outside the listed cases gets the CD's time.
  return 1.0 / 75;
}

// Picks the asked speed for the medium, the direction and whether the disc is rewritable, together
// with the matching speed list. The lists come in fours per medium: write-once write, rewritable
// write, read, rewritable read. CD's four start at 0, DVD's at 4, HD DVD's at 8 and BD's at 12.
uint16_t SimulatedDriveJob::speedFor(const DiscLayout& d, bool write) const {
  const RecParamsEx_t& p = s_.params;
  const bool rw = d.rewritable();
  uint16_t wanted = 0;
  std::size_t list = 0;
  switch (d.medium) {
    case discs::Medium::CD:
      wanted = write ? (rw ? p.WriteCDRWSpeed : p.WriteCDRSpeed)
                     : (rw ? p.ReadCDRWSpeedData : p.ReadCDSpeedData);
      list = write ? (rw ? 1 : 0) : (rw ? 3 : 2);
      break;
    case discs::Medium::DVD:
      wanted = write ? (rw ? p.WriteDVDRWSpeed : p.WriteDVDRSpeed)
                     : (rw ? p.ReadDVDRWSpeed : p.ReadDVDSpeed);
      list = write ? (rw ? 5 : 4) : (rw ? 7 : 6);
      break;
    case discs::Medium::HDDVD:
      wanted = write ? (rw ? p.WriteHDDVDRWSpeed : p.WriteHDDVDRSpeed)
                     : (rw ? p.ReadHDDVDRWSpeed : p.ReadHDDVDSpeed);
      list = write ? (rw ? 9 : 8) : (rw ? 11 : 10);
      break;
    case discs::Medium::BD:
      wanted = write ? (rw ? p.WriteBDRESpeed : p.WriteBDRSpeed)
                     : (rw ? p.ReadBDRESpeed : p.ReadBDSpeed);
      list = write ? (rw ? 13 : 12) : (rw ? 15 : 14);
      break;
  }
  const std::vector<uint16_t>& speeds = s_.speeds[list];
  // Without a list the asked speed is used, and 1 when none was asked, so the pace below never
  // divides by 0 here.
  if (speeds.empty())
    return wanted ? wanted : 1;
  // The fastest the drive offers at or below the speed asked for; 0 asks
  // for its fastest.
  uint16_t chosen = speeds.front();
  // `chosen` starts at the list's first entry and only grows. With {4, 8, 16}, asking 10 gives 8,
  // asking 2 still gives 4, and asking 0 gives 16.
  for (uint16_t v : speeds)
    if (wanted == 0 || v <= wanted)
      chosen = std::max(chosen, v);
  return chosen;
}

std::string SimulatedDriveJob::discName(const DiscLayout& d) const {
  return "the " + discs::mediumText(d.medium, d.material) + " in " + s_.device;
}

// Always returns false, so callers can return it directly. A Faulted outcome reads s_.fault and
// reports its class, code and text, so it must only come with a fault set; any other outcome is
// reported as an interrupted stop.
bool SimulatedDriveJob::stopped(Outcome outcome, const std::string& what, Failure& f) const {
  if (outcome == Outcome::Faulted) {
    const Fault& fault = *s_.fault;
    f = Failure{fault.errorClass, fault.code, fault.text + " (" + what + ")"};
  } else {
    f = Failure{TK_CLASS_ENGINE, TK_ERR_INTERRUPTED, "stopped on request (" + what + ")"};
  }
  return false;
}

// A failed save becomes a file I/O failure carrying the store's own text.
bool SimulatedDriveJob::commit(const DiscLayout& d, Failure& f) {
  std::string error;
  if (s_.store->commit(s_.disc, d, error))
    return true;
  return refuse(f, TK_ERR_FILE_IO, error);
}

// The descriptor goes into the caller's Fd, so it is closed even when this returns part-way.
bool SimulatedDriveJob::openTrack(const DiscTrack& t, Fd& in, uint64_t& from, Failure& f) {
  const fs::path file = s_.store->folder(s_.disc) / t.file;
  in.fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  // errno is read right after the failed open or fstat, before any other call can change it.
  if (in.fd < 0 || ::fstat(in.fd, &st) != 0)
    return refuse(f, TK_ERR_FILE_IO, file.string() + ": " + std::strerror(errno));
  uint64_t bytes = static_cast<uint64_t>(st.st_size);
  from = 0;
  std::string error;
  // For an audio track the WAV file is searched for its samples, and `from` becomes where they
  // start; any other track starts at byte 0.
  if (t.audio() && !discs::findCdWaveData(in.fd, bytes, from, bytes, error))
    return refuse(f, TK_ERR_FILE_IO, file.string() + ": " + error);
  return true;
}

// A job with no disc id, no store, or a disc its store cannot lay out, reports that no disc is in
// the drive.
bool SimulatedDriveJob::layout(DiscLayout& out, Failure& f) {
  if (!s_.disc.empty() && s_.store && s_.store->layout(s_.disc, out))
    return true;
  f = Failure{TK_CLASS_ENGINE, TK_ERR_NO_DISC, "no disc in " + s_.device};
  return false;
}

bool SimulatedDriveJob::writeSession(const SessionPlan& plan, JobContext& ctx, Failure& f) {
  DiscLayout d;
  // The plan is checked against the disc before any state or file changes.
  if (!layout(d, f) || !checkSessionPlan(plan, d, sessionPlacement(), discName(d), f))
    return false;
  const uint16_t speed = speedFor(d, true);
  ctx.setSpeed(speed);
  ctx.setState(kStateWriting);
  ctx.setBuffer(100);
  // `total` counts the plan's track sectors without pregaps; it sets both the progress and the
  // pace.
  const fs::path folder = s_.store->folder(s_.disc);
  uint64_t total = 0;
  for (const TrackSource& t : plan.tracks)
    total += t.sectors();
  // A CD at 8x with a time scale of 1 takes 1/600 s a sector.
  Walk walk(*this, ctx, total, s_.timeScale * sectorSeconds(d.medium) / speed);

  // The session's track files until every track is complete: each written
  // anew, or a file the engine made for this write alone moved beside the
  // disc's files, noted while it lies there, so that the start after a kill
  // removes it and nothing of a writer that still runs elsewhere.
  struct Part {
    // A track copied anew, which gets its own name only after every track of the session is done.
    keln::AtomicFile written;
    // Where a temporary input was renamed to beside the disc's files; empty when the track was
    // copied.
    fs::path moved;
    keln::LeftoverNote note;
  };
  std::vector<Part> parts;
  std::vector<DiscTrack> tracks;
  uint64_t done = 0;
  // The next sector of the session; each track's start follows from the end of the one before.
  uint32_t at = plan.start;
  std::string error;
  if (!plan.testWrite) {
    // Recorded before any data reaches the disc: a process killed from here
    // on leaves the session unfinished, as a stopped write does, instead of
    // a disc that reads as before and is written again.
    DiscLayout interrupted = d;
    // At least one sector is marked used, even for a plan of no sectors.
    discs::leaveUnfinished(interrupted, plan.start,
                           static_cast<uint32_t>(std::max<uint64_t>(total, 1)));
    if (!s_.store->recordWriteStart(s_.disc, interrupted, error))
      return refuse(f, TK_ERR_FILE_IO, error);
  }
  // This first report lets a stop or a 0-percent fault end the write before any track.
  Outcome outcome = walk.advance(0);
  for (std::size_t i = 0; i < plan.tracks.size() && outcome == Outcome::Done; ++i) {
    const TrackSource& src = plan.tracks[i];
    DiscTrack t;
    // Tracks are numbered after every track on the disc and every track already made here, in the
    // session after the disc's last.
    t.number = static_cast<uint32_t>(d.tracks.size() + tracks.size() + 1);
    t.session = static_cast<uint32_t>(d.sessions.size() + 1);
    t.mode = src.mode();
    // The first track has no pregap, so it starts exactly at plan.start. After a track ending at
    // 1000, a next track with a pregap of 150 starts at 1150.
    t.pregap = i == 0 ? 0 : src.pregap;
    t.start = at + t.pregap;
    t.length = src.sectors();
    t.control = src.control;
    t.file = discs::trackFileName(t.number, t.mode);
    t.isrc = src.isrc;
    at = t.end();
    const uint32_t sectorBytes = discs::fileSectorBytes(t.mode);
    CopyProgress progress = walk.track(done, t.number, t.length, sectorBytes, outcome);
    // A test write spends each track's time and progress but opens and writes no file.
    if (plan.testWrite) {
      passBytes(uint64_t{t.length} * sectorBytes, progress);
      done += t.length;
      continue;
    }
    const fs::path target = folder / t.file;
    Part& part = parts.emplace_back();
    // Audio tracks are kept as WAV files, their samples after the header.
    const uint64_t dataStart = t.audio() ? discs::kWaveHeaderBytes : 0;
    const uint64_t dataBytes = uint64_t{t.length} * sectorBytes;
    // A file the engine made for this write alone, already as the disc keeps
    // it, moves in place; the write's time still passes block by block.
    const bool inPlace = src.temporary && src.fileMode == t.mode && src.offset == dataStart &&
                         src.bytes == dataBytes;
    CopyEnd end = CopyEnd::Done;
    if (inPlace) {
      // The moved file stays under its partial name until every track is done; the pass that
      // follows only spends the track's time.
      part.moved = folder / partialName(t.file);
      (void)part.note.note(
          part.moved, keln::LeftoverNote::Kind::File);  // unnoted, it is only unknown to the sweep
      // A failed rename fails the track; nothing is copied in its place.
      if (::rename(src.file.c_str(), part.moved.c_str()) != 0) {
        error = part.moved.string() + ": " + std::strerror(errno);
        end = CopyEnd::Failed;
      } else {
        end = passBytes(dataBytes, progress);
      }
    } else {
      // The copy goes through an AtomicFile, which is committed only once every track is complete.
      keln::AtomicFile& out = part.written;
      Fd in;
      in.fd = ::open(src.file.c_str(), O_RDONLY | O_CLOEXEC);
      if (in.fd < 0) {
        error = src.file.string() + ": " + std::strerror(errno);
        end = CopyEnd::Failed;
      } else if (!out.open(target)) {
        error = target.string() + ": " + std::strerror(out.error());
        end = CopyEnd::Failed;
      } else if (t.audio() && dataBytes + dataStart > UINT32_MAX) {
        error =
            "an audio track of " + std::to_string(t.length) + " sectors is too long for a WAV file";
        end = CopyEnd::Failed;
      } else {
        // With the same sector size on both sides the bytes are copied as they are; otherwise
        // copySectorData turns each source sector into one of the track's size.
        const uint32_t srcBytes = discs::fileSectorBytes(src.fileMode);
        const auto header = discs::cdWaveHeader(static_cast<uint32_t>(dataBytes));
        if (t.audio() && !out.writeAt(0, header.data(), header.size())) {
          error = target.string() + ": " + std::strerror(out.error());
          end = CopyEnd::Failed;
        } else if (srcBytes == sectorBytes) {
          // The copy is cut to the track's bytes, and a source that ends inside a sector copies
          // less.
          end = copyBytes(in.fd, src.offset, out.fd(), dataStart, std::min(src.bytes, dataBytes),
                          progress, error);
        } else {
          end = copySectorData(in.fd, src.offset, srcBytes, 16, sectorBytes, t.length, out.fd(),
                               dataStart, progress, error);
        }
      }
      // The resize makes the file exactly header plus whole sectors, which pads a source that
      // ended inside a sector.
      if (end == CopyEnd::Done && !out.resize(dataStart + dataBytes)) {
        error = target.string() + ": " + std::strerror(out.error());
        end = CopyEnd::Failed;
      }
    }
    // A copy error becomes Faulted only to end the loop; `error` then holds the text, and that
    // text is what gets reported, not the job's fault.
    if (end == CopyEnd::Failed)
      outcome = Outcome::Faulted;
    if (end != CopyEnd::Done)
      break;
    done += t.length;
    tracks.push_back(std::move(t));
  }
  // What was moved in stays out of the disc's files unless the session is
  // complete; what was written goes with its Part.
  auto dropParts = [&parts] {
    for (const Part& p : parts)
      if (!p.moved.empty())
        (void)keln::removeFile(p.moved);  // as removeFiles: the state file names no such file
    parts.clear();
  };
  ctx.setBuffer(0);
  // A test write never saves the layout, so the disc stays as it was.
  if (plan.testWrite) {
    if (outcome != Outcome::Done)
      return stopped(outcome, "test write of " + discName(d) + "; nothing was written", f);
    ctx.line("Test write of " + std::to_string(total) + " sectors to " + discName(d) +
             " ended well; nothing was written");
    return true;
  }
  // A stop, a fault or a file error all take this path, and the disc is saved with an unfinished
  // session.
  if (outcome != Outcome::Done || !error.empty()) {
    dropParts();
    // The sectors that reached the disc stay used.
    discs::leaveUnfinished(d, plan.start,
                           static_cast<uint32_t>(std::max<uint64_t>(walk.reached(), 1)));
    Failure kept;
    // The write's failure is the one reported; a medium file not saved
    // keeps the disc as it was before this write.
    (void)commit(d, kept);
    const std::string what = "writing stopped after " + std::to_string(walk.reached()) + " of " +
                             std::to_string(total) + " sectors; " + discName(d) +
                             " is left with an unfinished session" +
                             (d.rewritable() ? " and must be erased before it is written again"
                                             : " and cannot be written again");
    // A file error is reported in place of the stop or fault.
    if (!error.empty())
      return refuse(f, TK_ERR_FILE_IO, error + "; " + what);
    return stopped(outcome, what, f);
  }
  // Every track is complete: into place, then into the disc's contents.
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const fs::path target = folder / tracks[i].file;
    std::error_code ec;
    // If a later track fails here, the tracks already renamed stay under their names. dropParts
    // removes only what still lies at a partial name, and since the layout is not saved, it lists
    // none of this session's tracks.
    if (!parts[i].moved.empty()) {
      // Once the rename has worked, the leftover note is dropped, so the sweep leaves the file
      // alone.
      fs::rename(parts[i].moved, target, ec);
      if (!ec)
        parts[i].note.drop();
    } else if (!parts[i].written.commit())
      ec.assign(parts[i].written.error(), std::generic_category());
    if (ec) {
      dropParts();
      return refuse(f, TK_ERR_FILE_IO, target.string() + ": " + ec.message());
    }
  }
  // The session spans from plan.start, with the first and last numbers of the tracks just made.
  DiscSession session{static_cast<uint32_t>(d.sessions.size() + 1), plan.start,
                      tracks.front().number, tracks.back().number};
  d.sessions.push_back(session);
  for (DiscTrack& t : tracks)
    d.tracks.push_back(std::move(t));
  d.state = plan.closeDisc ? discs::DiscState::Closed : discs::DiscState::Appendable;
  // An appendable disc's next writable sector is where the next session may start after `at`,
  // never past the capacity; a closed disc has 0.
  d.next = plan.closeDisc
               ? 0
               : std::min(d.capacity, discs::nextSessionStart(d.medium, d.sessions.size(), at));
  // Both the catalog number and the CD-Text are taken only when the disc has none yet. renumbered
  // shifts the plan's texts, numbered from 1, to the session's tracks: a session that starts at
  // track 5 puts its track 1 text at track 5.
  if (d.catalog.empty())
    d.catalog = plan.catalog;
  // A disc has one lead-in with CD-Text that players read: the first
  // session's that has any.
  // It answers what the lead-in holds, not the texts as they were given.
  if (d.cdText.empty())
    d.cdText = cdtext::asWritten(plan.cdText.renumbered(static_cast<int>(session.firstTrack) - 1));
  // Only this save makes the session part of the disc; if it fails, the track files already stand
  // under their names, but the state file does not list them.
  if (!commit(d, f))
    return false;
  ctx.line("Session " + std::to_string(session.number) + " written to " + discName(d) +
           ": tracks " + std::to_string(session.firstTrack) + " to " +
           std::to_string(session.lastTrack) + ", sectors " + std::to_string(plan.start) + " to " +
           std::to_string(at - 1) + (plan.closeDisc ? "; the disc is closed" : ""));
  return true;
}

// Copies one track's sectors to `fd` at `offset`, at the read pace; for audio this means the WAV's
// samples only, without the header.
bool SimulatedDriveJob::readTrack(uint32_t number, int fd, uint64_t offset, JobContext& ctx,
                                  Failure& f) {
  DiscLayout d;
  if (!layout(d, f))
    return false;
  const DiscTrack* t = d.track(number);
  if (!t)
    return refuse(f, TK_ERR_NO_TRACK, discName(d) + " has no track " + std::to_string(number));
  const uint16_t speed = speedFor(d, false);
  ctx.setSpeed(speed);
  ctx.setState(kStateReading);
  // Progress here is over the track alone.
  Walk walk(*this, ctx, t->length, s_.timeScale * sectorSeconds(d.medium) / speed);
  Fd in;
  uint64_t from = 0;
  if (!openTrack(*t, in, from, f))
    return false;
  const uint32_t sectorBytes = discs::fileSectorBytes(t->mode);
  // This first report can end the read before any byte moves.
  Outcome outcome = walk.advance(0, number, 0);
  if (outcome == Outcome::Done) {
    std::string error;
    const CopyEnd end = copyBytes(in.fd, from, fd, offset, uint64_t{t->length} * sectorBytes,
                                  walk.track(0, number, t->length, sectorBytes, outcome), error);
    // A stop or fault during the copy comes back through `outcome`, set by the progress callback,
    // and is reported below.
    if (end == CopyEnd::Failed)
      return refuse(f, TK_ERR_FILE_IO, "reading track " + std::to_string(number) + ": " + error);
  }
  if (outcome != Outcome::Done)
    return stopped(outcome, "reading track " + std::to_string(number) + " of " + discName(d), f);
  return true;
}

// Untimed: one sector is read straight from its track's file at the file's sector size,
// zero-filled before the read.
bool SimulatedDriveJob::readSector(uint32_t sector, std::vector<uint8_t>& out, Failure& f) {
  DiscLayout d;
  if (!layout(d, f))
    return false;
  const DiscTrack* t = d.trackAt(sector);
  if (!t)
    return refuse(f, TK_ERR_NO_TRACK,
                  "sector " + std::to_string(sector) + " of " + discName(d) + " is in no track");
  Fd in;
  uint64_t from = 0;
  if (!openTrack(*t, in, from, f))
    return false;
  const uint32_t sectorBytes = discs::fileSectorBytes(t->mode);
  out.assign(sectorBytes, 0);
  // The sector's offset is past the data start, counted from the track's start: in a data track of
  // 2048-byte sectors starting at 100, sector 103 is at byte 6144.
  const off_t at = static_cast<off_t>(from + uint64_t{sector - t->start} * sectorBytes);
  if (!readAllAt(in.fd, out.data(), sectorBytes, static_cast<uint64_t>(at)))
    return refuse(f, TK_ERR_FILE_IO,
                  t->file + ": sector " + std::to_string(sector) + " cannot be read");
  return true;
}

// Spends the erase's time, then cuts the layout down to the tracks kept, saves it, and only then
// removes the files of the tracks that went.
bool SimulatedDriveJob::erase(EraseKind kind, JobContext& ctx, Failure& f) {
  DiscLayout d;
  if (!layout(d, f))
    return false;
  if (!d.rewritable())
    return refuse(f, TK_ERR_NOT_REWRITABLE, discName(d) + " cannot be erased");
  // A partial erase removes the last session or the last track and keeps what comes before.
  const bool part = kind == EraseKind::LastSession || kind == EraseKind::LastTrack;
  if (part && d.tracks.empty() && !d.unfinished)
    return refuse(f, TK_ERR_DISC_EMPTY, discName(d) + " holds no session to erase");
  // A full or quick erase keeps no track. A partial erase of a disc with an unfinished session
  // keeps every finished track, since the unfinished session is what goes. Erasing the last track
  // keeps one fewer, and erasing the last session keeps the tracks before its first, so a last
  // session of tracks 4 to 6 keeps 3.
  const std::size_t keepTracks = [&]() -> std::size_t {
    if (!part || d.unfinished)
      return part ? d.tracks.size() : 0;
    if (kind == EraseKind::LastTrack)
      return d.tracks.size() - 1;
    const DiscSession& last = d.sessions.back();
    return last.firstTrack - 1;
  }();
  // A full erase covers the whole capacity, and a quick one the lead areas or the capacity if
  // smaller. A partial erase covers from the end of the last kept track to the disc's used end.
  uint64_t sectors = kind == EraseKind::Full ? d.capacity
                     : kind == EraseKind::Quick
                         ? std::min(d.capacity, kLeadSectors)
                         : d.used() - (keepTracks ? d.tracks[keepTracks - 1].end() : 0);
  const uint16_t speed = speedFor(d, true);
  ctx.setSpeed(speed);
  ctx.setState(kStateErasing);
  Walk walk(*this, ctx, sectors, s_.timeScale * sectorSeconds(d.medium) / speed);
  // The layout below is changed whether or not this walk finished.
  const Outcome outcome = passOver<Walk, Outcome>(walk, sectors);
  std::vector<fs::path> gone;
  const fs::path folder = s_.store->folder(s_.disc);
  // The dropped tracks' files are gathered now and removed only after the new layout is saved, so
  // the state file never names a file that is gone.
  for (std::size_t i = keepTracks; i < d.tracks.size(); ++i)
    gone.push_back(folder / d.tracks[i].file);
  d.tracks.resize(keepTracks);
  // CD-Text of removed tracks goes; the disc's own texts stay unless the disc ends up blank.
  d.cdText = d.cdText.tracksBetween(1, static_cast<uint32_t>(keepTracks));
  // Sessions that start past the kept tracks go, and the last one left ends at the last kept
  // track.
  while (!d.sessions.empty() && d.sessions.back().firstTrack > keepTracks)
    d.sessions.pop_back();
  if (!d.sessions.empty())
    d.sessions.back().lastTrack = static_cast<uint32_t>(keepTracks);
  // Any unfinished session is gone after every kind of erase; a half-done erase marks the disc
  // unfinished again below.
  d.unfinished.reset();
  if (outcome != Outcome::Done) {
    // Half-erased: what was being erased is gone and the disc needs erasing.
    discs::leaveUnfinished(d, keepTracks ? d.tracks.back().end() : 0, 0);
  } else if (d.tracks.empty()) {
    // An erase that finished with no tracks left makes the disc blank, with no catalog and no
    // CD-Text.
    d.state = discs::DiscState::Blank;
    d.next = 0;
    d.catalog.clear();
    d.cdText = {};
  } else {
    d.state = discs::DiscState::Appendable;
    // With tracks left, the disc is appendable from where the session after its last track may
    // start.
    d.next = discs::nextSessionStart(d.medium, d.sessions.size(), d.tracks.back().end());
  }
  // The files are removed only after this save succeeds.
  if (!commit(d, f))
    return false;
  removeFiles(gone);
  const char* what = kind == EraseKind::Full          ? "full erase"
                     : kind == EraseKind::Quick       ? "quick erase"
                     : kind == EraseKind::LastSession ? "erasing the last session"
                                                      : "erasing the last track";
  if (outcome != Outcome::Done)
    return stopped(outcome,
                   std::string(what) + " of " + discName(d) +
                       " stopped half-way; the disc must be erased again",
                   f);
  ctx.line(std::string("Erased (") + what + "): " + discName(d));
  return true;
}

// Spends the time of the whole capacity, then empties the disc completely, even when stopped. A
// stopped format also marks the disc unfinished from sector 0, so it has to be formatted again.
bool SimulatedDriveJob::format(JobContext& ctx, Failure& f) {
  DiscLayout d;
  if (!layout(d, f))
    return false;
  if (!d.rewritable())
    return refuse(f, TK_ERR_NOT_REWRITABLE, discName(d) + " cannot be formatted");
  const uint16_t speed = speedFor(d, true);
  ctx.setSpeed(speed);
  ctx.setState(kStateFormatting);
  Walk walk(*this, ctx, d.capacity, s_.timeScale * sectorSeconds(d.medium) / speed);
  // The track files are gathered before the layout is emptied and removed only after it is saved.
  const Outcome outcome = passOver<Walk, Outcome>(walk, d.capacity);
  std::vector<fs::path> gone;
  for (const DiscTrack& t : d.tracks)
    gone.push_back(s_.store->folder(s_.disc) / t.file);
  d.tracks.clear();
  d.sessions.clear();
  d.catalog.clear();
  d.cdText = {};
  d.unfinished.reset();
  d.state = discs::DiscState::Blank;
  d.next = 0;
  if (outcome != Outcome::Done)
    discs::leaveUnfinished(d, 0, 0);
  if (!commit(d, f))
    return false;
  removeFiles(gone);
  if (outcome != Outcome::Done)
    return stopped(
        outcome,
        "formatting " + discName(d) + " stopped half-way; the disc must be formatted again", f);
  ctx.line("Formatted: " + discName(d));
  return true;
}

// Only a CD spends time, the lead sectors. Other media walk 0 sectors, which reports 100 percent
// at once, so a set fault of 100 percent or less still fires.
bool SimulatedDriveJob::fixate(JobContext& ctx, Failure& f) {
  DiscLayout d;
  if (!layout(d, f) || !discs::checkClosable(d, discName(d), f))
    return false;
  const uint16_t speed = speedFor(d, true);
  ctx.setSpeed(speed);
  ctx.setState(kStateFinalizing);
  const uint32_t sectors = d.medium == discs::Medium::CD ? kLeadSectors : 0;
  Walk walk(*this, ctx, sectors, s_.timeScale * sectorSeconds(d.medium) / speed);
  const Outcome outcome = passOver<Walk, Outcome>(walk, sectors);
  // Unlike erase and format, a stopped close saves nothing, so the layout stays as it was.
  if (outcome != Outcome::Done)
    return stopped(outcome, "closing " + discName(d) + "; the disc stays appendable", f);
  d.state = discs::DiscState::Closed;
  d.next = 0;
  if (!commit(d, f))
    return false;
  ctx.line("Closed: " + discName(d));
  return true;
}

}  // namespace keln::tk
