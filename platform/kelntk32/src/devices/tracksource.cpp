// The sizes of what a device job writes.
#include "devices/devicebackend.h"

namespace keln::tk {

uint32_t TrackSource::sectors() const {
  const uint64_t size = discs::fileSectorBytes(fileMode);
  // Audio that ends inside a sector is padded with silence to its end.
  return static_cast<uint32_t>((bytes + size - 1) / size);
}

uint32_t SessionPlan::end() const {
  uint64_t at = start;
  for (std::size_t i = 0; i < tracks.size(); ++i)
    at += (i == 0 ? 0 : tracks[i].pregap) + tracks[i].sectors();
  return static_cast<uint32_t>(std::min<uint64_t>(at, UINT32_MAX));
}

}  // namespace keln::tk
