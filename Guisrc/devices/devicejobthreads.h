#pragma once
// The work of a device row's worker thread (run by CDeviceManager's
// StartWorker): DeviceJobThreadProc for the jobs the program starts itself
// (the row's DeviceJob_t: write a volume, a track list or a DDP folder),
// DeviceMonitorThreadProc for an engine operation the GUI thread has
// already started (erase, format, direct copy, Bin/Cue image). Both copy the
// engine's device status into the row once a second, pass a cancel on to the
// engine and at the end store the result text and the engine's error in the
// row; the table sets `finished` when they return.
#include <chrono>
#include <functional>

#include <devices/deviceentry.h>

namespace devices {

// What a worker does between the halves of its poll. By default it sleeps
// 500 ms (a poll a second); tests install a wait that returns at once or
// waits for a signal of theirs. Null puts the default back. A worker takes
// the wait in force when it starts.
using DevicePollWait = std::function<void()>;
void SetDevicePollWait(DevicePollWait wait);

void DeviceJobThreadProc(DeviceEntry_t& row);
void DeviceMonitorThreadProc(DeviceEntry_t& row);

}  // namespace devices
