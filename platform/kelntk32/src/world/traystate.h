#pragma once
// Which disc each simulated drive holds, what waits in its stack and whether
// its tray is open, kept in a file of the state folder so that the discs a
// user swapped are where they were at the next start.

#include "world/world.h"

#include <filesystem>
#include <string>
#include <vector>

namespace keln::tk {

// The file's name inside the state folder.
inline constexpr const char* kTrayStateFileName = "trays.state";

// Saves the drives of `world` that hold a disc or a stack, replacing the
// file whole. False with `error` when it cannot be written.
[[nodiscard]] bool saveTrayState(const World& world, const std::filesystem::path& file,
                                 std::string& error);

// Puts back what `file` says into the drives of `world`. A drive is restored
// only when the saved discs are the ones the world gives it (its disc and its
// stack, in any order): a world file that now describes the drive otherwise
// wins. A missing file changes nothing; a damaged one is named in `lines`.
void restoreTrayState(World& world, const std::filesystem::path& file,
                      std::vector<std::string>& lines);

}  // namespace keln::tk
