#pragma once
// The remover's steps on descriptors, for the runtime's own callers that
// already hold a checked folder open (the sweep of leftovers and its notes).
// Nothing here follows a link.

#include <string>
#include <vector>

namespace keln::removal {

// removeTreeAt's answer for a tree nested deeper than the caller allows.
inline constexpr int kTooDeep = -1;

// Removes the entry `name` of the folder `folder` that is no folder (a link
// as a link). 0, or an errno.
int removeEntryAt(int folder, const std::string& name);

// Removes the folder `name` in the folder `parent` with all it holds; a link
// inside is removed as a link, never followed. At most `deepest` folders
// deep. 0, an errno, or kTooDeep.
int removeTreeAt(int parent, const std::string& name, int deepest);

// The names in the folder `fd` (without "." and ".."); the descriptor stays
// the caller's. False with errno set when it cannot be read whole.
[[nodiscard]] bool namesIn(int fd, std::vector<std::string>& names);

}  // namespace keln::removal
