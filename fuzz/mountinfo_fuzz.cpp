// Any bytes as the kernel's mount table: the kind of a drive is answered
// without a crash for the root, a mount point and a path below one.
#include <win/drivetype.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const keln::win::DriveProbe probe = [] {
    const std::filesystem::path root = fuzz::ScratchFolder("mounts");
    std::filesystem::create_directories(root / "sys" / "block");
    return keln::win::DriveProbe{root / "mountinfo", root / "sys"};
  }();
  fuzz::WriteInput(probe.mountInfo, data, size);
  for (const char* path : {"/", "/media/cdrom", "/media/cdrom/folder"})
    keln::win::driveType(path, probe);
  return 0;
}
