#pragma once
// The machine's own recorders and readers as devices of the world, found by
// libburn's drive scan at the engine's start. They sit on a bus of their own
// (kMachineBus), targets in scan order, with drive letters after the world's.

#include "world/world.h"

#include <cstdint>
#include <string>
#include <vector>

namespace keln::tk::burnbackend {

inline constexpr uint8_t kMachineBus = 8;

// Whether the machine's drives are scanned: the world asks for them and
// `environment` (KELN_ENGINE_REAL_DRIVES; null when unset) does not say "0".
[[nodiscard]] bool realDrivesWanted(const World& world, const char* environment);

// Adds the drives libburn finds. A scan that fails adds none and says why in
// `lines`, as do drives that cannot be placed.
void addMachineDrives(World& world, std::vector<std::string>& lines);

}  // namespace keln::tk::burnbackend
