#include "ddp/tempfolder.h"

#include <kelntk32/errors.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace keln::tk::ddp {

namespace fs = std::filesystem;

TemporaryFolder::~TemporaryFolder() {
  if (!path_.empty()) {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
}

bool TemporaryFolder::make(const fs::path& under, const char* prefix, Failure& f) {
  std::string pattern = (under / (std::string(prefix) + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data()))
    return refuse(f, TK_ERR_FILE_IO, under.string() + ": " + std::strerror(errno));
  path_ = pattern;
  return true;
}

}  // namespace keln::tk::ddp
