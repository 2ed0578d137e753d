#pragma once
// What the volume and track entry points share: running on an open volume,
// calls that make or open one, and the checks of their arguments.

#include "core/barrier.h"
#include "core/calltrace.h"
#include "core/enginecore.h"
#include "core/errorrecord.h"
#include "volume/openvolume.h"
#include "volume/volumecall.h"

#include <kelntk32/engine.h>
#include <kelntk32/errors.h>

#include <initializer_list>
#include <string>

namespace keln::tk::api {

using volume::OpenVolume;
using volume::VolumeCall;

inline EngineCore& core() {
  return EngineCore::instance();
}

// Runs body(volume, call) on the open volume behind `handle`; the volume is
// saved again when it is closed.
template <typename Body>
int onVolume(const char* function, TKError_t* err, TKHandle handle, Body body) {
  return core().runVolume(function, err, handle,
                          [&](OpenVolume& v, VolumeCall& call) { return body(v, call); });
}

// The same for a body that changes nothing the volume file holds (it reads,
// lists, verifies or moves the selection), so closing an otherwise untouched
// volume writes nothing.
template <typename Body>
int readVolume(const char* function, TKError_t* err, TKHandle handle, Body body) {
  return core().runVolume(
      function, err, handle, [&](OpenVolume& v, VolumeCall& call) { return body(v, call); }, true);
}

// Runs body(call) for a call that needs the engine started but no open
// volume (making or opening one); its lines are delivered at the end.
template <typename Result, typename Body>
Result onSession(const char* function, TKError_t* err, Result onFailure, Body body) {
  return guarded(function, err, onFailure, [&] {
    VolumeCall call;
    if (!core().startVolumeCall(function, err, call))
      return onFailure;
    struct End {
      VolumeCall& call;
      ~End() {
        guardedVoid(call.function, [&] { core().endVolumeCall(call); });
      }
    } end{call};
    return body(call);
  });
}

// A text argument that must be given.
[[nodiscard]] inline bool needText(const VolumeCall& call, const char* text, const char* what) {
  if (text && *text)
    return true;
  call.fail(Failure{TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT, std::string(what) + " is empty"});
  return false;
}

// A record argument that is missing.
inline int missingRecord(const VolumeCall& call) {
  return call.fail(Failure{TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT, "the record is missing"});
}

// A device handle that must be 0 or an open recorder's.
[[nodiscard]] bool deviceOrNone(const VolumeCall& call, TKHandle device);

// Keeps an authoring call in the volume as its name and arguments.
void recordAuthoring(OpenVolume& v, const char* function, std::initializer_list<TraceArg> args);

}  // namespace keln::tk::api
