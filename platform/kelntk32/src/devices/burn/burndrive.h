#pragma once
// A recorder or reader that libburn drives: one of the machine's drives
// (found by libburn's scan) or a pseudo-drive whose medium is a host file
// (the world's "stdio" key). It answers the engine's calls as the simulated
// drive does. The drive is grabbed for each call and each job and released
// when it ends, so no drive stays held between calls; a status call during a
// job answers from what the job saw last.

#include "devices/burn/burnlayout.h"
#include "devices/devicebackend.h"
#include "world/world.h"

namespace keln::tk::burnbackend {

class BurnDrive : public DeviceBackend {
 public:
  explicit BurnDrive(Device& d);

  const char* kind() const override { return "libburn"; }
  void recorderInfo(RecorderInfoEx_t& out) const override;
  [[nodiscard]] bool discLayout(discs::DiscLayout& out) const override;
  [[nodiscard]] bool trayOpen() const override;
  void moveTray(bool open) override;
  std::filesystem::path discFolder() const override { return {}; }
  std::unique_ptr<DriveJob> startJob(const RecParamsEx_t& params, Failure& f) override;

 private:
  Device& device_;
  BurnDevice burn_;
};

}  // namespace keln::tk::burnbackend
