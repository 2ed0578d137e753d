// Any bytes as the files of another program's file associations: the
// Exec value of a desktop entry, mimeapps.list and the entry itself are
// read without a crash, and arguments read from an Exec value write back
// to a value that reads the same.
#include <win/fileassociations.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const keln::win::XdgFolders folders = [] {
    const std::filesystem::path root = fuzz::ScratchFolder("desktop");
    std::filesystem::create_directories(root / "data" / "applications");
    std::filesystem::create_directories(root / "config");
    return keln::win::XdgFolders{root / "data", root / "config"};
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto args = keln::win::parseDesktopExec(text);
  if (!args.empty() && keln::win::parseDesktopExec(keln::win::desktopExec(args)) != args)
    std::abort();

  fuzz::WriteInput(folders.configHome / "mimeapps.list", data, size);
  fuzz::WriteInput(folders.dataHome / "applications" / "keln-vol.desktop", data, size);
  keln::win::queryAssociation(folders, "keln-vol.desktop", "application/x-keln-vol");
  return 0;
}
