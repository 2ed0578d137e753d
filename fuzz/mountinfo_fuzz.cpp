// Any bytes as the kernel's mount table: the kind of a drive is answered
// without a crash for the root, a mount point and a path below one.
#include <unistd.h>
#include <win/drivetype.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const keln::win::DriveProbe& probe() {
  static const keln::win::DriveProbe p = [] {
    const fs::path root =
        fs::temp_directory_path() / ("keln-fuzz-mounts-" + std::to_string(getpid()));
    fs::create_directories(root / "sys" / "block");
    static const fs::path removed = root;
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(removed, ec);
    });
    return keln::win::DriveProbe{root / "mountinfo", root / "sys"};
  }();
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(probe().mountInfo, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  for (const char* path : {"/", "/media/cdrom", "/media/cdrom/folder"})
    keln::win::driveType(path, probe());
  return 0;
}
