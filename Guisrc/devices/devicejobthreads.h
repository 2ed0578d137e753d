#pragma once
// The work of a device row's job (run by CDeviceManager's StartWorker):
// DeviceJobThreadProc for the jobs the program starts itself (the row's
// DeviceJob_t: write a volume, a track list or a DDP folder),
// DeviceMonitorThreadProc for an engine operation the GUI thread has
// already started (erase, format, direct copy, Bin/Cue image). Both read
// the row's recorder, job, activity and device name, report the engine's
// device status once a second (the state as the phase, the track's
// progress as the item percent), pass a cancel on to the engine once, and
// end with the row's result text, the engine's error code and its text.
#include <functional>

#include <app/jobs/jobcontext.h>
#include <app/jobs/jobstatus.h>
#include <devices/deviceentry.h>

namespace devices {

// What a worker does between the halves of its poll. By default it sleeps
// 500 ms (a poll a second); tests install a wait that returns at once or
// waits for a signal of theirs. Null puts the default back. A worker takes
// the wait in force when it starts.
using DevicePollWait = std::function<void()>;
void SetDevicePollWait(DevicePollWait wait);

[[nodiscard]] app::JobOutcome DeviceJobThreadProc(const DeviceEntry_t& row,
                                                  app::JobContext& context);
[[nodiscard]] app::JobOutcome DeviceMonitorThreadProc(const DeviceEntry_t& row,
                                                      app::JobContext& context);

}  // namespace devices
