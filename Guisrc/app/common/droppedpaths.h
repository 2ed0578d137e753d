#pragma once
// Paths dropped on a window (from the desktop's file manager or another of
// the program's windows) or handed over by one, as the windows that add
// them take them: the path without trailing separators, the name it adds
// under, and whether it is a file, a folder or something that cannot be
// read. A path that vanished or cannot be examined is never taken for a
// folder.
#include <string>
#include <vector>

namespace app {

struct DroppedPath {
  enum Kind { File, Folder, Unreadable };
  std::string path;  // trailing separators removed ("/" stays "/")
  std::string name;  // the last component; empty for "/"
  Kind kind = Unreadable;
};

// Follows a symbolic link to what it names.
DroppedPath ExamineDroppedPath(const std::string& path);
std::vector<DroppedPath> ExamineDroppedPaths(const std::vector<std::string>& paths);

}  // namespace app
