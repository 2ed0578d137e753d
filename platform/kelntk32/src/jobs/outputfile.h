#pragma once
// A file the engine makes for the user (a track or disc read, a boot image):
// a keln::UserFile, so a failed or stopped job never leaves a partial file
// under the target's name and a file the user has there is replaced only
// with the caller's word, with the engine's codes and texts for its
// failures.

#include "core/errorrecord.h"

#include <kelnaw32/userfile.h>

#include <cstdint>
#include <filesystem>

namespace keln::tk::jobs {

// Opens `out` for `target`: TK_ERR_FOLDER_NOT_FOUND when its folder is not
// there, TK_ERR_FILE_EXISTS when the name is taken and `existing` keeps it,
// TK_ERR_NOT_PLAIN_FILE for a link or folder there, TK_ERR_FILE_IO when the
// file cannot be made.
[[nodiscard]] bool openOutput(keln::UserFile& out, const std::filesystem::path& target,
                              keln::Existing existing, Failure& f);
// Gives the file `size` bytes and puts it under its name; as openOutput
// when that fails.
[[nodiscard]] bool commitOutput(keln::UserFile& out, uint64_t size, Failure& f);

}  // namespace keln::tk::jobs
