#pragma once
// The choice of a data folder's base, shared by the preference pages: the
// folder chooser (or a base typed into a page's field), then the folder
// `name` made in the chosen base or, when it exists, tested for writing. A
// folder that cannot be used is reported with a message captioned "<name>
// Folder Creation".
#include <optional>
#include <string>

namespace project {

// The full data folder, or nothing when the user cancelled or the folder
// cannot be used.
std::optional<std::string> ChooseDataFolder(const std::string& prompt, const std::string& name,
                                            const std::string& initialBase);

// The data folder `name` in a base the user chose or typed: made there, or
// tested for writing when it exists. Nothing, with the reason in `why`,
// when it cannot be used.
std::optional<std::string> UseDataFolderBase(const std::string& base, const std::string& name,
                                             std::string* why);

}  // namespace project
