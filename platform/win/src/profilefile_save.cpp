// Saving a profile: temporary file beside it, flush, rename.
#include <sys/stat.h>
#include <win/atomicfile.h>
#include <win/profilefile.h>

namespace keln::win {

std::string ProfileFile::serialise() const {
  std::string out;
  // The byte order mark is written back when the loaded file had one.
  if (m_hadBom)
    out = "\xEF\xBB\xBF";
  for (const auto& s : m_sections) {
    if (s.hasHeader)
      out += s.header + "\n";
    for (const auto& line : s.lines)
      out += line.raw + "\n";
  }
  return out;
}

bool ProfileFile::save() {
  if (!m_readable)
    return fail(ProfileError::WriteFailed,
                "Not saving " + m_path.string() + ": the file could not be read when loaded");

  struct stat st;
  // An existing file keeps its permission bits, and a new one gets 0600.
  mode_t mode = (::stat(m_path.c_str(), &st) == 0) ? (st.st_mode & 07777) : 0600;
  AtomicWriteResult written = WriteFileAtomically(m_path, serialise(), mode, m_beforeRename);
  if (written.ok)
    return true;
  std::string what;
  switch (written.failed) {
    case AtomicWriteStep::Create:
      what = "Cannot create a temporary file beside";
      break;
    case AtomicWriteStep::Interrupted:
      what = "Save interrupted before replacing";
      break;
    case AtomicWriteStep::Replace:
      what = "Cannot replace";
      break;
    default:
      what = "Cannot write the new contents of";
      break;
  }
  return fail(ProfileError::WriteFailed,
              what + " " + m_path.string() + (written.reason.empty() ? "" : ": " + written.reason));
}

}  // namespace keln::win
