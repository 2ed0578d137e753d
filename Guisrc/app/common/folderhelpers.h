#pragma once
// Folder tests and folder making for the settings pages and the project
// commands. Host paths; nothing here touches a file the user owns.
#include <filesystem>
#include <string>

namespace app {

// A file or folder of that name exists (links followed).
bool PathExists(const std::filesystem::path& path);

// A file can be created in the folder. The probe is a file of a fresh
// random name, created exclusively and removed again, so an existing file
// is never opened, emptied or deleted. A probe that was created but could
// not be removed still answers true: the folder took the file.
bool IsFolderWritable(const std::filesystem::path& folder);

// The folder `name` inside `base`. When it exists: *writable := whether a
// file can be created in it, and that is the answer. When it does not:
// *created := whether it could be made (one level; `base` must exist), and
// that is the answer. Both flags are cleared first, so one of them is
// always false; an empty base answers false. Null flags are allowed.
[[nodiscard]] bool CreateSubFolder(const std::filesystem::path& base, const std::string& name,
                                   bool* created, bool* writable);

}  // namespace app
