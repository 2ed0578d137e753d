#pragma once
// A libburn drive's side of a device job. It holds the grabbed drive for the
// job's life (released when the job object goes, on every way out) and does
// the work through libburn on the job's thread: writing a session, reading
// data tracks and sectors, erasing, formatting and closing. libburn's own
// checks run before anything is written, and what it cannot do on the
// medium or drive fails then with a text that says so. A write stops within
// one block of a stop request (libburn is told to cancel); the drive's own
// failure texts become the job's.
//
// On a pseudo-drive the engine keeps the medium's table of contents
// (pseudomedium.h); on a real drive libburn reads the disc's.

#include "devices/burn/burnlayout.h"
#include "devices/burn/burnlibrary.h"
#include "devices/devicebackend.h"
#include "world/world.h"

#include <memory>

namespace burn {
struct burn_drive;
}  // namespace burn

namespace keln::tk::burnbackend {

class BurnDriveJob : public DriveJob {
 public:
  BurnDriveJob(BurnDevice device, std::shared_ptr<HeldDrive> held, const RecParamsEx_t& params,
               const RecorderCaps& caps);

  [[nodiscard]] bool layout(discs::DiscLayout& out, Failure& f) override;
  // A real drive writes where the disc's next writable sector is; a
  // pseudo-drive's medium is laid out by the engine (pseudomedium.h).
  discs::SessionPlacement sessionPlacement() const override;
  [[nodiscard]] bool writeSession(const SessionPlan& plan, JobContext& ctx, Failure& f) override;
  [[nodiscard]] bool readTrack(uint32_t track, int fd, uint64_t offset, JobContext& ctx,
                               Failure& f) override;
  [[nodiscard]] bool readSector(uint32_t sector, std::vector<uint8_t>& out, Failure& f) override;
  [[nodiscard]] bool erase(EraseKind kind, JobContext& ctx, Failure& f) override;
  [[nodiscard]] bool format(JobContext& ctx, Failure& f) override;
  [[nodiscard]] bool fixate(JobContext& ctx, Failure& f) override;

 private:
  ::burn::burn_drive* drive() const;
  // The layout under the held lock; remembered for status calls.
  [[nodiscard]] bool readLayout(discs::DiscLayout& out, Failure& f);
  std::string discName(const discs::DiscLayout& d) const;
  // The session rule, then what this drive cannot write on this medium;
  // checked before anything is written.
  [[nodiscard]] bool checkPlan(const SessionPlan& plan, const discs::DiscLayout& d,
                               Failure& f) const;
  enum class Rework { QuickErase, FullErase, Format };
  // An erase or a format of the whole rewritable disc.
  [[nodiscard]] bool rework(Rework how, JobContext& ctx, Failure& f);
  // Waits for libburn's erase or format to end, reporting its progress. The
  // drive cannot be stopped half-way; a stop request is answered with a line.
  void followUnstoppable(JobContext& ctx);
  // The write speed libburn is given, in kB/s (0: the drive's fastest).
  int writeSpeed(const discs::DiscLayout& d) const;
  // CD audio of track `t` as 2352-byte sectors to `fd` from `offset`, at the
  // recorder's audio read speed, each block tried again as its C2 read
  // retries say.
  [[nodiscard]] bool readAudioTrack(const discs::DiscLayout& d, const discs::DiscTrack& t, int fd,
                                    uint64_t offset, JobContext& ctx, Failure& f);
  void passLines(JobContext& ctx) const;

  BurnDevice device_;
  std::shared_ptr<HeldDrive> held_;
  RecParamsEx_t params_{};
  RecorderCaps caps_;
};

}  // namespace keln::tk::burnbackend
