#pragma once
// Where the settings file lives: "<product name> 8.01" inside the per-user
// application-data folder. On the first start the KELN.INI that ships
// beside the executable is copied there.

#include <filesystem>
#include <optional>

namespace app {

struct SettingsLocation {
  // Both empty when there is no application-data folder: the program then
  // runs on the built-in defaults and writes no settings file anywhere.
  std::filesystem::path folder;
  std::filesystem::path file;
  bool existed = false;  // the file was there before this start, readable or not
  bool copied = false;   // this start copied the shipped file in
};

// Settles the settings folder under `appData` (nullopt: none found). A
// missing file is replaced by a copy of programFolder/KELN.INI, written
// through a temporary file and a rename with mode 0600; a failed copy is
// not an error (the defaults apply).
SettingsLocation SettleSettingsFolder(const std::optional<std::filesystem::path>& appData,
                                      const std::filesystem::path& programFolder);

// The file whose lock one running instance of the user holds: in the
// settings folder, which every process of the user shares, sandboxed or not.
// Empty without an application-data folder.
std::filesystem::path InstanceLockFile(const std::optional<std::filesystem::path>& appData);

}  // namespace app
