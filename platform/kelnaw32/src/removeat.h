#pragma once
// The remover's steps on descriptors, for the runtime's own callers that
// already hold a checked folder open (the remover itself, the sweep of
// leftovers and its notes). Nothing here follows a link or crosses into
// another file system, and what was checked is what is acted on: a folder
// is emptied through the descriptor it was checked on, and its name is
// removed only as an empty folder that still is that folder.

#include <cstdint>
#include <string>
#include <vector>

namespace keln::removal {

// An open descriptor, closed with the object.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void reset(int fd = -1);
  // The descriptor, no longer closed here.
  int release();

 private:
  int fd_;
};

// What a name stands for: its file system, its number there and, where the
// file system keeps it, when it was made, so that a number given again to
// something new is not taken for what was made before.
struct Identity {
  uint32_t devMajor = 0;
  uint32_t devMinor = 0;
  uint64_t ino = 0;
  int64_t bornSeconds = 0;
  uint32_t bornNanoseconds = 0;
  auto operator<=>(const Identity&) const = default;
};

// The identity of `name` in the folder `folder` (not following a link), or
// of `folder` itself when `name` is empty.
[[nodiscard]] bool identityAt(int folder, const char* name, Identity& id);

// What this process made and noted (noteMade, makeFolder); forgotten when
// removed, as a file system without times of making may give its number to
// something new.
void remember(const Identity& id);
[[nodiscard]] bool remembered(const Identity& id);
[[nodiscard]] bool rememberedAny();

// removeOpenTree's answers besides an errno.
inline constexpr int kTooDeep = -1;   // folders nested deeper than the caller allows
inline constexpr int kReplaced = -2;  // another folder took the name meanwhile

// Opens the folder the caller trusts outside the program's own folders (the
// user's working folder) as a path for the walk beneath it: a link the user
// made there is followed, as the user meant; nothing beneath it ever is.
[[nodiscard]] int openCallersFolder(const char* path);

// Opens the folder `name` (one part of a path) of the open folder `at` for
// reading, never through a link and never onto another file system or a
// bind mount. -1 with errno: ELOOP for a link, EXDEV for a mount point,
// ENOTDIR for another kind of file, ENOENT for nothing.
[[nodiscard]] int openFolderAt(int at, const std::string& name);

// Removes the entry `name` of the folder `folder` that is no folder (a link
// as a link). 0, or an errno.
int removeEntryAt(int folder, const std::string& name);

// Removes all that the open folder `fd` holds, at most `deepest` folders
// deep: a link as a link, a folder inside through its own descriptor. A
// mount point inside is never entered: it stays, and `stopped` names it
// (relative to `fd`), as it names the entry any other failure stopped at.
// 0, an errno, or kTooDeep.
int emptyOpenFolder(int fd, int deepest, std::string& stopped);

// Removes the entry `name` of `parent` as an empty folder when it still is
// the folder `fd`: a folder put in its place meanwhile is left, and so is
// anything put into it. 0, an errno or kReplaced.
int removeEmptyFolder(int parent, const std::string& name, int fd);

// Empties the open folder `fd` as emptyOpenFolder does, then removes it as
// removeEmptyFolder does. 0, an errno, kTooDeep or kReplaced.
int removeOpenTree(int parent, const std::string& name, int fd, int deepest, std::string& stopped);

// The names in the folder `fd` (without "." and ".."); the descriptor stays
// the caller's. False with errno set when it cannot be read whole.
[[nodiscard]] bool namesIn(int fd, std::vector<std::string>& names);

}  // namespace keln::removal
