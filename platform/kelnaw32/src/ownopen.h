#pragma once
// The writer of the program's own files on a folder's descriptor, for the
// runtime's own writers that hold one (keln::AtomicFile, the notes of
// leftovers).
#include <kelnaw32/ownfile.h>

#include <functional>

namespace keln::own {

// openOwnFile() of `name` in the folder open as `folder` (AT_FDCWD: `name`
// is a path, reached by it up to its last part).
[[nodiscard]] int openAt(int folder, const char* name, OwnOpen how, mode_t mode);

// makeOwnFile() that calls `before` with each name before it is tried and
// `after` once a name tried is not made.
[[nodiscard]] int makeUnique(const std::filesystem::path& folder, std::string_view prefix,
                             std::string_view suffix, std::filesystem::path& made, mode_t mode,
                             const std::function<void(const std::filesystem::path&)>& before,
                             const std::function<void()>& after);

}  // namespace keln::own
