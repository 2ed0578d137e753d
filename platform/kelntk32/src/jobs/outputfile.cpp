/*
 * Thin wrappers over the engine's user-file helpers; commitOutput first sets the file's final
 * size, then commits it under the target's name.
 */
#include "jobs/outputfile.h"

#include "core/userfiles.h"

namespace keln::tk::jobs {

namespace fs = std::filesystem;

bool openOutput(keln::UserFile& out, const fs::path& target, keln::Existing existing, Failure& f) {
  return openUserFile(out, target, existing, f);
}

bool commitOutput(keln::UserFile& out, uint64_t size, Failure& f) {
  if (!out.resize(size))
    return refuseUserFile(f, out.target(), out.error());
  return commitUserFile(out, f);
}

}  // namespace keln::tk::jobs
