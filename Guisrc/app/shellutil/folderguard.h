#pragma once
// The folders a folder chooser refuses: the system's own. "/" is refused
// only as itself (every folder lies below it); the others together with
// every folder below them. Both sides are made canonical first, so neither
// ".." nor a symbolic link reaches a protected folder unnoticed; a folder
// whose name merely begins like a protected one ("/usr2") is allowed.
#include <optional>
#include <string>
#include <vector>

namespace app {

// "/", "/bin", "/boot", "/dev", "/etc", "/lib", "/lib32", "/lib64",
// "/libx32", "/proc", "/sbin", "/sys", "/usr".
const std::vector<std::string>& ProtectedSystemFolders();

// The protected folder that `folder` is (or lies below), as the list
// names it; nullopt when the folder may be chosen.
std::optional<std::string> FindProtectedFolder(
    const std::string& folder,
    const std::vector<std::string>& protectedFolders = ProtectedSystemFolders());

// A folder typed into a chooser's path field: blanks around it dropped, an
// absolute path written plainly (no "." or ".." parts, no separator at its
// end but for "/"); nullopt when the text names no existing folder
// (relative paths included).
std::optional<std::string> TypedFolder(const std::string& text);

}  // namespace app
