#pragma once
// The one remover of files and folders: the program and the engine delete
// through it, and it deletes only what the program made.
//
// - It never follows a link and never crosses into another file system. The
//   caller names a folder it trusts and a path beneath it (the trusted
//   folder's own path is the caller's, a link the user made there followed,
//   unless it lies in a folder the program keeps for itself); each folder beneath is opened from
//   the one before without following a link and without crossing a mount point (a bind mount
//   included), and the last part is removed in the last folder. A link or mount point on the way, a
//   "..", or an absolute path beneath refuses the removal, naming what was found. Beneath a folder
//   the program keeps for itself (noted when it starts), the way from that folder down is walked so
//   too.
// - What was checked is what is acted on: a folder is emptied through the
//   descriptor it was checked on, and its name is then removed only as an
//   empty folder that still is that folder, so a folder swapped in meanwhile
//   loses nothing.
// - A link at the name itself is removed, as a link, only when the program
//   made it: this process said so (noteMade), or it lies in a folder the
//   program made (see below); any other link is refused.
// - Any other file (a regular file, a FIFO, ...) is removed at the caller's
//   word: the caller names only files the program made or the user asked to
//   delete.
// - A folder is removed with all it holds only when the program made it:
//   made in this run (makeFolder, or noteMade after making it otherwise),
//   or made with Made::Lasting, whose mark inside the folder a later run
//   trusts, or lying in such a folder (a folder the program keeps for
//   itself, such as the engine's state folder, is noted when it starts). The
//   mark names the very folder it was made in, so a copy of the folder, or a
//   folder of the user's of the same name, is refused. Inside such a folder
//   every entry goes with it, a link as a link, never what it points to; a
//   mount point inside stays, with what is mounted there.
// - A folder made for one owner (makeOwnedFolder: a volume's images) is no
//   folder the program made as a whole: the user may keep files of their
//   own in it. Only what the program recorded writing there for that owner
//   (noteWritten) goes, and the folder once nothing else is left
//   (removeWritten).
// - Every refusal and failure says in words which path was left and why.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace keln {

class TreeFolder;

class [[nodiscard]] Removal {
 public:
  enum class Outcome {
    Removed,  // it was there and is gone
    Absent,   // nothing had the name
    Refused,  // left as it is: a link, a folder the program did not make, ...
    Failed,   // the system refused (permissions, a folder not empty, ...)
  };

  Removal() = default;
  Removal(Outcome outcome, int error, std::string why)
      : outcome_(outcome), error_(error), why_(std::move(why)) {}

  // Removed, or nothing there: the name is free.
  [[nodiscard]] bool ok() const {
    return outcome_ == Outcome::Removed || outcome_ == Outcome::Absent;
  }
  explicit operator bool() const { return ok(); }
  Outcome outcome() const { return outcome_; }
  // The errno behind a refusal or failure (ELOOP for a link, EPERM for a
  // folder the program did not make); 0 when ok().
  int error() const { return error_; }
  // "PATH was not removed: REASON"; empty when ok().
  const std::string& why() const { return why_; }

 private:
  Outcome outcome_ = Outcome::Absent;
  int error_ = 0;
  std::string why_;
};

// Removes the file `beneath` (relative, without "..") in the folder
// `trusted`, by the rules above. A folder there is refused (removeFolder).
[[nodiscard]] Removal removeFile(const std::filesystem::path& trusted,
                                 const std::filesystem::path& beneath);
// The same for `path` in the folder that holds it.
[[nodiscard]] Removal removeFile(const std::filesystem::path& path);

// Removes the folder `beneath` in `trusted` with all it holds, when the
// program made it (see above); anything else there is refused.
[[nodiscard]] Removal removeFolder(const std::filesystem::path& trusted,
                                   const std::filesystem::path& beneath);
[[nodiscard]] Removal removeFolder(const std::filesystem::path& path);

// Opens the folder `beneath` in `trusted` the way the remover reaches what
// it removes (above), made first when missing and `make` is set, into
// `folder`: a folder of the program's that is written into next. False with
// `why` naming the link or mount point found on the way, or what failed.
[[nodiscard]] bool reachFolder(const std::filesystem::path& trusted,
                               const std::filesystem::path& beneath, bool make, TreeFolder& folder,
                               std::string& why);

// Removes all that the folder `beneath` in `trusted` holds when the program
// made it (as removeFolder judges it), through the descriptor it was checked
// on; the folder is reached as reachFolder does, made when missing, and
// stays, held open in `emptied` for what is written into it next. A mount
// point inside stays and is named. ok() when it is empty now.
[[nodiscard]] Removal emptyFolder(const std::filesystem::path& trusted,
                                  const std::filesystem::path& beneath, TreeFolder& emptied);

// How long a folder counts as the program's.
enum class Made {
  ThisRun,  // until this process ends
  Lasting,  // also later: a mark inside it (kMadeMark) says so
};

// The hidden file a Made::Lasting folder keeps: listings of such folders
// pass it over.
inline constexpr const char* kMadeMark = ".keln-made";

// Makes the folder `path` (its parent must exist) with `mode` less the
// umask and notes it as the program's. A name that is taken, even by a
// folder, fails with EEXIST: a folder that was there is not the program's.
// False with `why` naming the path.
[[nodiscard]] bool makeFolder(const std::filesystem::path& path, Made made, std::string& why,
                              mode_t mode = 0777);
// Makes the folder `path` as makeFolder(Made::Lasting) does, its mark
// naming `owner` (text without control characters: the volume whose images
// it holds). It is no folder the program made as a whole: removeWritten
// takes from it what noteWritten recorded for `owner`.
[[nodiscard]] bool makeOwnedFolder(const std::filesystem::path& path, const std::string& owner,
                                   std::string& why);

// Records in the mark of the folder `folder` that the program has just
// written the regular file `name` there for `owner`, as the file stands now
// (its number, time of making, size and time of change), so that
// removeWritten takes it while it is still that file. Only in a folder made
// for `owner`, or marked by an earlier version without an owner; false with
// `why` else (the file then stays when the owner goes).
[[nodiscard]] bool noteWritten(const std::filesystem::path& folder, const std::string& name,
                               const std::string& owner, std::string& why);

// Removes from the folder `beneath` in `trusted` the files recorded as
// written there for `owner` that are still those files, then the folder
// itself when nothing else is left in it. Absent when there is no folder,
// Removed when it went; else what stays is named in words: Refused when the
// folder is not the program's for `owner` or holds what it did not write
// there for `owner`.
[[nodiscard]] Removal removeWritten(const std::filesystem::path& trusted,
                                    const std::filesystem::path& beneath, const std::string& owner);

// Makes the folders of `path` that are missing, each as makeFolder does;
// the ones that were there stay as they are (and the program's only if they
// were). A link on the way is refused. False with `why`.
[[nodiscard]] bool makeFolders(const std::filesystem::path& path, Made made, std::string& why,
                               mode_t mode = 0777);

// Notes that this process has just made what stands at `path` (not
// following a link there): a file, a link or a folder made by other means,
// so that removeFile and removeFolder take it for the program's in this run.
// A folder the program keeps for itself alone (its state folder) is noted
// so too when the program starts: what lies in it is the program's.
void noteMade(const std::filesystem::path& path);

// Whether the folder at `path` counts as the program's (see above).
[[nodiscard]] bool madeFolder(const std::filesystem::path& path);

}  // namespace keln
