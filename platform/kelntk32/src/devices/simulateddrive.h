#pragma once
// The simulated drive: a recorder or reader of the world, with the disc the
// world loads into it. Its disc's files live in the state folder's "discs"
// (discs/discfolder.h); its jobs are SimulatedDriveJob.

#include "devices/devicebackend.h"

namespace keln::tk {

class SimulatedDrive : public DeviceBackend {
 public:
  SimulatedDrive(EngineState& s, Device& d) : state_(s), device_(d) {}

  const char* kind() const override { return "simulated"; }
  void recorderInfo(RecorderInfoEx_t& out) const override;
  [[nodiscard]] bool discLayout(discs::DiscLayout& out) const override;
  [[nodiscard]] bool trayOpen() const override;
  void moveTray(bool open) override;
  std::filesystem::path discFolder() const override;
  std::unique_ptr<DriveJob> startJob(const RecParamsEx_t& params, Failure& f) override;

 private:
  // The id of the loaded disc; empty without one or with the tray open.
  std::string loadedDisc() const;
  // The place in the stack of the disc that closing the tray loads.
  std::size_t discToLoad() const;

  EngineState& state_;
  Device& device_;
};

}  // namespace keln::tk
