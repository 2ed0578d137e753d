#pragma once
// For the targets that go through the engine's entry points: the engine
// started once for the whole process, over its built-in world and a state
// folder of the process's own in the scratch folder.
#include "scratch.h"

#include <kelntk32/engine.h>

#include <cstdlib>
#include <filesystem>

namespace fuzz {

// The scratch folder for `hint`, the engine started on the first call.
inline const std::filesystem::path& StartedEngine(const char* hint) {
  static const std::filesystem::path folder = [hint] {
    const std::filesystem::path f = ScratchFolder(hint);
    setenv("KELN_ENGINE_STATE", (f / "state").c_str(), 1);
    unsetenv("KELN_ENGINE_WORLD");
    unsetenv("KELN_ENGINE_REAL_DRIVES");
    SUserFunc callbacks{};
    TKError_t err{};
    if (!InitKelnToolkitEx(&callbacks, LANG_ENGLISH, 0x4000000, &err))
      __builtin_trap();
    // Registered after the scratch folder's removal, so it runs before it.
    std::atexit([] { ExitKelnToolkit(); });
    return f;
  }();
  return folder;
}

}  // namespace fuzz
