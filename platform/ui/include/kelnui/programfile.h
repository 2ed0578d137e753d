#pragma once
// Files that ship beside the program (clips, pictures) by name. Names are
// matched without regard to case, since callers spell the same file in
// different cases and the file system tells them apart.
#include <filesystem>
#include <string>

namespace ui {

// The folder of the running program.
std::filesystem::path ProgramFolder();
// The file of that name in folder (the program folder by default); the name
// as given when no file matches.
std::filesystem::path ProgramFile(const std::string& name);
std::filesystem::path FindFileNoCase(const std::filesystem::path& folder, const std::string& name);

}  // namespace ui
