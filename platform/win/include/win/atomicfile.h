#pragma once
// Replacing a file with contents held in memory, so that a crash leaves
// either the old or the new contents: the runtime's keln::AtomicFile
// (<kelnaw32/atomicfile.h>) with the whole text in one write.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace keln::win {

// The step that failed, for the caller's message.
enum class AtomicWriteStep { None, Create, Write, Interrupted, Replace };

struct AtomicWriteResult {
  bool ok = false;
  AtomicWriteStep failed = AtomicWriteStep::None;
  std::string reason;  // the system's reason; may be empty
};

// Writes `contents` to `target` with file mode `mode`; without one, the file
// keeps the mode of the file it replaces, and a new file gets 0666 less the
// umask. `beforeRename`, when
// set, runs between the flush and the rename; returning false abandons the
// save (the seam tests use to stand for a crash). On any failure the
// temporary file is removed and the target is left as it was.
AtomicWriteResult WriteFileAtomically(const std::filesystem::path& target,
                                      std::string_view contents,
                                      std::optional<mode_t> mode = std::nullopt,
                                      const std::function<bool()>& beforeRename = {});

}  // namespace keln::win
