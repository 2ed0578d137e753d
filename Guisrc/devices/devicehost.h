#pragma once
// What the device table asks of the window that owns it (the main frame):
// application flags that the scan sets, the Jukebox bar, and commands that
// a double click on a row starts.

#include <string>

class CJukebox;
class CRecorder;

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
  [[nodiscard]] virtual bool ShowDiscInformation() = 0;
  // The user picks the writer inside a jukebox among the free recorders;
  // the one picked comes back locked, null when none was. Without a window
  // to ask in, none is.
  virtual CRecorder* ChooseJukeboxWriter() { return nullptr; }
  // A jukebox was opened over its writer: the Jukebox bar lists and shows it.
  virtual void JukeboxOpened(CJukebox* jukebox) { (void)jukebox; }
  // A line for the log window: the end of a row's job, however it ended.
  virtual void WriteLogLine(const std::string& line) { (void)line; }
};

}  // namespace devices
