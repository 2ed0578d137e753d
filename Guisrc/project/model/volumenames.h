#pragma once
// Names and paths of volume files: splitting a volume file's path into its
// folder and volume name, joining a folder and a name, and finding a free
// numbered name for a new volume. Host paths use "/".
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace project {

// folder = everything before the last "/", name = the file name without its
// last extension ("a.b.vol" is volume "a.b"). False when the path has no
// folder (folder empty, name the whole path) or the name has no extension.
[[nodiscard]] bool SplitVolumePath(const std::string& path, std::string& folder, std::string& name);

// After an optional drive ("X:") and one leading separator ("\" or "/"),
// the text up to the next separator goes to `first`, the rest to `rest`.
[[nodiscard]] bool SplitDrivePath(const std::string& path, std::string& first, std::string& rest);

// folder and name with exactly one "/" between them, whether or not the
// folder ends with one; the name alone when the folder is empty.
std::string JoinFolder(const std::string& folder, const std::string& name);

// The first number from `first` on, at most `limit` numbers, whose names
// (nameOf the number, and ".vol", ".images" and ".wtt": the volume file,
// the folder of its images and its track titles) are free in the folder. A name is taken by
// anything the folder lists under it in any case of letters (the engine
// finds "NAME.VOL" for "NAME.vol"), a file nobody may read and a dangling
// link included: the folder is listed, no file is opened. Nothing when
// every number is taken. The engine's create refuses an existing file, so
// a file made meanwhile by someone else fails the create cleanly.
std::optional<int> FindFreeVolumeNumber(const std::filesystem::path& folder,
                                        const std::function<std::string(int)>& nameOf, int first,
                                        int limit);

// "Extern%03d" and "FPW%03.3d" of a number.
std::string ExternalWrapperName(int number);
std::string FixedPacketName(int number);

}  // namespace project
