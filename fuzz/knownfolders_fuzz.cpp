// Any bytes as the XDG user-dirs file: the documents and music folders are
// absolute folders whatever it says.
#include <stdlib.h>
#include <win/knownfolders.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "scratch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::filesystem::path home = fuzz::ScratchFolder("folders");
  std::filesystem::create_directories(home / ".config");
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteInput(std::filesystem::path(getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs", data, size);
  for (const auto& folder : {keln::win::documentsFolder(false), keln::win::musicFolder(false)}) {
    if (folder && !folder->is_absolute())
      std::abort();
  }
  return 0;
}
