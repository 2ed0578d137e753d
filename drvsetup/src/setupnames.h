#pragma once
// The names the installer's verbs share: the stores below the root, the
// application's record and its values, the legacy reference.

#include <storage/driverstore.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace keln::drvsetup {

constexpr char kDriverStoreFolder[] = "DriverStore";
constexpr char kSystemFolder[] = "system";
constexpr char kSystemFolder32[] = "systemx86";
constexpr char kLegacyId[] = "KELN_LEGACY";
constexpr char kPathValue[] = "Path";
// Set once the application's shared-file counts were added.
constexpr char kCountedValue[] = "SharedFilesCounted";

inline std::string recordKey(const std::string& appId) {
  return "SOFTWARE\\Keln Software\\DIFx\\" + appId;
}

inline storage::DriverPackageApp applicationOf(const std::string& id, const std::string& name) {
  return {id, name, "Keln ASPI Drivers", "Keln Software"};
}

inline std::string hexCode(uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", code);
  return text;
}

inline std::string errorText(uint32_t code) {
  return "ERROR " + hexCode(code) + "\n";
}

}  // namespace keln::drvsetup
