#include <app/common/folderhelpers.h>

#include <kelnaw32/ownfile.h>
#include <kelnaw32/remover.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace app {

bool PathExists(const fs::path& path) {
  if (path.empty())
    return false;
  std::error_code ec;
  return fs::exists(path, ec);
}

bool IsFolderWritable(const fs::path& folder) {
  if (folder.empty())
    return false;
  // Made exclusively under a random name, so the probe can never be a file
  // that was there before.
  fs::path probe;
  const int fd = keln::makeOwnFile(folder, "KELNWRITETEXT.", "", probe, 0600);
  if (fd < 0)
    return false;
  close(fd);
  // The probe is empty and noted nowhere; one that cannot go is a file of
  // ours the user may delete, and the folder was writable all the same.
  (void)keln::removeFile(probe);
  return true;
}

bool CreateSubFolder(const fs::path& base, const std::string& name, bool* created, bool* writable) {
  if (created)
    *created = false;
  if (writable)
    *writable = false;
  if (base.empty())
    return false;
  fs::path folder = base / name;
  std::error_code ec;
  if (fs::exists(folder, ec)) {
    bool ok = fs::is_directory(folder, ec) && IsFolderWritable(folder);
    if (writable)
      *writable = ok;
    return ok;
  }
  bool made = fs::create_directory(folder, ec) && !ec;
  if (created)
    *created = made;
  return made;
}

}  // namespace app
