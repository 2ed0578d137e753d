#pragma once
// Where a device's disc shows on the host: the folder a file manager or a
// path the user typed leads to. A simulated device's is a folder of the
// state folder's "mounts", named by the device's id and made when asked for;
// a real drive's is where the system mounted its device node, if anywhere;
// a pseudo-drive has none.

#include "world/world.h"

#include <filesystem>
#include <string>

namespace keln::tk {

// The mount folder of `d`; empty when it has none. A simulated device's
// folder is made when missing; false with `error` when it cannot be.
bool mountFolder(const std::filesystem::path& stateFolder, const Device& d,
                 std::filesystem::path& out, std::string& error);

}  // namespace keln::tk
