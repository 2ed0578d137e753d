// What every device backend answers the same way, whatever drives it, and
// which backend drives a device.
#include "devices/devicebackend.h"

#include "devices/burn/burndrive.h"
#include "devices/simulateddrive.h"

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

}  // namespace keln::tk
