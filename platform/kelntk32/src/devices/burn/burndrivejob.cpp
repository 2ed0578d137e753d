/*
 * Runs one job on a libburn drive: writing a session, reading a track or a sector, erasing,
 * formatting or closing a disc. Each method that uses the drive holds the held drive's `use` lock
 * for its whole run and first reads the layout, which readLayout also stores in the held drive so
 * that a status call made meanwhile answers from it. A write is built from libburn disc, session
 * and track objects that the track feeds fill through a shared gate; the job's thread answers each
 * block from the gate with progress and the stop request until libburn goes idle. For a
 * pseudo-drive the engine records the medium's sessions itself in the medium file, before and
 * after the write; for a real drive libburn re-assesses the disc afterwards.
 */
#include "devices/burn/burndrivejob.h"

#include "cdtext/packs.h"
#include "core/fileio.h"
#include "devices/burn/pseudomedium.h"
#include "devices/burn/trackfeed.h"
#include "devices/sectorcopy.h"

#include <kelntk32/errors.h>

#include <libburn/libburn.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace ::burn;

namespace keln::tk::burnbackend {

using discs::DiscLayout;
using discs::DiscState;
using discs::DiscTrack;

namespace {

// A medium's 1x rate in kB/s, as libburn counts speeds.
int oneX(discs::Medium m) {
  // A speed factor times this rate is the kB/s asked of the drive, and the drive's answer divided
  // by it is the factor shown to the user.
  switch (m) {
    case discs::Medium::CD:
      return 176;
    case discs::Medium::DVD:
      return 1385;
    case discs::Medium::HDDVD:
      return 4568;
    case discs::Medium::BD:
      return 4495;
  }
  // Reached only by a value outside the four media, which is treated as CD.
  return 176;
}

int percentOf(uint64_t done, uint64_t total) {
  // Integer percent clamped to 100; a zero total counts as done. For example, 1500 of 6000 gives
  // 25.
  return total == 0 ? 100 : static_cast<int>(std::min<uint64_t>(done * 100 / total, 100));
}

// Frees what a write set up, on every way out.
struct WriteSetup {
  // Each member stays null or empty until writeSession makes it, and the destructor frees only
  // what is set, so a return at any step frees exactly what was made.
  burn_write_opts* opts = nullptr;
  burn_disc* disc = nullptr;
  burn_session* session = nullptr;
  std::vector<burn_track*> tracks;
  // The gate is shared with every track feed newTrackFeed makes, so the feeds and the job's thread
  // meet on it.
  std::shared_ptr<FeedGate> gate = std::make_shared<FeedGate>();

