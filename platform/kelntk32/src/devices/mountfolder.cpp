#include "devices/mountfolder.h"

#include <win/drivetype.h>

#include <system_error>

namespace keln::tk {

namespace fs = std::filesystem;

bool mountFolder(const fs::path& stateFolder, const Device& d, fs::path& out, std::string& error) {
  out.clear();
  if (d.burnAddress.rfind("stdio:", 0) == 0)
    return true;
  if (!d.burnAddress.empty()) {
    out = keln::win::mountPointOf(d.burnAddress);
    return true;
  }
  const fs::path folder = stateFolder / "mounts" / d.id;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = folder.string() + ": cannot be made: " + ec.message();
    return false;
  }
  out = folder;
  return true;
}

}  // namespace keln::tk
