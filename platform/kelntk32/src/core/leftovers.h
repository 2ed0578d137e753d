#pragma once
// Files and folders that a process of the engine makes for one job and
// removes when the job ends: staging folders under the state folder's
// "jobs" (DEVICE.PID.N), partial files beside a disc's files (".NAME.PID.part"
// and the runtime's ".keln-PID-...part"). A process that was killed leaves
// them behind; the next start removes those whose process is gone, and the
// lock files of volumes that no process holds. Temporary files and folders
// elsewhere (beside a file a user saves, beside a DDP set) are found through
// their notes (kelnaw32/leftovernote.h).

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keln::tk {

// The name of a partial file this process makes beside `file` in its folder.
std::string partialName(std::string_view file);

enum class Leftover {
  PartialFile,    // ".NAME.PID.part", ".keln-PID-N-R.part"
  StagingFolder,  // "DEVICE.PID.N"
};

// The process that made the leftover `name` of `kind`; nullopt for a name
// of another kind.
std::optional<pid_t> leftoverOwner(std::string_view name, Leftover kind);

// True when no process `pid` runs any more.
bool processGone(pid_t pid);

// Removes the leftovers of `kind` that processes which are gone left
// directly in `folder` (files for partial files, folders for staging
// folders; nothing else is touched); a line for each is added to `lines`.
void removeLeftovers(const std::filesystem::path& folder, Leftover kind,
                     std::vector<std::string>& lines);

// Removes the lock files of volumes (".NAME.VOL.lock") directly in `folder`
// that no process holds any more; a line for each is added to `lines`.
void removeStaleVolumeLocks(const std::filesystem::path& folder, std::vector<std::string>& lines);

}  // namespace keln::tk
