#pragma once
// Copying tape parameter records between a caller and the engine's state.

#include "core/enginecore.h"

namespace keln::tk {

// Fills the caller's record and the interface block it points to; the
// record's own pointer stays as it is.
void readTapeParams(const StoredTapeParams& from, TKTapeParams_t& to);
// Takes the caller's record and its interface block by value.
void writeTapeParams(const TKTapeParams_t& from, StoredTapeParams& to);

}  // namespace keln::tk
