#pragma once
// A home of a benchmark's own (HOME, the XDG folders, the engine's state and
// a runtime folder) under the temporary folder, so that no real settings or
// engine state are touched; offscreen unless QT_QPA_PLATFORM says otherwise.
// The caller removes the folder it answers when done.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace bench {

inline std::filesystem::path makeHome(const std::string& prefix,
                                      std::initializer_list<const char*> more = {}) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / (prefix + std::to_string(getpid()));
  for (const char* sub : {"home/.config", "home/.local/share", "engine", "runtime"})
    fs::create_directories(root / sub);
  for (const char* sub : more)
    fs::create_directories(root / sub);
  fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  setenv("HOME", (root / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / "home/.config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root / "home/.local/share").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
  setenv("KELN_ENGINE_STATE", (root / "engine").c_str(), 1);
  unsetenv("KELN_ENGINE_WORLD");
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return root;
}

}  // namespace bench
