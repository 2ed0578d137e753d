/*
 * Checks entry names taken from a volume before they become host paths, and joins a safe name onto
 * a folder.
 */
#include <project/model/entrynames.h>

#include <filesystem>
#include <string_view>

namespace project {

bool IsSafeEntryName(const std::string& name) {
  if (name.empty() || name == "." || name == "..")
    return false;
  // The explicit length of three keeps the NUL in the set of refused characters.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

bool IsNewEntryName(const std::string& name) {
  if (!IsSafeEntryName(name))
    return false;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F)
      return false;
  }
  return true;
}

std::optional<std::string> EntryHostPath(const std::string& folder, const std::string& name) {
  if (!IsSafeEntryName(name))
    return std::nullopt;
  return (std::filesystem::path(folder) / name).string();
}

}  // namespace project
