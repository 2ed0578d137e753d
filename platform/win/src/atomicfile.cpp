/*
 * Writes a whole file through keln::AtomicFile and reports the outcome as an AtomicWriteResult.
 * Open, write and flush must all succeed before the optional hook runs and before commit replaces
 * the target. A failure is mapped from the step AtomicFile reports onto AtomicWriteStep, with the
 * strerror text of its error.
 */
#include <win/atomicfile.h>

#include <kelnaw32/atomicfile.h>

#include <cstring>

namespace keln::win {

AtomicWriteResult WriteFileAtomically(const std::filesystem::path& target,
                                      std::string_view contents, std::optional<mode_t> mode,
                                      const std::function<bool()>& beforeRename) {
  AtomicWriteResult result;
  keln::AtomicFile file;
  const bool written = file.open(target, mode) && file.write(contents) && file.flush();
  // A hook that returns false stops the write before commit, and this case sets no reason text.
  if (written && beforeRename && !beforeRename()) {
    result.failed = AtomicWriteStep::Interrupted;
    return result;  // the temporary file goes with `file`
  }
  if (written && file.commit()) {
    result.ok = true;
    return result;
  }
  switch (file.failedStep()) {
    case keln::AtomicFile::Step::Create:
      result.failed = AtomicWriteStep::Create;
      break;
    case keln::AtomicFile::Step::Replace:
      result.failed = AtomicWriteStep::Replace;
      break;
    // Any step other than Create or Replace counts as a Write failure.
    default:
      result.failed = AtomicWriteStep::Write;
      break;
  }
  result.reason = std::strerror(file.error());
  return result;
}

}  // namespace keln::win
