#pragma once
// Files and folders that a process of the engine makes for one job in its
// state folder and removes when the job ends: staging folders under "jobs"
// (DEVICE.PID.N), which the job holds locked while it runs, and partial
// files beside a simulated disc's files (".NAME.PID.part"), which the job
// notes and holds its note locked (kelnaw32/leftovernote.h). A process that
// was killed leaves them behind; the next start removes the staging folders
// no job holds, the partial files through their notes alone, and the lock
// files of volumes that no process holds. Nothing is removed for its name
// or its process number alone: a job that runs in another PID namespace, or
// on another machine sharing the state folder, keeps what it holds.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keln::tk {

// The name of a partial file this process makes beside `file` in its folder.
std::string partialName(std::string_view file);

// The process that made the staging folder `name` ("DEVICE.PID.N"); nullopt
// for a name of another form.
std::optional<pid_t> stagingFolderOwner(std::string_view name);

// Opens the folder `folder` and locks it for as long as the descriptor stays
// open: a job holds its staging folder so, wherever the sweep runs (another
// instance, another PID namespace, another machine on the same home). The
// descriptor, or -1 when the folder cannot be opened or locked.
int holdFolder(const std::filesystem::path& folder);

// Removes the staging folders directly in `folder` that no job holds (folders
// only, never links; nothing else is touched); a line for each is added to
// `lines`.
void removeStagingFolders(const std::filesystem::path& folder, std::vector<std::string>& lines);

// Removes the lock files of volumes (".NAME.VOL.lock") directly in `folder`
// that no process holds any more and that are the engine's by what they hold
// (volume/volumelock.h); any other file of such a name stays. A line for
// each removed is added to `lines`.
void removeStaleVolumeLocks(const std::filesystem::path& folder, std::vector<std::string>& lines);

}  // namespace keln::tk
