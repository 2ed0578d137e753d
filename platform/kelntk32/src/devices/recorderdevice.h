#pragma once
// The recorders and readers that tk_initcdr opens: the device behind a
// handle, the parameters the engine keeps for each device, and the tray.
// Every function here runs under the engine lock (inside EngineCore::run).

#include "core/enginecore.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace keln::tk {

// The open recorder or reader behind `handle`. Null, with `err` filled
// (TK_ERR_BAD_HANDLE), when the handle is 0, stale or of a volume.
Device* openRecorder(EngineState& s, TKHandle handle, const char* function, TKError_t* err);

// Opens the recorder or reader at bus and target (the first in world order
// when several luns share them). Honours the world's `open` faults. Returns
// the new handle, or 0 with `err` filled.
TKHandle openRecorderAt(EngineState& s, uint8_t bus, uint8_t target, const char* function,
                        TKError_t* err);

// Opens the recorder or reader that `name` names: "bus:target", or its drive
// text (without regard to case or the colon). Returns the new handle, or 0
// with `err` filled (TK_ERR_NO_RECORDER for a name that names none).
TKHandle openRecorderNamed(EngineState& s, const std::string& name, const char* function,
                           TKError_t* err);

// Forgets the handle; FALSE with `err` filled when it is not an open device.
int closeRecorder(EngineState& s, TKHandle handle, const char* function, TKError_t* err);

// The parameters the engine keeps for `d`: taken from the recorder defaults
// the first time the device is asked for them, then its own. The interface
// block always names the device's own address.
StoredRecParams& recorderParams(EngineState& s, const Device& d);

// The world's `info` fault of `d` that fires now: fills `err` and returns
// true.
[[nodiscard]] bool infoFault(EngineState& s, const Device& d, const char* function, TKError_t* err);

// The device's texts, capabilities and speed lists as tk_recorderinfo_ex
// reports them.
void describeRecorder(const Device& d, RecorderInfoEx_t& info);

// Copies stored parameters into the caller's record and the blocks it points
// to (the medium-changer block when present); the record's pointers stay.
void readRecParams(const StoredRecParams& from, RecParamsEx_t& to);
// Takes the caller's record and its blocks; the stored pointers stay null.
void writeRecParams(const RecParamsEx_t& from, StoredRecParams& to);

}  // namespace keln::tk
