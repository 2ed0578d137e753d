#pragma once
// What a process of the engine killed without a chance to clean up left
// behind: its partial files (".keln-PID-….part", keln::AtomicFile's
// temporary files), its jobs' staging folders ("jobs/DEVICE.PID.N") and the
// lock files of the volumes it held (".NAME.VOL.lock", no longer locked).
// Files of a process that still runs are never touched.

#include <filesystem>
#include <string>
#include <vector>

namespace keln::tk {

// Removes the leftovers directly inside `folder` (not below it): partial
// files of processes that are gone and lock files nobody holds. What was
// removed is added to `lines`.
void removeLeftovers(const std::filesystem::path& folder, std::vector<std::string>& lines);

// Removes the staging folders in `jobsFolder` of processes that are gone.
void removeStaleJobFolders(const std::filesystem::path& jobsFolder,
                           std::vector<std::string>& lines);

}  // namespace keln::tk
