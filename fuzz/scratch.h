#pragma once
// For the targets whose parser reads files: a folder of the fuzzing
// process's own under the temporary folder (and a state folder beside it),
// removed when the process ends, and the input written as a file there.
// KELN_FUZZ_SCRATCH names the folder instead, for a runner that gives each
// process one of its own: a name without the process id keeps the paths
// the reader compares the same from run to run, so a fixed random seed
// repeats a run.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fuzz {

// The folder for `hint`, made on the first call.
inline const std::filesystem::path& ScratchFolder(const char* hint) {
  static const std::filesystem::path folder = [hint] {
    const char* given = std::getenv("KELN_FUZZ_SCRATCH");
    const std::filesystem::path f =
        given && *given ? std::filesystem::path(given) / hint
                        : std::filesystem::temp_directory_path() /
                              ("keln-fuzz-" + std::string(hint) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(f);
    // The notes of temporary files that the code under test makes go to a
    // state folder beside it, never the user's (and never into the folder,
    // whose contents some targets check).
    const std::filesystem::path state = f.string() + "-state";
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    // Made before the handler is registered, so they are destroyed after it
    // runs.
    static const std::filesystem::path removed = f;
    static const std::filesystem::path removedState = state;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removed, ec);
      std::filesystem::remove_all(removedState, ec);
    });
    return f;
  }();
  return folder;
}

// Replaces the file with the bytes.
inline void WriteInput(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz
