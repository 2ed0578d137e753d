#include "devices/simulateddrive.h"

#include "core/enginecore.h"
#include "core/textfield.h"
#include "devices/recorderdevice.h"
#include "devices/simulateddrivejob.h"
#include "world/traystate.h"

#include <algorithm>
#include <cstring>

namespace keln::tk {

void SimulatedDrive::recorderInfo(RecorderInfoEx_t& info) const {
  describeRecorder(device_, info);
}

std::string SimulatedDrive::loadedDisc() const {
  if (device_.trayOpen || device_.disc.empty() || !state_.discs)
    return {};
  return device_.disc;
}

bool SimulatedDrive::discLayout(discs::DiscLayout& out) const {
  const std::string disc = loadedDisc();
  return !disc.empty() && state_.discs->layout(disc, out);
}

bool SimulatedDrive::trayOpen() const {
  return device_.trayOpen;
}

void SimulatedDrive::moveTray(bool open) {
  // Closing a tray that was opened is where a user swaps discs: the loaded
  // one goes to the back of the stack and the front one comes in.
  if (!open && device_.trayOpen && !device_.stack.empty()) {
    if (!device_.disc.empty())
      device_.stack.push_back(device_.disc);
    device_.disc = device_.stack.front();
    device_.stack.erase(device_.stack.begin());
    device_.trayOpen = false;
    discs::DiscLayout loaded;
    if (discLayout(loaded))
      state_.lines.push_back(deviceText(device_) + ": " +
                             (loaded.state == discs::DiscState::Blank ? "a blank " : "a ") +
                             discs::mediumText(loaded.medium, loaded.material) + " was loaded");
  }
  device_.trayOpen = open;
  std::string error;
  if (!state_.stateFolder.empty() &&
      !saveTrayState(state_.world, state_.stateFolder / kTrayStateFileName, error))
    state_.lines.push_back(error);
}

std::filesystem::path SimulatedDrive::discFolder() const {
  const Disc* disc = device_.disc.empty() ? nullptr : state_.world.findDisc(device_.disc);
  return disc && state_.discs ? state_.discs->folder(disc->id) : std::filesystem::path();
}

std::unique_ptr<DriveJob> SimulatedDrive::startJob(const RecParamsEx_t& params, Failure& f) {
  SimulatedJobSetup setup;
  setup.device = deviceText(device_);
  setup.disc = loadedDisc();
  setup.store = state_.discs;
  setup.timeScale = state_.world.timeScale;
  setup.params = params;
  setup.params.Interface = nullptr;
  setup.params.MediumChanger = nullptr;
  setup.speeds = device_.caps.speeds;
  // A fault of the world fires once per job, at its percentage.
  if (const Fault* fault = state_.fireFault(FaultOp::Job, device_.id))
    setup.fault = *fault;
  (void)f;
  return std::make_unique<SimulatedDriveJob>(std::move(setup));
}

}  // namespace keln::tk
