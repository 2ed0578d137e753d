#include <kelnaw32/temporaryfolder.h>

#include <kelnaw32/remover.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace keln {

namespace fs = std::filesystem;

TemporaryFolder::~TemporaryFolder() {
  // A folder that cannot be removed whole stays noted until the note goes,
  // and is one of the sweep's forms after a kill.
  if (!path_.empty())
    (void)removeFolder(path_);
}

bool TemporaryFolder::make(const fs::path& under, const char* prefix, std::string& why,
                           mode_t mode) {
  std::random_device random;
  int error = EEXIST;
  for (int attempt = 0; attempt < 16 && error == EEXIST; ++attempt) {
    char name[96];
    std::snprintf(name, sizeof name, "%s%d-%08x", prefix, static_cast<int>(::getpid()),
                  static_cast<unsigned>(random()));
    const fs::path folder = under / name;
    // Noted before it exists, so a kill at any point leaves nothing unknown.
    (void)note_.note(folder,
                     LeftoverNote::Kind::Folder);  // unnoted, it is only unknown to the sweep
    if (makeFolder(folder, Made::ThisRun, why, mode)) {
      path_ = folder;
      return true;
    }
    error = errno;
    note_.drop();
  }
  why = under.string() + ": " + std::strerror(error);
  return false;
}

void TemporaryFolder::keep() {
  path_.clear();
  note_.drop();
}

}  // namespace keln
