#pragma once
// Names of entries that come out of a volume and become host files. The
// volume may wrap a foreign image or a disc's session, so its names are
// outside input: a name that would leave the target folder is refused.
#include <optional>
#include <string>

namespace project {

// False for "", ".", "..", and names holding "/", "\" or NUL (which also
// rules out absolute names).
bool IsSafeEntryName(const std::string& name);

// A name the user gives an entry (a rename, a new folder): a safe entry
// name without control characters (below 0x20, and 0x7F).
bool IsNewEntryName(const std::string& name);

// The host path of entry `name` inside `folder`, or nothing when the name
// is not safe.
std::optional<std::string> EntryHostPath(const std::string& folder, const std::string& name);

}  // namespace project
