#include "api/volumecalls.h"

#include "devices/recorderdevice.h"

namespace keln::tk::api {

bool deviceOrNone(const VolumeCall& call, TKHandle device) {
  if (device == 0)
    return true;
  TKError_t scratch{};
  const bool open = core().run(call.function, &scratch, [&](EngineState& s) {
    return openRecorder(s, device, call.function, &scratch) ? 1 : 0;
  });
  if (!open)
    call.fail(Failure{TK_CLASS_ENGINE, TK_ERR_BAD_HANDLE,
                      std::to_string(device) + " is not the handle of an open recorder"});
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
