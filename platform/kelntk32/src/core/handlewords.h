#pragma once
// Handles in the words a user reads. A call refused for its handle says
// what it needed and what it was given: the drive and model of a recorder,
// the name of a volume, and whether it was closed since. The number itself
// is for whoever reads the engine log.

#include <kelntk32/records.h>

#include <string>

namespace keln::tk {

struct EngineState;

// Why `handle` is not an open recorder, as the end of a sentence: "the
// recorder E: ACME Burner was closed", "the volume Album is not a
// recorder", "none is open" (0) or "the one given is not open" (a number
// the engine never handed out). Under the engine lock.
std::string recorderRefusal(const EngineState& s, TKHandle handle);

// The same for a volume ("the volume Album was closed", "the recorder E:
// ACME Burner is not a volume", ...). Without the engine lock `s` is null
// and a recorder's handle reads as one not open.
std::string volumeRefusal(const EngineState* s, TKHandle handle);

// "<operation in words>: the handle <n> given was refused" into the engine
// log, when it runs.
void logRefusedHandle(const char* function, TKHandle handle);

}  // namespace keln::tk
