// What every device backend answers the same way, whatever drives it.
#include "devices/devicebackend.h"

#include <cstring>

namespace keln::tk {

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
