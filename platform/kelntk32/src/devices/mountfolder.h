#pragma once
// Where a device's disc shows on the host: the folder a file manager or a
// path the user typed leads to. A simulated device's is a folder of the
// state folder's "mounts", named by the device's id and made when asked for,
// holding the files of the disc it holds; a real drive's is where the system
// mounted its device node, if anywhere; a pseudo-drive has none.

#include "world/world.h"

#include <filesystem>
#include <string>

namespace keln::tk {

class DeviceBackend;

// The mount folder of `d`; empty when it has none. A simulated device's
// folder is made when missing; false with `error` when it cannot be, or
// when a link or a mount point stands there (it is named, and neither it
// nor what it leads to is touched).
[[nodiscard]] bool mountFolder(const std::filesystem::path& stateFolder, const Device& d,
                               std::filesystem::path& out, std::string& error);

// Brings the mount folder of the simulated device `d` (mountFolder's) in
// step with the disc of its drive, as a system mounts a disc: the folders,
// files and links of the disc's last data session, taken off the disc once
// for each state of the disc (a stamp in the state folder's "mountstamps"
// names the disc and its state file). The
// folder is emptied when the drive holds no disc or its tray is open, and
// stays empty for a disc without a data session of ISO 9660. Names that
// would lead out of the folder are left out. The folder is the engine's:
// what else lies in it goes, emptied and filled through the descriptor it
// was checked on; a mount point inside stays. False with `error` when the
// folder cannot be written (a link or mount point there is named) or the
// disc's files cannot be read (what could be taken stays).
[[nodiscard]] bool syncMountFolder(const std::filesystem::path& stateFolder, const Device& d,
                                   const DeviceBackend& drive, std::string& error);

}  // namespace keln::tk
