#pragma once
// When the main frame's device commands are enabled, decided from a small
// snapshot of the frame: the selected device row, the open project and the
// device table as a whole. No widgets, no engine.
#include <cstdint>

namespace app {

struct DeviceCommandState {
  bool devicesReady = false;  // the start-up device scan has finished
  bool hasSelection = false;  // a device row is selected
  uint8_t deviceClass = 15;   // of the selected row (15: none)
  bool rowLocked = false;     // the selected row is locked
  bool jukeboxFound = false;  // the scan found a jukebox
  bool projectOpen = false;   // a project is open, with its document
  bool packetTrack = false;   // the project's track is written in packets
};

// True when the command is one of the device commands this file decides.
bool IsDeviceCommand(int commandId);
// Whether the device command is enabled in this state; false for any other.
bool IsDeviceCommandEnabled(int commandId, const DeviceCommandState& state);

}  // namespace app
