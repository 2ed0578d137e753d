#pragma once
// The simulated drive's side of a device job. It works on the disc's folder
// (discs/discfolder.h) through the disc store, at the pace the world's time
// scale gives the medium's rate at the job's speed (0: at once), and fails
// part-way where the world injects a job fault. A job that stops half-way
// leaves the disc as a real one would be left: a half-written session uses
// its sectors and takes the disc out of use until it is erased; a
// half-erased or half-formatted disc has to be erased again.

#include "devices/devicebackend.h"
#include "discs/discstore.h"
#include "world/world.h"

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace keln::tk {

// What the simulated job takes from the engine's state when it starts.
struct SimulatedJobSetup {
  std::string device;  // its drive and model, for the texts
  std::string disc;    // the loaded disc's id; empty without one
  std::shared_ptr<discs::DiscStore> store;
  double timeScale = 0;
  RecParamsEx_t params{};  // without its blocks
  std::array<std::vector<uint16_t>, TK_SPEED_LIST_COUNT> speeds;
  std::optional<Fault> fault;
};

class SimulatedDriveJob : public DriveJob {
 public:
  explicit SimulatedDriveJob(SimulatedJobSetup setup) : s_(std::move(setup)) {}

  [[nodiscard]] bool layout(discs::DiscLayout& out, Failure& f) override;
  // The engine lays the disc out itself: a session may start past the next
  // writable sector.
  discs::SessionPlacement sessionPlacement() const override {
    return discs::SessionPlacement::AtNextOrLater;
  }
  [[nodiscard]] bool writeSession(const SessionPlan& plan, JobContext& ctx, Failure& f) override;
  [[nodiscard]] bool readTrack(uint32_t track, int fd, uint64_t offset, JobContext& ctx,
                               Failure& f) override;
  [[nodiscard]] bool readSector(uint32_t sector, std::vector<uint8_t>& out, Failure& f) override;
  [[nodiscard]] bool erase(EraseKind kind, JobContext& ctx, Failure& f) override;
  [[nodiscard]] bool format(JobContext& ctx, Failure& f) override;
  [[nodiscard]] bool fixate(JobContext& ctx, Failure& f) override;

 private:
  // How a block-by-block operation went.
  enum class Outcome { Done, Stopped, Faulted };

  // Walks `sectors` sectors at the job's pace, reporting progress; `work`
  // (when set) does each block's share and may fail.
  class Walk;
  // A file descriptor closed when it goes.
  struct Fd {
    int fd = -1;
    ~Fd();
  };

  uint16_t speedFor(const discs::DiscLayout& d, bool write) const;
  // Seconds one sector takes on the medium at 1x.
  static double sectorSeconds(discs::Medium medium);
  // The failure of a stopped or faulted operation, or of one that failed.
  [[nodiscard]] bool stopped(Outcome outcome, const std::string& what, Failure& f) const;
  [[nodiscard]] bool commit(const discs::DiscLayout& d, Failure& f);
  std::string discName(const discs::DiscLayout& d) const;
  // Opens the file of track `t`; `from` is where its sectors start (a WAV
  // file's samples).
  [[nodiscard]] bool openTrack(const discs::DiscTrack& t, Fd& in, uint64_t& from, Failure& f);

  SimulatedJobSetup s_;
  bool faultFired_ = false;
};

}  // namespace keln::tk
