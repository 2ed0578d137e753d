#pragma once
// The parameter values the engine starts with.

#include "core/enginecore.h"

namespace keln::tk {

GenParamsEx_t defaultGenParams();
SCSIParams_t defaultDiskParams();
// Recorder defaults name the world's first writer (bus and target).
StoredRecParams defaultRecorderParams(const World& world);
// Tape defaults name the world's first tape unit.
StoredTapeParams defaultTapeParams(const World& world);

}  // namespace keln::tk
