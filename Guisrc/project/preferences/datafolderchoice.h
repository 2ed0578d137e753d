#pragma once
// The choice of a data folder's base, shared by the preference pages: the
// folder chooser, then the folder `name` made in the chosen base or, when
// it exists, tested for writing. A folder that cannot be used is reported
// with a message captioned "<name> Folder Creation".
#include <optional>
#include <string>

namespace project {

// The full data folder, or nothing when the user cancelled or the folder
// cannot be used.
std::optional<std::string> ChooseDataFolder(const std::string& prompt, const std::string& name,
                                            const std::string& initialBase);

}  // namespace project
