#include <project/model/wavenames.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace project {

namespace fs = std::filesystem;

std::string AudioFileTitle(const std::string& file) {
  return fs::path(file).stem().string();
}

std::string UniqueWaveFileName(bool unique, const std::string& source, const std::string& extension,
                               const std::string& folder) {
  const fs::path dir(folder);
  const std::string title = AudioFileTitle(source);
  fs::path name = dir / (title + "." + extension);
  std::error_code ec;
  // symlink_status: a dangling link still takes the name.
  auto taken = [&ec](const fs::path& p) { return fs::exists(fs::symlink_status(p, ec)); };
  for (unsigned counter = 0; unique && taken(name); ++counter) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%03u.", counter);
    name = dir / (title + suffix + extension);
  }
  return name.string();
}

}  // namespace project
