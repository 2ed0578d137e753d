#pragma once
// The disc information record of a disc in the world.

#include "world/world.h"

#include <kelntk32/records.h>

namespace keln::tk {

// Read flags of tk_discinfo_ex.
enum : uint32_t {
  kDiscInfoIsrc = 2,     // fill the tracks' ISRC codes
  kDiscInfoCdText = 16,  // fill the disc's and the tracks' CD-Text
};

// Fills `info` (zeroed first) for `disc`: medium bits, capacity, state,
// sessions and tracks from 1, file-system bits, and CD-Text and ISRC codes
// when `flags` ask for them.
void describeDisc(const Disc& disc, uint32_t flags, TKDiscInfoEx_t& info);

}  // namespace keln::tk
