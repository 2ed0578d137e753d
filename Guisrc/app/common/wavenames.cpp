#include <app/common/wavenames.h>

#include <kelnaw32/userfile.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace app {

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

std::string RenameToFreeName(const std::string& from, const std::string& folder,
                             const std::string& name, bool replace) {
  if (replace) {
    const std::string target = (fs::path(folder) / name).string();
    return keln::landUserFile(from, target, keln::Existing::Replace) ? target : std::string();
  }
  std::string extension = fs::path(name).extension().string();
  if (!extension.empty())
    extension.erase(0, 1);
  // Each turn that finds its name taken meanwhile leaves a name more taken
  // for the next; a folder that fills faster than this is no place to write.
  for (int turn = 0; turn < 1000; ++turn) {
    const std::string free = UniqueWaveFileName(true, name, extension, folder);
    if (keln::landUserFile(from, free, keln::Existing::Keep))
      return free;
    // Whatever took the name meanwhile (a file, a link, a folder) keeps it.
    if (errno != EEXIST && errno != ELOOP && errno != EISDIR && errno != EINVAL)
      return {};
  }
  errno = EEXIST;
  return {};
}

}  // namespace app
