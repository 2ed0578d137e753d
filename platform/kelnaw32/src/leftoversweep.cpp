// The sweep of what killed writers left where their notes say, over POSIX:
// every step on descriptors, so nothing is reached through a link.
#include <kelnaw32/leftovernote.h>

#include "notesfolder.h"
#include "removeat.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace keln {

namespace fs = std::filesystem;

namespace {

// A note holds one path; anything longer is no note of ours.
constexpr std::size_t kLongestNote = 8192;
// The engine's job folders hold files, or a folder or two of them; a tree
// deeper than this is no folder the program made.
constexpr int kDeepestFolder = 32;

using removal::Descriptor;

enum class Reach { Reached, Missing, Link, Failed };

// The folder that holds `path` (absolute, every part a plain name), walked
// to from "/" one folder at a time, never through a link.
Reach walkToFolderOf(const fs::path& path, Descriptor& folder, int& error) {
  folder.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  std::vector<std::string> parts;
  for (const fs::path& part : path.relative_path())
    parts.push_back(part.string());
  parts.pop_back();
  for (const std::string& part : parts) {
    if (folder.get() < 0)
      break;
    const int next =
        ::openat(folder.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      error = errno;
      struct stat st {};
      if (::fstatat(folder.get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISLNK(st.st_mode))
        return Reach::Link;
      return error == ENOENT || error == ENOTDIR ? Reach::Missing : Reach::Failed;
    }
    folder.reset(next);
  }
  if (folder.get() >= 0)
    return Reach::Reached;
  error = errno;
  return Reach::Failed;
}

std::string leftAlone(const fs::path& path, const std::string& why) {
  return path.string() + ", named by a note of temporary files, is left alone: " + why;
}

// `stopped`: where inside the folder `path` its removal stopped, if there.
std::string cannotRemove(const fs::path& path, int error, const std::string& stopped = {}) {
  const std::string lead = path.string() + ", left by an ended process, cannot be removed: ";
  const std::string inside = (path / stopped).string();
  switch (error) {
    case removal::kTooDeep:
      return lead + "it holds folders nested too deep for one the program made";
    case removal::kReplaced:
      return lead + "another folder took its name meanwhile, and is left as it is";
    case EXDEV:
      return lead + inside + " is a mount point, which is never crossed";
    default:
      return lead + (stopped.empty() ? "" : inside + ": ") + std::strerror(error);
  }
}

// Removes what a note of a writer that is gone names, when it is still what
// was made there.
void removeNoted(const NotedLeftover& noted, std::vector<std::string>& lines) {
  Descriptor folder(-1);
  int error = 0;
  switch (walkToFolderOf(noted.path, folder, error)) {
    case Reach::Reached:
      break;
    case Reach::Missing:
      return;
    case Reach::Link:
      lines.push_back(leftAlone(noted.path, "it is reached through a link"));
      return;
    case Reach::Failed:
      lines.push_back(cannotRemove(noted.path, error));
      return;
  }
  const std::string name = noted.path.filename().string();
  struct stat st {};
  if (::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT)
      lines.push_back(cannotRemove(noted.path, errno));
    return;
  }
  const bool file = noted.kind == LeftoverNote::Kind::File;
  // A folder is looked at on the descriptor it is then emptied through.
  Descriptor inside(-1);
  int opened = 0;
  if (!file && S_ISDIR(st.st_mode)) {
    inside.reset(removal::openFolderAt(folder.get(), name));
    opened = inside.get() >= 0 && ::fstat(inside.get(), &st) == 0 ? 0 : errno;
  }
  if (file ? !S_ISREG(st.st_mode) : inside.get() < 0 || opened) {
    lines.push_back(leftAlone(noted.path, file ? "it is no longer the file that was made"
                                          : opened == EXDEV
                                              ? "it is a mount point, which is never crossed"
                                              : "it is no longer the folder that was made"));
    return;
  }
  if (st.st_uid != ::geteuid()) {
    lines.push_back(leftAlone(noted.path, "it belongs to another user"));
    return;
  }
  std::string stopped;
  error = file ? removal::removeEntryAt(folder.get(), name)
               : removal::removeOpenTree(folder.get(), name, inside.get(), kDeepestFolder, stopped);
  lines.push_back(error ? cannotRemove(noted.path, error, stopped)
                        : "Removed " + noted.path.string() + ", left by an ended process");
}

bool readNote(int fd, std::string& text) {
  text.assign(kLongestNote + 1, '\0');
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::pread(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return false;
    if (n == 0)
      break;
    done += static_cast<std::size_t>(n);
  }
  text.resize(done);
  return done <= kLongestNote;
}

// Follows the note `name` in the notes folder `notes` when it is the user's
// and no writer holds it, and removes it.
void sweepNote(int notes, const fs::path& folder, const std::string& name,
               std::vector<std::string>& lines) {
  // This process's own notes are its live writers'. Where the file system
  // lends these locks from byte-range locks, which one process never holds
  // against itself (NFS), its own lock would not keep its sweep away.
  if (name.rfind(std::to_string(::getpid()) + "-", 0) == 0)
    return;
  struct stat st {};
  if (::fstatat(notes, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
    return;
  if (st.st_uid != ::geteuid()) {
    lines.push_back((folder / name).string() +
                    " is a note of another user's: what it names is left alone");
    return;
  }
  const Descriptor note(
      ::openat(notes, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (note.get() < 0 || ::fstat(note.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_uid != ::geteuid())
    return;
  // A writer holds its note's lock while it works, wherever it runs; its
  // process number says nothing to a sweep in another PID namespace or on
  // another machine.
  if (::flock(note.get(), LOCK_EX | LOCK_NB) != 0)
    return;
  // Dropped by its writer between the look and the lock.
  if (::fstat(note.get(), &st) != 0 || st.st_nlink == 0)
    return;
  std::string text, why;
  NotedLeftover noted;
  if (readNote(note.get(), text)) {
    if (readLeftoverNote(text, noted, why))
      removeNoted(noted, lines);
    else if (!why.empty())
      lines.push_back(leftAlone(noted.path, why));
  }
  // Removed while locked, so no writer ever holds a note that is gone. One
  // that cannot be removed is met again, and refused again, at the next start.
  (void)removal::removeEntryAt(notes, name);
}

}  // namespace

void sweepLeftoverNotes(std::vector<std::string>& lines) {
  const fs::path folder = leftoverNotesFolder();
  if (folder.empty())
    return;
  std::string why;
  const Descriptor notes(notes::openNotesFolder(folder, why));
  if (notes.get() < 0) {
    if (!why.empty())
      lines.push_back("Nothing that ended processes left is removed: the notes folder " +
                      folder.string() + " is not the user's alone (" + why + ")");
    return;
  }
  std::vector<std::string> names;
  // A listing cut short sweeps the notes it read; the rest wait for the next
  // start.
  (void)removal::namesIn(notes.get(), names);
  for (const std::string& name : names)
    sweepNote(notes.get(), folder, name, lines);
}

}  // namespace keln
