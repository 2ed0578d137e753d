#pragma once
// The mark a folder the program made for later runs keeps inside it
// (kMadeMark): its first line names the very folder it was made in (its
// number and time of making, so a copy or a folder of the same name is not
// taken for it); a folder made for one owner (a volume's images) names it
// on the next line, and every file the program writes there for an owner
// adds a line naming the file as it stood when written. Marks of earlier
// versions hold the first line alone.

#include "removeat.h"

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace keln::removal {

// A file as the program wrote it: a name given again to another file, or
// the file changed in place since, no longer matches.
struct Written {
  Identity id;
  uint64_t size = 0;
  int64_t changedSeconds = 0;
  uint32_t changedNanoseconds = 0;
  bool operator==(const Written&) const = default;
};

struct Mark {
  // Owned by the user and naming the folder it lies in.
  bool valid = false;
  // What the folder was made for; none in the marks of earlier versions.
  std::optional<std::string> owner;
  struct Record {
    std::string owner;
    std::string name;
    Written file;
  };
  std::vector<Record> written;
};

// The longest mark read: far more records than any folder of images gets.
inline constexpr std::size_t kLongestMark = 1 << 20;

// Whether `text` may stand in a mark's line: no control characters.
[[nodiscard]] bool markable(const std::string& text);

// The mark's first lines for the folder `folder`, made for `owner` (none
// when empty).
std::string markText(const Identity& folder, const std::string& owner);

// Reads the mark of the open folder `fd`; false when there is none that is
// the user's regular file and within kLongestMark (mark.valid then false).
[[nodiscard]] bool readMark(int fd, Mark& mark);

// The regular file `name` of the folder `folder` as it stands (a link is
// not followed). False with errno set; ENOENT for nothing, EINVAL for a
// file of another kind.
[[nodiscard]] bool writtenAt(int folder, const char* name, Written& file);

// Adds the record of `file`, written as `name` for `owner`, to the mark of
// the open folder `fd`. 0 or an errno.
int addRecord(int fd, const std::string& owner, const std::string& name, const Written& file);

// Makes the mark in the folder `fd` just made, with `text`. 0 or an errno.
int makeMark(int fd, const std::string& text);

}  // namespace keln::removal
