#pragma once
// Build constants of the program's identity.

#include <string>

namespace app {

// The display name: main window caption, application name, document
// template string, and with the version the event-log source.
inline constexpr char kProductTitle[] = "KELN-Studio";
// The same words without the dash: names the settings folder and the guide.
inline constexpr char kProductName[] = "KELN Studio";
// The project's version (CMakeLists.txt), "8.01".
inline constexpr char kVersionText[] = KELN_VERSION_TEXT;

// The application title before start-up names the program: the caption of
// the messages shown before the product title is in place.
inline constexpr char kStartupCaption[] = "KELN";

// The machine-wide name that one running instance holds.
inline constexpr char kInstanceName[] = "KELNSOFTWARE_KELN";

inline constexpr char kSettingsFileName[] = "KELN.INI";

// "<product title> 8.01": the source of the program's system-log events.
inline std::string EventSourceName() {
  return std::string(kProductTitle) + " " + kVersionText;
}

// "<product name> 8.01": the per-user settings folder.
inline std::string SettingsFolderName() {
  return std::string(kProductName) + " " + kVersionText;
}

}  // namespace app
