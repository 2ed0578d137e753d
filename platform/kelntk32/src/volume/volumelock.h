#pragma once
// The lock file beside an open volume (".NAME.VOL.lock"), which keeps other
// processes from opening the same volume while one holds it (flock). The
// file holds the engine's own text naming its volume, so that a lock left by
// a killed process is known for the engine's by what it holds, never by its
// name alone: another program's ".index.lock" or the user's
// ".release-notes.txt.lock" beside the volumes is never taken for one.
// Engines before the text made their locks empty; such a file counts as the
// engine's only while a volume of the name it locks stands beside it.

#include <filesystem>
#include <string>
#include <string_view>

namespace keln::tk::volume {

// The lock file of the volume file `file`.
std::filesystem::path lockPath(const std::filesystem::path& file);

// What the engine writes into the lock file of the volume file `volume`
// (the volume's file name).
std::string lockText(std::string_view volume);

// Whether `text`, what the lock file `lockName` in `folder` holds, makes it
// the engine's: its own text naming the volume the name locks, or nothing at
// all (an older engine's) with that volume standing in `folder`.
[[nodiscard]] bool isEngineLock(std::string_view text, const std::filesystem::path& folder,
                                std::string_view lockName);

// Whether the lock file open as `fd`, named `lockName` in `folder`, is the
// engine's, by isEngineLock() of what it holds and owned by this user.
[[nodiscard]] bool isEngineLockFile(int fd, const std::filesystem::path& folder,
                                    std::string_view lockName);

}  // namespace keln::tk::volume
