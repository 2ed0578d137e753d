#include <project/model/entrynames.h>

#include <filesystem>
#include <string_view>

namespace project {

bool IsSafeEntryName(const std::string& name) {
  if (name.empty() || name == "." || name == "..")
    return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

std::optional<std::string> EntryHostPath(const std::string& folder, const std::string& name) {
  if (!IsSafeEntryName(name))
    return std::nullopt;
  return (std::filesystem::path(folder) / name).string();
}

}  // namespace project
