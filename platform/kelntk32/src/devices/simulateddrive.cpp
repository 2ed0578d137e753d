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

std::size_t SimulatedDrive::discToLoad() const {
  if (!device_.wish || !state_.discs)
    return 0;
  const DiscWish& wish = *device_.wish;
  // A user asked for a disc takes one the write can go to: a blank one
  // first, then one that is erased before it, then one with room behind its
  // last session.
  auto rank = [&](const std::string& id) {
    discs::DiscLayout d;
    if (!state_.discs->layout(id, d) || d.medium != wish.medium)
      return 3;
    if (d.state == discs::DiscState::Blank && d.capacity >= wish.sectors)
      return 0;
    if (d.rewritable() && d.capacity >= wish.sectors)
      return 1;
    if (d.state == discs::DiscState::Appendable && d.capacity > d.next &&
        d.capacity - d.next >= wish.sectors)
      return 2;
    return 3;
  };
  std::size_t best = 0;
  int bestRank = 3;
  for (std::size_t i = 0; i < device_.stack.size() && bestRank > 0; ++i) {
    const int r = rank(device_.stack[i]);
    if (r < bestRank) {
      best = i;
      bestRank = r;
    }
  }
  return best;
}

void SimulatedDrive::moveTray(bool open) {
  // Closing a tray that was opened is where a user swaps discs: the loaded
  // one goes to the back of the stack and the front one comes in, or the
  // first one that suits a write waiting for a disc.
  if (!open && device_.trayOpen && !device_.stack.empty()) {
    const auto pick = device_.stack.begin() + static_cast<std::ptrdiff_t>(discToLoad());
    device_.wish.reset();
    const std::string next = *pick;
    device_.stack.erase(pick);
    if (!device_.disc.empty())
      device_.stack.push_back(device_.disc);
    device_.disc = next;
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
