// Any bytes as the files of another program's file associations: the
// Exec value of a desktop entry, mimeapps.list and the entry itself are
// read without a crash, and arguments read from an Exec value write back
// to a value that reads the same.
#include <stdlib.h>
#include <unistd.h>
#include <win/fileassociations.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const keln::win::XdgFolders& folders() {
  static const keln::win::XdgFolders f = [] {
    const fs::path root =
        fs::temp_directory_path() / ("keln-fuzz-desktop-" + std::to_string(getpid()));
    fs::create_directories(root / "data" / "applications");
    fs::create_directories(root / "config");
    static const fs::path removed = root;
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(removed, ec);
    });
    return keln::win::XdgFolders{root / "data", root / "config"};
  }();
  return f;
}

void write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto args = keln::win::parseDesktopExec(text);
  if (!args.empty() && keln::win::parseDesktopExec(keln::win::desktopExec(args)) != args)
    std::abort();

  write(folders().configHome / "mimeapps.list", text);
  write(folders().dataHome / "applications" / "keln-vol.desktop", text);
  keln::win::queryAssociation(folders(), "keln-vol.desktop", "application/x-keln-vol");
  return 0;
}
