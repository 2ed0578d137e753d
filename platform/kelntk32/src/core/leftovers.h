#pragma once
// Files and folders that a process of the engine makes for one job in its
// state folder and removes when the job ends: staging folders under "jobs"
// (DEVICE.PID.N), which the job holds locked while it runs, and partial
// files beside a simulated disc's files (".NAME.PID.part"). A process that
// was killed leaves them behind; the next start removes the staging folders
// no job holds, the partial files whose process is gone, and the lock files
// of volumes that no process holds. Temporary files and folders anywhere
// else (the runtime's ".keln-...part" files, a DDP set's part folder) are
// found through their notes alone (kelnaw32/leftovernote.h): nothing in a
// folder of the user's is removed for its name alone.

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
  PartialFile,    // ".NAME.PID.part"
  StagingFolder,  // "DEVICE.PID.N"
};

// The process that made the leftover `name` of `kind`; nullopt for a name
// of another kind.
std::optional<pid_t> leftoverOwner(std::string_view name, Leftover kind);

// True when no process `pid` runs any more.
bool processGone(pid_t pid);

// Opens the folder `folder` and locks it for as long as the descriptor stays
// open: a job holds its staging folder so, wherever the sweep runs (another
// instance, another PID namespace, another machine on the same home). The
// descriptor, or -1 when the folder cannot be opened or locked.
int holdFolder(const std::filesystem::path& folder);

// Removes the leftovers of `kind` directly in `folder`: the partial files
// whose process is gone, the staging folders no job holds (files for
// partial files, folders, never links, for staging folders; nothing else is
// touched); a line for each is added to `lines`.
void removeLeftovers(const std::filesystem::path& folder, Leftover kind,
                     std::vector<std::string>& lines);

// Removes the lock files of volumes (".NAME.VOL.lock") directly in `folder`
// that no process holds any more; a line for each is added to `lines`.
void removeStaleVolumeLocks(const std::filesystem::path& folder, std::vector<std::string>& lines);

}  // namespace keln::tk
