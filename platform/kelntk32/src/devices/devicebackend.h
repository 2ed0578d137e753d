#pragma once
// The interface every drive of the engine sits behind, so that nothing above
// it asks whether a device is simulated or real: the simulated drive
// (simulateddrive.h) answers from the world and its disc folders, and is the
// drive the tests use; a real recorder's backend (burn/burndrive.h, over
// libburn) answers from the drive.
//
// Two halves. DeviceBackend is asked under the engine lock, on the caller's
// thread: information, the tray, the loaded disc. Its startJob hands out a
// DriveJob, the drive's side of one device job (write, read, erase, format,
// fixation), which then runs outside the engine lock on the job's thread:
// it takes the disc as it finds it, checks JobContext::stopRequested at every
// block, reports state, progress and log lines through the context while it
// works, and fails with the drive's own text. What a job does with the drive
// (which sessions, from which files, checked how) is the engine's (jobs/).

#include "core/errorrecord.h"
#include "discs/disclayout.h"
#include "discs/sessionrule.h"

#include <kelntk32/records.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace keln::tk {

struct EngineState;
struct Device;

// Device states as tk_getcdrstatus_ex reports them.
enum DeviceState : uint32_t {
  kStateIdle = 0,
  kStateBusy = 1,
  kStateChecking = 3,
  kStateDiscInfo = 4,
  kStateErasing = 5,
  kStateFormatting = 6,
  kStateReading = 7,
  kStateWriting = 8,
  kStateFinalizing = 9,
  kStateVerifying = 10,
  kStateConverting = 15,
};

// How a running job reports and learns that it is to stop. Given by the
// engine; may be called from the job's thread only.
class JobContext {
 public:
  virtual ~JobContext() = default;
  // True once the job is asked to stop (tk_setcdrstatus, the user's
  // interrupt during a job the caller waits for, the engine's stop).
  [[nodiscard]] virtual bool stopRequested() = 0;
  virtual void setState(uint32_t state) = 0;
  // The speed the drive works at (a factor of the medium's 1x rate).
  virtual void setSpeed(uint16_t speed) = 0;
  // The current track (0: none), its progress and the operation's progress
  // in percent.
  virtual void setProgress(uint32_t track, int trackPercent, int totalPercent) = 0;
  virtual void setBuffer(int percent) = 0;
  // A line for the log, delivered at once.
  virtual void line(const std::string& text) = 0;
};

// One track to write: sectors read from a host file.
struct TrackSource {
  std::filesystem::path file;
  uint64_t offset = 0;  // the byte of the file where the track's first sector starts
  uint64_t bytes = 0;   // bytes of the file that belong to the track
  discs::TrackMode fileMode = discs::TrackMode::Mode1;  // how sectors are stored in the file
  uint32_t pregap = 0;  // sectors of silence or zeros before the track (not in the file)
  uint8_t control = 0;
  std::string isrc;
  // A file the engine made for this write alone; the drive may consume it.
  bool temporary = false;

  // Sectors the track takes on the disc (a last partial sector padded).
  uint32_t sectors() const;
  discs::TrackMode mode() const { return discs::discMode(fileMode); }
};

// One session to write.
struct SessionPlan {
  uint32_t start = 0;  // its first sector: the disc's next writable sector or later
  std::vector<TrackSource> tracks;
  bool closeDisc = false;  // no session may follow
  bool testWrite = false;  // everything but the writing: the disc stays as it is
  std::string catalog;
  cdtext::CdText cdText;  // the session's CD-Text, its tracks numbered from 1

  // The sector after the session's last track.
  uint32_t end() const;
};

enum class EraseKind { Full, Quick, LastSession, LastTrack };

class DriveJob {
 public:
  virtual ~DriveJob() = default;
  // The loaded disc as the drive finds it now; false with `f` without one.
  [[nodiscard]] virtual bool layout(discs::DiscLayout& out, Failure& f) = 0;
  // Where the drive puts a session on its disc.
  virtual discs::SessionPlacement sessionPlacement() const = 0;
  // Writes a session at plan.start, after checkSessionPlan.
  [[nodiscard]] virtual bool writeSession(const SessionPlan& plan, JobContext& ctx, Failure& f) = 0;
  // Writes the sectors of `track` as the disc holds them (2048, 2336 or 2352
  // bytes each) to `fd` from byte `offset` on; holes stay holes.
  [[nodiscard]] virtual bool readTrack(uint32_t track, int fd, uint64_t offset, JobContext& ctx,
                                       Failure& f) = 0;
  // One sector: its bytes as the disc holds them.
  [[nodiscard]] virtual bool readSector(uint32_t sector, std::vector<uint8_t>& out, Failure& f) = 0;
  [[nodiscard]] virtual bool erase(EraseKind kind, JobContext& ctx, Failure& f) = 0;
  [[nodiscard]] virtual bool format(JobContext& ctx, Failure& f) = 0;
  // Closes an appendable disc: no session follows.
  [[nodiscard]] virtual bool fixate(JobContext& ctx, Failure& f) = 0;
};

class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;

  // What kind of backend this is, for the log: "simulated".
  virtual const char* kind() const = 0;
  // The device's texts, capabilities and speed lists.
  virtual void recorderInfo(RecorderInfoEx_t& out) const = 0;
  // The loaded disc (flags as tk_discinfo_ex takes them); false with `out`
  // zeroed when the drive holds none or its tray is open.
  [[nodiscard]] bool discInfo(uint32_t flags, TKDiscInfoEx_t& out) const;
  // The loaded disc's layout; false when the drive holds none.
  [[nodiscard]] virtual bool discLayout(discs::DiscLayout& out) const = 0;
  [[nodiscard]] virtual bool trayOpen() const = 0;
  virtual void moveTray(bool open) = 0;
  // The folder that holds the loaded disc's image files; empty without a disc.
  virtual std::filesystem::path discFolder() const = 0;
  // The drive's side of a job, working with the parameters given (speeds).
  // Null with `f` when the drive cannot start one.
  virtual std::unique_ptr<DriveJob> startJob(const RecParamsEx_t& params, Failure& f) = 0;
};

// What every drive checks before it writes `plan` to `disc` (named
// `discName` in the texts): the plan has tracks (TK_ERR_INVALID_ARGUMENT),
// and the disc takes the session where it starts, placed as the drive places
// sessions, and has room for it (discs/sessionrule.h).
[[nodiscard]] bool checkSessionPlan(const SessionPlan& plan, const discs::DiscLayout& disc,
                                    discs::SessionPlacement placement, const std::string& discName,
                                    Failure& f);

// The backend of a device of the world: the libburn drive for a device the
// world gives a drive address, the simulated drive otherwise.
std::unique_ptr<DeviceBackend> backendFor(EngineState& s, Device& d);

}  // namespace keln::tk
