#pragma once
// The folders the program asks the system for: its own folder, the
// per-user application-data folder and the user's documents and music
// folders (the XDG user folders).
//
// Every query reads the environment as it is at the call, so tests point
// HOME and the XDG variables at a sandbox. Relative values of the XDG
// variables are ignored, as the XDG base-directory rules say.

#include <filesystem>
#include <optional>

namespace keln::win {

// The folder of the running executable (through /proc/self/exe); nullopt
// when the link cannot be read.
std::optional<std::filesystem::path> programFolder();

// The user's home folder: $HOME, else the password database's entry;
// nullopt when neither names an absolute folder.
std::optional<std::filesystem::path> homeFolder();

// $XDG_CONFIG_HOME, else ~/.config. With `create` the folder is made
// (with its parents) when missing, and nullopt is returned when that fails.
// nullopt when there is no home folder to derive it from.
std::optional<std::filesystem::path> appDataFolder(bool create);
// $XDG_DATA_HOME, else ~/.local/share, in the same way.
std::optional<std::filesystem::path> dataHomeFolder(bool create);

// A user folder of the XDG user-dirs file (XDG_DOCUMENTS_DIR,
// XDG_MUSIC_DIR in $XDG_CONFIG_HOME/user-dirs.dirs), else ~/Documents or
// ~/Music. With `create` the folder is made (with its parents) when
// missing; nullopt when that fails or there is no home folder.
std::optional<std::filesystem::path> documentsFolder(bool create);
std::optional<std::filesystem::path> musicFolder(bool create);

}  // namespace keln::win
