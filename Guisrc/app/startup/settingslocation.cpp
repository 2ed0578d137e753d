#include <app/common/product.h>
#include <app/startup/settingslocation.h>
#include <kelnaw32/wholefile.h>
#include <win/atomicfile.h>

#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

// Copies source to target through a temporary file and a rename, so a
// broken copy never stands as the settings file. The copy is private to the
// user (it may later hold passwords).
bool copyPrivately(const fs::path& source, const fs::path& target) {
  std::string contents;
  return keln::readWholeFile(source, keln::kMaxTextBytes, contents, keln::FileLinks::Follow)
             .read() &&
         keln::win::WriteFileAtomically(target, contents, 0600).ok;
}

}  // namespace

SettingsLocation SettleSettingsFolder(const std::optional<fs::path>& appData,
                                      const fs::path& programFolder) {
  SettingsLocation location;
  if (!appData || appData->empty())
    return location;
  location.folder = *appData / SettingsFolderName();
  location.file = location.folder / kSettingsFileName;
  // Existence, not readability: a file this user cannot read is still the
  // user's settings. Replacing it with the shipped copy would lose it; left
  // in place, the profile refuses to save over it and the defaults apply.
  // A file whose existence cannot be told is treated the same way.
  std::error_code ec;
  if (fs::exists(location.file, ec) || ec) {
    location.existed = true;
    return location;
  }
  fs::create_directory(location.folder, ec);
  location.copied = copyPrivately(programFolder / kSettingsFileName, location.file);
  return location;
}

fs::path InstanceLockFile(const std::optional<fs::path>& appData) {
  if (!appData || appData->empty())
    return {};
  return *appData / SettingsFolderName() / "instance.lock";
}

}  // namespace app
