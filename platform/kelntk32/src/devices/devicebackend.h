#pragma once
// The interface every drive of the engine sits behind, so that nothing above
// it asks whether a device is simulated or real: the simulated drive
// (simulateddrive.h) answers from the world, a real recorder's backend would
// answer from the drive. Calls run under the engine lock on the caller's
// thread. The device jobs (write, read, erase, format, fixation) add their
// operations here when they come.

#include <kelntk32/records.h>

#include <cstdint>
#include <filesystem>
#include <memory>

namespace keln::tk {

struct EngineState;
struct Device;

class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;

  // What kind of backend this is, for the log: "simulated".
  virtual const char* kind() const = 0;
  // The device's texts, capabilities and speed lists.
  virtual void recorderInfo(RecorderInfoEx_t& out) const = 0;
  // The loaded disc (flags as tk_discinfo_ex takes them); false with `out`
  // zeroed when the drive holds none or its tray is open.
  virtual bool discInfo(uint32_t flags, TKDiscInfoEx_t& out) const = 0;
  virtual bool trayOpen() const = 0;
  virtual void moveTray(bool open) = 0;
  // The folder that holds the loaded disc's image files; empty without a disc.
  virtual std::filesystem::path discFolder() const = 0;
};

// The backend of a device of the world (only simulated drives so far).
std::unique_ptr<DeviceBackend> backendFor(EngineState& s, Device& d);

}  // namespace keln::tk
