/*
 * Normalises each dropped path, takes its last component as the name, and classifies it with stat
 * and access. The list form examines the paths in order, one entry for each input, duplicates
 * kept.
 */
#include <app/common/droppedpaths.h>

#include <sys/stat.h>
#include <unistd.h>

namespace app {

DroppedPath ExamineDroppedPath(const std::string& path) {
  DroppedPath d;
  d.path = path;
  // The size > 1 guard keeps "/" as it is: "/a//" becomes "/a" and "///" becomes "/".
  while (d.path.size() > 1 && d.path.back() == '/')
    d.path.pop_back();
  const std::size_t slash = d.path.rfind('/');
  d.name = slash == std::string::npos ? d.path : d.path.substr(slash + 1);
  struct stat st {};
  // Kind stays Unreadable when stat fails or the path is empty.
  if (d.path.empty() || ::stat(d.path.c_str(), &st) != 0)
    return d;
  // Anything that is neither a directory nor a regular file, such as a device or a socket, also
  // keeps Unreadable.
  if (S_ISDIR(st.st_mode))
    d.kind =
        ::access(d.path.c_str(), R_OK | X_OK) == 0 ? DroppedPath::Folder : DroppedPath::Unreadable;
  else if (S_ISREG(st.st_mode))
    d.kind = ::access(d.path.c_str(), R_OK) == 0 ? DroppedPath::File : DroppedPath::Unreadable;
  return d;
}

std::vector<DroppedPath> ExamineDroppedPaths(const std::vector<std::string>& paths) {
  std::vector<DroppedPath> examined;
  examined.reserve(paths.size());
  for (const std::string& p : paths)
    examined.push_back(ExamineDroppedPath(p));
  return examined;
}

}  // namespace app
