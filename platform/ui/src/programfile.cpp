/*
 * Finds files in the program's folder, taking an exact name first and then any entry whose name
 * matches it case-insensitively.
 */
#include <kelnui/programfile.h>

#include <win/knownfolders.h>

#include <strings.h>

namespace ui {

std::filesystem::path ProgramFolder() {
  // An empty path when no program folder is known.
  return keln::win::programFolder().value_or(std::filesystem::path());
}

std::filesystem::path ProgramFile(const std::string& name) {
  return FindFileNoCase(ProgramFolder(), name);
}

std::filesystem::path FindFileNoCase(const std::filesystem::path& folder, const std::string& name) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(folder / name, ec))
    return folder / name;
  // An error opening the folder leaves the loop empty; otherwise the first case-insensitive match,
  // in directory order, wins.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    if (strcasecmp(e.path().filename().string().c_str(), name.c_str()) == 0)
      return e.path();
  }
  // With no match the exact joined path is returned anyway.
  return folder / name;
}

}  // namespace ui
