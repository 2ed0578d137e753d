/*
 * Helpers for the volume entry points: checking a device argument against the open recorders, and
 * keeping an authoring call as text in the volume.
 */
#include "api/volumecalls.h"

#include "core/handlewords.h"
#include "devices/recorderdevice.h"

namespace keln::tk::api {

bool deviceOrNone(const VolumeCall& call, TKHandle device) {
  if (device == 0)
    return true;
  TKError_t scratch{};
  // This text stands when run never reaches the lambda.
  std::string why = "the engine is not started";
  const bool open = core().run(call.function, &scratch, [&](EngineState& s) {
    if (openRecorder(s, device, call.function, &scratch))
      return 1;
    why = recorderRefusal(s, device);
    return 0;
  });
  if (!open)
    call.fail(Failure{TK_CLASS_ENGINE, TK_ERR_BAD_HANDLE, "needs an open recorder: " + why});
  return open;
}

void recordAuthoring(OpenVolume& v, const char* function, std::initializer_list<TraceArg> args) {
  std::string call = function;
  for (const TraceArg& a : args) {
    call += ' ';
    call += a.text();
  }
  v.vol.authoring.push_back(std::move(call));
}

}  // namespace keln::tk::api