  ~WriteSetup() {
    // The gate is abandoned before the libburn objects are freed, so no feed is left waiting for
    // an answer the job will no longer give.
    gate->abandon();
    if (disc)
      burn_disc_free(disc);
    if (session)
      burn_session_free(session);
    for (burn_track* t : tracks)
      burn_track_free(t);
    if (opts)
      burn_write_opts_free(opts);
  }
};

}  // namespace

BurnDriveJob::BurnDriveJob(BurnDevice device, std::shared_ptr<HeldDrive> held,
                           const RecParamsEx_t& params, const RecorderCaps& caps)
    : device_(std::move(device)), held_(std::move(held)), params_(params), caps_(caps) {
  // The job keeps its own copy of the parameters. Its two pointer fields are cleared so the copy
  // holds none of the caller's pointers.
  params_.Interface = nullptr;
  params_.MediumChanger = nullptr;
}

burn_drive* BurnDriveJob::drive() const {
  // Valid only while the held drive stays grabbed; every caller here holds `use`.
  return held_->grabbed.drive();
}

std::string BurnDriveJob::discName(const DiscLayout& d) const {
  return "the " + discs::mediumText(d.medium, d.material) + " in " + device_.name;
}

void BurnDriveJob::passLines(JobContext& ctx) const {
  std::string worst;
  std::vector<std::string> lines;
  // Drains libburn's queued messages into the job's lines, each prefixed with the drive's name,
  // with the worst message last.
  BurnLibrary::instance().takeMessages(worst, lines);
  for (const std::string& l : lines)
    ctx.line(device_.name + ": " + l);
  if (!worst.empty())
    ctx.line(device_.name + ": " + worst);
}

bool BurnDriveJob::readLayout(DiscLayout& out, Failure& f) {
  // The caller must already hold held_->use; layout() is the entry that takes the lock itself.
  if (!driveLayout(held_->grabbed, device_, out, f))
    return false;
  // Stored so BurnDrive::discLayout, finding the drive in use, recalls this layout instead of
  // waiting for the job.
  held_->remember(out);
  return true;
}

bool BurnDriveJob::layout(DiscLayout& out, Failure& f) {
  std::lock_guard use(held_->use);
  return readLayout(out, f);
}

int BurnDriveJob::writeSpeed(const DiscLayout& d) const {
  // Picks the recorder's R or RW factor for the medium.
  const bool rw = d.rewritable();
  uint16_t factor = 0;
  switch (d.medium) {
    case discs::Medium::CD:
      factor = rw ? params_.WriteCDRWSpeed : params_.WriteCDRSpeed;
      break;
    case discs::Medium::DVD:
      factor = rw ? params_.WriteDVDRWSpeed : params_.WriteDVDRSpeed;
      break;
    case discs::Medium::HDDVD:
      factor = rw ? params_.WriteHDDVDRWSpeed : params_.WriteHDDVDRSpeed;
      break;
    case discs::Medium::BD:
      factor = rw ? params_.WriteBDRESpeed : params_.WriteBDRSpeed;
      break;
  }
  // For example, a DVD-R factor of 8 gives 8 * 1385 = 11080 kB/s. A factor of 0 gives 0.
  return factor * oneX(d.medium);
}

discs::SessionPlacement BurnDriveJob::sessionPlacement() const {
  // A pseudo-drive's session may begin at the next writable sector or later, and the write starts
  // at plan.start. A real drive's session begins only at the next sector.
  return device_.pseudo() ? discs::SessionPlacement::AtNextOrLater
                          : discs::SessionPlacement::AtNext;
}

bool BurnDriveJob::checkPlan(const SessionPlan& plan, const DiscLayout& d, Failure& f) const {
  // The shared session checks run first; then the first track the medium or drive cannot take
  // refuses the whole plan.
  if (!checkSessionPlan(plan, d, sessionPlacement(), discName(d), f))
    return false;
  for (const TrackSource& t : plan.tracks) {
    if (t.mode() == discs::TrackMode::Audio && d.medium != discs::Medium::CD)
      return refuse(f, TK_ERR_CANNOT_WRITE,
                    "audio tracks are written to CDs only; " + discName(d) + " is not one");
    if (t.mode() == discs::TrackMode::Mode2 && d.medium != discs::Medium::CD)
      return refuse(f, TK_ERR_CANNOT_WRITE,
                    "mode 2 tracks are written to CDs only; " + discName(d) + " is not one");
    // A pseudo-drive takes Mode 1 tracks only, even when its medium is a CD, so audio is never
    // written to one.
    if (device_.pseudo() && t.mode() != discs::TrackMode::Mode1)
      return refuse(
          f, TK_ERR_CANNOT_WRITE,
          device_.name + " is a pseudo-drive; it writes data tracks of 2048-byte sectors only");
  }
  return true;
}

void BurnDriveJob::followUnstoppable(JobContext& ctx) {
  // Follows libburn's own erase or format run. No gate and no cancel are involved, so the loop
  // only reports progress and waits.
  burn_drive* d = drive();
  bool told = false;
  burn_progress p{};
  // Waits out libburn's start-up of its worker before polling its progress.
  while (burn_drive_get_status(d, nullptr) == BURN_DRIVE_SPAWNING)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  while (burn_drive_get_status(d, &p) != BURN_DRIVE_IDLE) {
    // p.sectors stays 0 until libburn knows the size; until then progress is left as it was.
    if (p.sectors > 0)
      ctx.setProgress(0, 0,
                      percentOf(static_cast<uint64_t>(std::max(p.sector, 0)),
                                static_cast<uint64_t>(p.sectors)));
    // A stop request gets one line only and nothing is cancelled; the loop still waits for the
    // drive to go idle.
    if (!told && ctx.stopRequested()) {
      told = true;
      ctx.line(device_.name + ": the drive finishes what it started; it cannot be stopped");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool BurnDriveJob::writeSession(const SessionPlan& plan, JobContext& ctx, Failure& f) {
  // The lock is held for the whole write, so status calls meanwhile recall the layout read just
  // below.
  std::lock_guard use(held_->use);
  DiscLayout d;
  if (!readLayout(d, f) || !checkPlan(plan, d, f))
    return false;
  burn_drive* bd = drive();
  WriteSetup w;
  w.disc = burn_disc_create();
  w.session = burn_session_create();
  burn_disc_add_session(w.disc, w.session, BURN_POS_END);
  const bool cd = d.medium == discs::Medium::CD;
  const bool pregapInStream = device_.pseudo();
  uint64_t total = 0;
  for (std::size_t i = 0; i < plan.tracks.size(); ++i) {
    const TrackSource& src = plan.tracks[i];
    TrackSource fed = src;
    // The first track's pregap is never fed or set; only later tracks carry theirs.
    if (i == 0)
      fed.pregap = 0;
    burn_track* t = burn_track_create();
    w.tracks.push_back(t);
    const bool audio = src.mode() == discs::TrackMode::Audio;
    // Any track that is neither audio nor mode 2 is written as Mode 1.
    const int mode = audio                                   ? BURN_AUDIO
                     : src.mode() == discs::TrackMode::Mode2 ? BURN_MODE2
                                                             : BURN_MODE1;
    burn_track_define_data(t, 0, 0, 1, mode);
    if (audio) {
      // An ISRC is set only when it is exactly 12 characters. It is copied into a zeroed 13-byte
      // buffer so it is terminated; any other length sets none.
      if (src.isrc.size() == 12) {
        char isrc[13] = {};
        std::copy(src.isrc.begin(), src.isrc.end(), isrc);
        burn_track_set_isrc_string(t, isrc, 0);
      }
      // A later audio track's pregap is handed to libburn as sectors. Audio reaches only real
      // drives, because checkPlan refuses it on a pseudo-drive.
      if (i > 0 && fed.pregap > 0)
        burn_track_set_pregap_size(t, static_cast<int>(fed.pregap), 0);
    }
    burn_source* source =
        newTrackFeed(fed, static_cast<uint32_t>(i + 1), pregapInStream, w.gate, f);
    if (!source)
      return false;
    burn_track_set_source(t, source);
    // The track takes its own reference to the source, so the job's reference is dropped here.
    burn_source_free(source);
    // `total` sums the bytes every feed will give and is the denominator of the write's progress.
    total += feedSectors(fed, pregapInStream) * discs::discSectorBytes(src.mode());
    burn_session_add_track(w.session, t, BURN_POS_END);
  }

  w.opts = burn_write_opts_new(bd);
  burn_write_opts_set_simulate(w.opts, plan.testWrite ? 1 : 0);
  // A pseudo-drive's sessions are the engine's (pseudomedium.h); libburn
  // writes each as a plain run of sectors.
  burn_write_opts_set_multi(w.opts, plan.closeDisc || device_.pseudo() ? 0 : 1);
  burn_write_opts_set_underrun_proof(w.opts, params_.WriteBurnProof ? 1 : 0);
  // The catalog number is set only on a CD and only when it is exactly 13 characters, copied into
  // a zeroed 14-byte buffer.
  if (cd && plan.catalog.size() == 13) {
    unsigned char mcn[14] = {};
    std::copy(plan.catalog.begin(), plan.catalog.end(), mcn);
    burn_write_opts_set_mediacatalog(w.opts, mcn);
    burn_write_opts_set_has_mediacatalog(w.opts, 1);
  }
  // The lead-in's CD-Text goes as the packs the engine made, so a disc
  // carries every text of the block; libburn checks their CRCs.
  std::vector<uint8_t> packs;
  std::string packError;
  // Packs are encoded only for a CD; on other media `packs` stays empty and no lead-in text is
  // set.
  if (cd && !cdtext::encodePacks(plan.cdText, 1, static_cast<uint32_t>(plan.tracks.size()), packs,
                                 packError))
    return refuse(f, TK_ERR_CANNOT_WRITE, device_.name + ": " + packError);
  if (!packs.empty() &&
      burn_write_opts_set_leadin_text(
          w.opts, packs.data(), static_cast<int>(packs.size() / cdtext::kPackBytes), 0) <= 0) {
    passLines(ctx);
    return refuse(f, TK_ERR_CANNOT_WRITE, device_.name + " refused the disc's CD-Text");
  }
  if (device_.pseudo())
    burn_write_opts_set_start_byte(w.opts, static_cast<off_t>(plan.start) * 2048);
  char reasons[BURN_REASONS_LEN] = {};
  // libburn chooses the write type and then prechecks the disc; either failing refuses with the
  // reasons it filled in, after passing its messages on.
  if (burn_write_opts_auto_write_type(w.opts, w.disc, reasons, 0) == BURN_WRITE_NONE ||
      burn_precheck_write(w.opts, w.disc, reasons, 1) <= 0) {
    passLines(ctx);
    return refuse(f, TK_ERR_CANNOT_WRITE,
                  device_.name + " cannot write this session to " + discName(d) + ": " + reasons);
  }
  const int speed = writeSpeed(d);
  burn_drive_set_speed(bd, 0, speed);
  // The speed shown is the drive's actual write speed over 1x, at least 1. On a CD, 2816 kB/s
  // shows as 16.
  ctx.setSpeed(static_cast<uint16_t>(std::max(1, burn_drive_get_write_speed(bd) / oneX(d.medium))));
  ctx.setState(kStateWriting);
  ctx.setBuffer(100);
  ctx.setProgress(1, 0, 0);
  if (device_.pseudo() && !plan.testWrite) {
    // Recorded before libburn writes: a process killed from here on leaves
    // the medium with an unfinished session, as a stopped write does,
    // instead of a file that reads as a closed disc or as blank.
    DiscLayout interrupted = d;
    discs::leaveUnfinished(interrupted, plan.start,
                           static_cast<uint32_t>(std::max<uint64_t>((total + 2047) / 2048, 1)));
    if (!savePseudoMedium(device_.mediumFile(), interrupted, f))
      return false;
  }

  // burn_disc_write returns at once; libburn writes on its own thread while the loop below follows
  // it.
  burn_disc_write(w.opts, w.disc);
  // The job's thread answers each block the sources read: progress, then
  // the stop request; libburn's status tells when the write has ended.
  bool stopped = false;
  burn_progress p{};
  while (burn_drive_get_status(bd, nullptr) == BURN_DRIVE_SPAWNING)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  while (burn_drive_get_status(bd, &p) != BURN_DRIVE_IDLE) {
    uint64_t done = 0;
    uint32_t track = 0;
    // When a block arrives, its counts come with it; otherwise the gate's running counters are
    // read.
    const bool block = w.gate->waitBlock(std::chrono::milliseconds(20), done, track);
    if (!block) {
      done = w.gate->bytes.load();
      track = w.gate->track.load();
    }
    ctx.setProgress(track, percentOf(done, total), percentOf(done, total));
    if (!stopped && ctx.stopRequested()) {
      stopped = true;
      // The drive is cancelled once. From then on, each block is answered false.
      burn_drive_cancel(bd);
    }
    if (block)
      w.gate->answer(!stopped);
    else if (stopped)
      w.gate->abandon();
  }
  // Once idle, any feed still waiting is released before the writer is waited for.
  w.gate->abandon();
  // Idle is reported before libburn's writer has ended; the drive and
  // libburn's messages are its until it has.
  w.gate->waitForWriter();
  ctx.setBuffer(0);
  // A stopped write counts as failed even if the drive reported it well.
  const bool wroteWell = burn_drive_wrote_well(bd) == 1 && !stopped;
  // Whole 2048-byte sectors the feeds gave; 5000 bytes give 2.
  const uint64_t reached = w.gate->bytes.load() / 2048;
  std::string worst;
  std::vector<std::string> lines;
  BurnLibrary::instance().takeMessages(worst, lines);
  for (const std::string& l : lines)
    ctx.line(device_.name + ": " + l);

  // A test write changes neither the medium file nor the remembered layout; the pseudo-drive's
  // unfinished record above was skipped for it.
  if (plan.testWrite) {
    if (!wroteWell)
      return stopped ? refuse(f, TK_ERR_INTERRUPTED,
                              "stopped on request (test write of " + discName(d) +
                                  "; nothing was written)")
                     : refuse(f, TK_ERR_DRIVE_FAILED,
                              "test write of " + discName(d) + ": " +
                                  (worst.empty() ? "the drive reported a failure" : worst));
    ctx.line("Test write to " + discName(d) + " ended well; nothing was written");
    return true;
  }
  if (!wroteWell) {
    const std::string what = "writing stopped after " + std::to_string(reached) + " sectors; " +
                             discName(d) + " is left with an unfinished session" +
                             (d.rewritable() ? " and must be erased before it is written again"
                                             : " and cannot be written again");
    // The unfinished session is recorded again with the sectors actually reached, at least 1, in
    // place of the earlier rounded-up total.
    if (device_.pseudo()) {
      discs::leaveUnfinished(d, plan.start, static_cast<uint32_t>(std::max<uint64_t>(reached, 1)));
      Failure kept;
      // The write's failure is the one reported; a medium file not saved
      // keeps the disc as it was before this write.
      (void)savePseudoMedium(device_.mediumFile(), d, kept);
      // Remembered even when the save failed, so status calls see the unfinished session this job
      // left.
      held_->remember(d);
    } else {
      burn_drive_re_assess(bd, 0);
    }
    if (stopped)
      return refuse(f, TK_ERR_INTERRUPTED, "stopped on request (" + what + ")");
    return refuse(
        f, TK_ERR_DRIVE_FAILED,
        (worst.empty() ? std::string("the drive reported a failure") : worst) + "; " + what);
  }
  if (device_.pseudo()) {
    // The sessions of a pseudo-drive's medium are the engine's to keep.
    const uint32_t session = static_cast<uint32_t>(d.sessions.size() + 1);
    uint32_t at = plan.start;
    for (std::size_t i = 0; i < plan.tracks.size(); ++i) {
      const TrackSource& src = plan.tracks[i];
      DiscTrack t;
      // Track numbers continue from the disc's last track.
      t.number = static_cast<uint32_t>(d.tracks.size() + 1);
      t.session = session;
      t.mode = src.mode();
      t.pregap = i == 0 ? 0 : src.pregap;
      // Each track starts after its pregap and the next one begins at its end; the first track's
      // pregap is 0, so it starts at plan.start.
      t.start = at + t.pregap;
      t.length = src.sectors();
      t.control = src.control;
      at = t.end();
      d.tracks.push_back(std::move(t));
    }
    // The new session runs from plan.start and spans the tracks just pushed, from the first of
    // them to the last.
    d.sessions.push_back(discs::DiscSession{session, plan.start,
                                            d.tracks[d.tracks.size() - plan.tracks.size()].number,
                                            d.tracks.back().number});
    d.state = plan.closeDisc ? DiscState::Closed : DiscState::Appendable;
    // A closed disc has no next start. Otherwise the next session's start is capped at the disc's
    // capacity.
    d.next = plan.closeDisc
                 ? 0
                 : std::min(d.capacity, discs::nextSessionStart(d.medium, d.sessions.size(), at));
    if (!savePseudoMedium(device_.mediumFile(), d, f))
      return false;
    held_->remember(d);
  } else {
    burn_drive_re_assess(bd, 0);
    Failure ignored;
    // The session is written; a layout not read now is read at the next look.
    (void)readLayout(d, ignored);
  }
  ctx.setProgress(static_cast<uint32_t>(plan.tracks.size()), 100, 100);
  ctx.line("Session written to " + discName(d) + " from sector " + std::to_string(plan.start) +
           (plan.closeDisc ? "; the disc is closed" : ""));
  return true;
}

bool BurnDriveJob::readTrack(uint32_t number, int fd, uint64_t offset, JobContext& ctx,
                             Failure& f) {
  std::lock_guard use(held_->use);
  DiscLayout d;
  if (!readLayout(d, f))
    return false;
  const DiscTrack* t = d.track(number);
  if (!t)
    return refuse(f, TK_ERR_NO_TRACK, discName(d) + " has no track " + std::to_string(number));
  if (t->audio())
    return readAudioTrack(d, *t, fd, offset, ctx, f);
  if (t->mode != discs::TrackMode::Mode1)
    return refuse(f, TK_ERR_TRACK_KIND,
                  "track " + std::to_string(number) + " of " + discName(d) +
                      " is a mode 2 track; only 2048-byte data sectors and CD audio are read");
  ctx.setState(kStateReading);
  // Only Mode 1 tracks get here, so the track is length sectors of 2048 bytes.
  const uint64_t bytes = uint64_t{t->length} * 2048;
  std::vector<char> buffer(kCopyBlockBytes);
  // The stop is checked before each chunk; a stopped read leaves what was copied so far in the
  // file.
  for (uint64_t done = 0; done < bytes;) {
    ctx.setProgress(number, percentOf(done, bytes), percentOf(done, bytes));
    if (ctx.stopRequested())
      return refuse(f, TK_ERR_INTERRUPTED,
                    "stopped on request (reading track " + std::to_string(number) + " of " +
                        discName(d) + ")");
    const uint64_t n = std::min<uint64_t>(buffer.size(), bytes - done);
    off_t got = 0;
    // The chunk's byte address on the disc is the track's start sector times 2048, plus the bytes
    // done.
    if (burn_read_data(drive(), static_cast<off_t>(uint64_t{t->start} * 2048 + done), buffer.data(),
                       static_cast<off_t>(n), &got, 0) <= 0) {
      f = driveFailure(TK_ERR_DRIVE_FAILED,
                       "reading track " + std::to_string(number) + " of " + discName(d),
                       "sector " + std::to_string(t->start + done / 2048) + " cannot be read");
      return false;
    }
    // Bytes go to offset + done, so the caller chooses where in `fd` the track lands.
    if (!writeAllAt(fd, buffer.data(), n, offset + done))
      return refuse(f, TK_ERR_FILE_IO, "the image file cannot be written");
    done += n;
  }
  ctx.setProgress(number, 100, 100);
  return true;
}

bool BurnDriveJob::readAudioTrack(const DiscLayout& d, const DiscTrack& t, int fd, uint64_t offset,
                                  JobContext& ctx, Failure& f) {
  if (device_.pseudo())
    return refuse(f, TK_ERR_TRACK_KIND, device_.name + " is a pseudo-drive; it holds no CD audio");
  // The recorder's audio read speed (0: the drive's fastest), in kB/s of
  // CD audio (1x is 176.4 kB/s).
  const uint16_t factor = d.rewritable() ? params_.ReadCDRWSpeedAudio : params_.ReadCDSpeedAudio;
  // 177 is 176.4 rounded up. A factor of 0 passes 0, so the drive reads at its fastest.
  burn_drive_set_speed(drive(), factor ? factor * 177 : 0, 0);
  ctx.setSpeed(factor);
  ctx.setState(kStateReading);
  constexpr uint32_t kBlock = 16;  // sectors a read asks for
  constexpr uint32_t kSectorBytes = 2352;
  std::vector<char> buffer(kBlock * kSectorBytes);
  // Each block is tried at most retries + 1 times.
  const unsigned retries = params_.C2ReadErrorRetries;
  for (uint32_t done = 0; done < t.length;) {
    ctx.setProgress(t.number, percentOf(done, t.length), percentOf(done, t.length));
    if (ctx.stopRequested())
      return refuse(f, TK_ERR_INTERRUPTED,
                    "stopped on request (reading track " + std::to_string(t.number) + " of " +
                        discName(d) + ")");
    // Blocks of 16 sectors; the last block takes whatever remains.
    const uint32_t n = std::min(kBlock, t.length - done);
    off_t got = 0;
    // A sector that does not read is read again as often as the recorder's
    // parameters say (libburn steps through the block sector by sector on
    // its last try) before the job fails on it.
    int rc = 0;
    for (unsigned attempt = 0; attempt <= retries && rc <= 0; ++attempt)
      rc = burn_read_audio(drive(), static_cast<int>(t.start + done), buffer.data(),
                           static_cast<off_t>(n) * kSectorBytes, &got,
                           attempt < retries ? 2 | 4 : 0);
    if (rc <= 0) {
      f = driveFailure(
          TK_ERR_DRIVE_FAILED, "reading track " + std::to_string(t.number) + " of " + discName(d),
          "sector " + std::to_string(t.start + done + got / kSectorBytes) + " cannot be read");
      return false;
    }
    if (!writeAllAt(fd, buffer.data(), uint64_t{n} * kSectorBytes,
                    offset + uint64_t{done} * kSectorBytes))
      return refuse(f, TK_ERR_FILE_IO, "the audio file cannot be written");
    done += n;
  }
  ctx.setProgress(t.number, 100, 100);
  return true;
}

bool BurnDriveJob::readSector(uint32_t sector, std::vector<uint8_t>& out, Failure& f) {
  std::lock_guard use(held_->use);
  DiscLayout d;
  if (!readLayout(d, f))
    return false;
  const DiscTrack* t = d.trackAt(sector);
  if (!t)
    return refuse(f, TK_ERR_NO_TRACK,
                  "sector " + std::to_string(sector) + " of " + discName(d) + " is in no track");
  // Audio on a real drive is read raw, 2352 bytes. An audio track on a pseudo-drive falls through
  // to the Mode 1 check below and is refused.
  if (t->audio() && !device_.pseudo()) {
    out.assign(2352, 0);
    off_t got = 0;
    if (burn_read_audio(drive(), static_cast<int>(sector), reinterpret_cast<char*>(out.data()),
                        2352, &got, 0) <= 0) {
      f = driveFailure(TK_ERR_DRIVE_FAILED,
                       "sector " + std::to_string(sector) + " of " + discName(d),
                       "it cannot be read");
      return false;
    }
    return true;
  }
  if (t->mode != discs::TrackMode::Mode1)
    return refuse(
        f, TK_ERR_TRACK_KIND,
        "sector " + std::to_string(sector) + " is not in a track of 2048-byte sectors or CD audio");
  out.assign(2048, 0);
  off_t got = 0;
  if (burn_read_data(drive(), static_cast<off_t>(uint64_t{sector} * 2048),
                     reinterpret_cast<char*>(out.data()), 2048, &got, 0) <= 0) {
    f = driveFailure(TK_ERR_DRIVE_FAILED, "sector " + std::to_string(sector) + " of " + discName(d),
                     "it cannot be read");
    return false;
  }
  return true;
}

bool BurnDriveJob::erase(EraseKind kind, JobContext& ctx, Failure& f) {
  // Only whole-disc erases reach libburn; erasing the last session or track is refused before the
  // drive is touched.
  if (kind == EraseKind::LastSession || kind == EraseKind::LastTrack)
    return refuse(f, TK_ERR_CANNOT_WRITE,
                  device_.name + " erases whole discs only, not their last session or track");
  return rework(kind == EraseKind::Quick ? Rework::QuickErase : Rework::FullErase, ctx, f);
}

bool BurnDriveJob::format(JobContext& ctx, Failure& f) {
  return rework(Rework::Format, ctx, f);
}

bool BurnDriveJob::rework(Rework how, JobContext& ctx, Failure& f) {
  const bool erasing = how != Rework::Format;
  std::lock_guard use(held_->use);
  DiscLayout d;
  if (!readLayout(d, f))
    return false;
  // A pseudo-drive's medium is never erased or formatted, whatever its kind.
  if (!d.rewritable() || device_.pseudo())
    return refuse(f, TK_ERR_NOT_REWRITABLE,
                  discName(d) + (erasing ? " cannot be erased" : " cannot be formatted"));
  ctx.setState(erasing ? kStateErasing : kStateFormatting);
  // The fast flag is 1 for a quick erase and 0 for a full one.
  if (erasing)
    burn_disc_erase(drive(), how == Rework::QuickErase ? 1 : 0);
  else
    burn_disc_format(drive(), 0, 0);
  // Erasing and formatting cannot be stopped; a stop request only adds a line.
  followUnstoppable(ctx);
  // The outcome is read before re-assessing the drive.
  const bool ok = burn_drive_wrote_well(drive()) == 1;
  burn_drive_re_assess(drive(), 0);
  Failure ignored;
  // The drive's outcome below is what is reported; a layout not read now is
  // read at the next look.
  (void)readLayout(d, ignored);
  // The failure is reported only after the layout is read again, so status calls see the disc as
  // the drive now has it.
  if (!ok) {
    f = driveFailure(TK_ERR_DRIVE_FAILED, (erasing ? "erasing " : "formatting ") + discName(d),
                     "the drive reported a failure");
    return false;
  }
  // libburn's messages are passed on only when the job succeeds; a failure carries driveFailure's
  // text.
  passLines(ctx);
  ctx.line((erasing ? "Erased: " : "Formatted: ") + discName(d));
  return true;
}

bool BurnDriveJob::fixate(JobContext& ctx, Failure& f) {
  std::lock_guard use(held_->use);
  DiscLayout d;
  if (!readLayout(d, f) || !discs::checkClosable(d, discName(d), f))
    return false;
  ctx.setState(kStateFinalizing);
  if (device_.pseudo()) {
    // The stop is honoured only before the medium file changes; after that the close completes.
    if (ctx.stopRequested())
      return refuse(f, TK_ERR_INTERRUPTED,
                    "stopped on request (closing " + discName(d) + "; the disc stays appendable)");
    d.state = DiscState::Closed;
    d.next = 0;
    if (!savePseudoMedium(device_.mediumFile(), d, f))
      return false;
    held_->remember(d);
  } else {
    burn_write_opts* opts = burn_write_opts_new(drive());
    // A close-only write: track-at-once, Mode 1 blocks, multi-session off.
    burn_write_opts_set_write_type(opts, BURN_WRITE_TAO, BURN_BLOCK_MODE1);
    burn_write_opts_set_multi(opts, 0);
    const int closed = burn_disc_close_damaged(opts, 1);
    burn_write_opts_free(opts);
    burn_drive_re_assess(drive(), 0);
    Failure ignored;
    // The drive's outcome below is what is reported; a layout not read now
    // is read at the next look.
    (void)readLayout(d, ignored);
    // The layout is read again before this check, so it reflects the drive even when closing
    // failed.
    if (closed <= 0) {
      f = driveFailure(TK_ERR_DRIVE_FAILED, "closing " + discName(d),
                       "the drive did not close the disc");
      return false;
    }
  }
  ctx.setProgress(0, 100, 100);
  ctx.line("Closed: " + discName(d));
  return true;
}

}  // namespace keln::tk::burnbackend
