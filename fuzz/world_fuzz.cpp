// Any bytes as a world file: refused with a reason or read, never a crash.
// What is read names no folder outside the engine's state folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "world/worldfile.h"

namespace {

bool folderName(const std::string& id) {
  return !id.empty() && id != "." && id != ".." && id.find('/') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace keln::tk;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  World world;
  std::string error;
  if (!WorldFile::parse(text, "fuzz", world, error)) {
    if (error.empty())
      std::abort();
    return 0;
  }
  for (const Device& d : world.devices)
    if (!folderName(d.id))
      std::abort();
  for (const Disc& d : world.discs)
    if (!folderName(d.id))
      std::abort();
  return 0;
}
