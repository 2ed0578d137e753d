#pragma once
// The engine's side of the writer of the user's files (kelnaw32/userfile.h):
// the caller's flags as its rule, and its failures as the engine's codes and
// texts.

#include "core/errorrecord.h"

#include <kelnaw32/userfile.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace keln::tk {

// TK_WRITE_REPLACE in `flags`: the caller's user agreed to lose a file at
// the name; otherwise a file there stays.
keln::Existing existingFrom(uint32_t flags);

// Fills `f` with the failure of a writer of `target` whose errno is `error`:
// TK_ERR_FILE_EXISTS for a name taken, TK_ERR_NOT_PLAIN_FILE for a link,
// folder or device there, TK_ERR_FILE_IO for anything else; the text names
// the file and says why in words. Returns false.
[[nodiscard]] bool refuseUserFile(Failure& f, const std::filesystem::path& target, int error);

// Opens `out` for `target`: TK_ERR_FOLDER_NOT_FOUND when its folder is not
// there, else as refuseUserFile says.
[[nodiscard]] bool openUserFile(keln::UserFile& out, const std::filesystem::path& target,
                                keln::Existing existing, Failure& f);
// Opens `out` for the file `name` of a folder held by descriptor, as
// refuseUserFile says.
[[nodiscard]] bool openUserFile(keln::UserFile& out, const keln::TreeFolder& folder,
                                const std::string& name, keln::Existing existing, Failure& f);
// Puts the file under its name; its failure as refuseUserFile says.
[[nodiscard]] bool commitUserFile(keln::UserFile& out, Failure& f);
// Writes `contents` whole to `target` by the same rules.
[[nodiscard]] bool writeUserFile(const std::filesystem::path& target, std::string_view contents,
                                 keln::Existing existing, Failure& f);

}  // namespace keln::tk
