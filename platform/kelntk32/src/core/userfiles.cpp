/*
 * Maps the caller's flags to the writer's rule for a file already at the name, and the writer's
 * errno to the engine's codes and texts. The openers, the commit and the whole-file writer each
 * return false through refuseUserFile with `f` filled.
 */
#include "core/userfiles.h"

#include <kelntk32/engine.h>

#include <cerrno>
#include <system_error>

namespace keln::tk {

namespace fs = std::filesystem;

keln::Existing existingFrom(uint32_t flags) {
  return flags & TK_WRITE_REPLACE ? keln::Existing::Replace : keln::Existing::Keep;
}

bool refuseUserFile(Failure& f, const fs::path& target, int error) {
  // EEXIST is a name taken; ELOOP, EISDIR and EINVAL all map to something other than a plain file
  // there; any other errno maps to a file I/O failure.
  const uint32_t code = error == EEXIST ? TK_ERR_FILE_EXISTS
                        : error == ELOOP || error == EISDIR || error == EINVAL
                            ? TK_ERR_NOT_PLAIN_FILE
                            : TK_ERR_FILE_IO;
  return refuse(f, code, target.string() + " cannot be written: " + keln::userFileFailure(error));
}

bool openUserFile(keln::UserFile& out, const fs::path& target, keln::Existing existing,
                  Failure& f) {
  // A bare name has no parent, so its folder is the current one; the folder is checked first so
  // that its absence gets a code of its own.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code ec;
  if (!fs::is_directory(folder, ec))
    return refuse(
        f, TK_ERR_FOLDER_NOT_FOUND,
        target.string() + " cannot be written: the folder " + folder.string() + " is not there");
  return out.open(target, existing) || refuseUserFile(f, target, out.error());
}

bool openUserFile(keln::UserFile& out, const keln::TreeFolder& folder, const std::string& name,
                  keln::Existing existing, Failure& f) {
  return out.open(folder, name, existing) || refuseUserFile(f, folder.path() / name, out.error());
}

bool commitUserFile(keln::UserFile& out, Failure& f) {
  return out.commit() || refuseUserFile(f, out.target(), out.error());
}

bool writeUserFile(const fs::path& target, std::string_view contents, keln::Existing existing,
                   Failure& f) {
  keln::UserFile out;
  if (!openUserFile(out, target, existing, f))
    return false;
  if (!out.write(contents))
    return refuseUserFile(f, target, out.error());
  return commitUserFile(out, f);
}

}  // namespace keln::tk
