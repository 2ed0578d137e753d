// Any bytes as the XDG user-dirs file: the documents and music folders are
// absolute folders whatever it says.
#include <stdlib.h>
#include <unistd.h>
#include <win/knownfolders.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const fs::path home =
      fs::temp_directory_path() / ("keln-fuzz-folders-" + std::to_string(getpid()));
  fs::create_directories(home / ".config");
  static const fs::path removed = home;
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(removed, ec);
  });
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(fs::path(getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs",
                      std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  for (const auto& folder : {keln::win::documentsFolder(false), keln::win::musicFolder(false)}) {
    if (folder && !folder->is_absolute())
      std::abort();
  }
  return 0;
}
