#include "jobs/outputfile.h"

#include <kelntk32/errors.h>

#include <cstring>
#include <system_error>

namespace keln::tk::jobs {

namespace fs = std::filesystem;

bool openOutput(keln::AtomicFile& out, const fs::path& target, Failure& f) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code ec;
  if (!fs::is_directory(folder, ec))
    return refuse(f, TK_ERR_FOLDER_NOT_FOUND, "the folder " + folder.string() + " is not there");
  if (out.open(target))
    return true;
  return refuse(f, TK_ERR_FILE_IO,
                target.string() + ": cannot be written: " + std::strerror(out.error()));
}

bool commitOutput(keln::AtomicFile& out, uint64_t size, Failure& f) {
  if (out.resize(size) && out.commit())
    return true;
  return refuse(f, TK_ERR_FILE_IO,
                out.target().string() + ": cannot be written: " + std::strerror(out.error()));
}

}  // namespace keln::tk::jobs
