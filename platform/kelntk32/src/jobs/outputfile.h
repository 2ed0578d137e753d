#pragma once
// A file the engine makes for the user (a track or disc read, a boot image):
// a keln::AtomicFile, so a failed or stopped job never leaves a partial file
// under the target's name (and an earlier file of that name stays as it
// was), with the engine's codes and texts for its failures.

#include "core/errorrecord.h"

#include <kelnaw32/atomicfile.h>

#include <cstdint>
#include <filesystem>

namespace keln::tk::jobs {

// Opens `out` for `target`: TK_ERR_FOLDER_NOT_FOUND when its folder is not
// there, TK_ERR_FILE_IO when the file cannot be made.
bool openOutput(keln::AtomicFile& out, const std::filesystem::path& target, Failure& f);
// Gives the file `size` bytes and puts it under its name; TK_ERR_FILE_IO
// when that fails.
bool commitOutput(keln::AtomicFile& out, uint64_t size, Failure& f);

}  // namespace keln::tk::jobs
