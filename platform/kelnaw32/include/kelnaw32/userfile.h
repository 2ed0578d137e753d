#pragma once
// The one writer of files at paths the user chose or already has (a
// restored file, a log, a converted or printed file, an image): the engine
// and the program both write such files through it.
//
// - It never replaces a file the user has without the caller's word
//   (Existing::Replace, given once the user agreed): with Existing::Keep a
//   name that is taken fails at open() with EEXIST, before anything is made.
// - It never writes through a link, nor over one: a link at the name, even
//   a dangling one, fails with ELOOP; a folder with EISDIR; a device, FIFO
//   or socket with EINVAL (with Keep: EEXIST, as any taken name).
// - It writes a temporary file beside the target (keln::AtomicFile's, noted
//   for the sweep of leftovers) and renames it into place only when
//   complete; a name that was free at open() and is taken meanwhile stays
//   as it is (EEXIST), and one the user agreed to lose is replaced only
//   while it is still a regular file.
//
// The question itself is the caller's: the program asks before it writes
// (one question for a set of names) and hands the answer on.
#include <kelnaw32/atomicfile.h>
#include <kelnaw32/treefolder.h>

#include <filesystem>
#include <optional>
#include <string>

namespace keln {

// What a writer may do with a file the user already has at its name.
enum class Existing {
  Keep,     // leave it be: the write fails with EEXIST and nothing is written
  Replace,  // the user's word: a regular file there is replaced whole
};

class UserFile : public AtomicFile {
 public:
  // Checks the name as above, then makes the temporary file. The permission
  // bits are `mode` when given; otherwise those of the file replaced, or
  // 0666 less the umask for a new file.
  [[nodiscard]] bool open(const std::filesystem::path& target, Existing existing,
                          std::optional<mode_t> mode = std::nullopt);
  // The same for the file `name` (one part of a path, else EINVAL) in a
  // folder held by descriptor: the checks, the temporary file and the
  // rename all go through that descriptor, so the file lands in that
  // folder even when a link has taken the folder's place meanwhile.
  [[nodiscard]] bool open(const TreeFolder& folder, const std::string& name, Existing existing,
                          std::optional<mode_t> mode = std::nullopt);
  // commit() (AtomicFile's) puts the file under its name by these rules.
  // commitOpen() does it now and keeps the file open for writes at its end
  // (a log that grows while it runs); commit() then closes it.
  [[nodiscard]] bool commitOpen() { return commitKeepingOpen(); }

 private:
  using AtomicFile::open;
};

// Puts the finished file `from`, a temporary file of the caller's own
// beside `to`, under the name `to` by the same rules. False with errno set;
// `from` then stays.
[[nodiscard]] bool landUserFile(const std::filesystem::path& from, const std::filesystem::path& to,
                                Existing existing);

// What has a name now, for a caller that asks the user before it writes.
enum class NameUse { Free, RegularFile, Link, Folder, Other };
NameUse nameUse(const std::filesystem::path& path);
// The same for the name `name` in a folder held by descriptor.
NameUse nameUse(const TreeFolder& folder, const std::string& name);

// The words for a failure of this writer's errno, for texts users read:
// "is a link; nothing is written through it", "exists already", ...; the
// system's text for any other.
std::string userFileFailure(int error);

}  // namespace keln
