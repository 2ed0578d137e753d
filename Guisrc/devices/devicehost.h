#pragma once
// What the device table asks of the window that owns it (the main frame):
// application flags that the scan sets, the Jukebox bar, and commands that
// a double click on a row starts.

namespace devices {

class DeviceHost {
 public:
  virtual ~DeviceHost() = default;
  // The scan found a jukebox: the jukebox commands may be enabled.
  virtual void SetJukeboxPresent() = 0;
  virtual void HideJukeboxBar() = 0;
  // The scan found no device: the selected-device kind is "none" (15).
  virtual void SetNoDeviceKind() = 0;
  // The disc information command on the selected reader or recorder;
  // false when the program cannot show disc information yet.
  virtual bool ShowDiscInformation() = 0;
};

}  // namespace devices
