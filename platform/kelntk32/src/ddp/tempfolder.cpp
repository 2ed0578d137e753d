#include "ddp/tempfolder.h"

#include <kelntk32/errors.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace keln::tk::ddp {

namespace fs = std::filesystem;

TemporaryFolder::~TemporaryFolder() {
  if (!path_.empty()) {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
}

bool TemporaryFolder::make(const fs::path& under, const char* prefix, Failure& f, mode_t mode) {
  std::random_device random;
  int error = EEXIST;
  for (int attempt = 0; attempt < 16 && error == EEXIST; ++attempt) {
    char name[96];
    std::snprintf(name, sizeof name, "%s%d-%08x", prefix, static_cast<int>(::getpid()),
                  static_cast<unsigned>(random()));
    const fs::path folder = under / name;
    // Noted before it exists, so a kill at any point leaves nothing unknown.
    note_.note(folder, keln::LeftoverNote::Kind::Folder);
    if (::mkdir(folder.c_str(), mode) == 0) {
      path_ = folder;
      return true;
    }
    error = errno;
    note_.drop();
  }
  return refuse(f, TK_ERR_FILE_IO, under.string() + ": " + std::strerror(error));
}

void TemporaryFolder::keep() {
  path_.clear();
  note_.drop();
}

}  // namespace keln::tk::ddp
