// What every device backend answers the same way, whatever drives it, and
// which backend drives a device.
#include "devices/devicebackend.h"

#include "devices/burn/burndrive.h"
#include "devices/simulateddrive.h"

#include <kelntk32/errors.h>

#include <cstring>

namespace keln::tk {

std::unique_ptr<DeviceBackend> backendFor(EngineState& s, Device& d) {
  if (!d.burnAddress.empty())
    return std::make_unique<burnbackend::BurnDrive>(d);
  return std::make_unique<SimulatedDrive>(s, d);
}

bool DeviceBackend::discInfo(uint32_t flags, TKDiscInfoEx_t& out) const {
  discs::DiscLayout layout;
  if (!discLayout(layout)) {
    // An empty drive is an answer: nothing of an earlier disc stays.
    std::memset(&out, 0, sizeof out);
    return false;
  }
  discs::describeLayout(layout, flags, out);
  return true;
}

bool checkSessionPlan(const SessionPlan& plan, const discs::DiscLayout& disc,
                      discs::SessionPlacement placement, const std::string& discName, Failure& f) {
  if (plan.tracks.empty())
    return refuse(f, TK_ERR_INVALID_ARGUMENT, "a session without tracks");
  const std::string what = "the session";
  return discs::checkTakesSession(disc, discName, f) &&
         discs::checkSessionStart(discs::sessionStart(disc), plan.start, placement, what, discName,
                                  f) &&
         discs::checkSessionRoom(disc, plan.start, plan.end() - plan.start, what, discName, f);
}

}  // namespace keln::tk
