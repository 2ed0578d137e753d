#pragma once
// Rules for the names and folders of DDP image sets and tape runs, without
// widgets: the set name as one path component, the free set names the
// dialogs propose, what the project commands write by project type, the
// temporary folders a disc-to-tape conversion may use and the labels of the
// tape list.
#include <kelntk32/records.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace shell {

// Why a set name cannot be used; Fine when it can.
enum class SetNameProblem {
  Fine,
  Missing,     // empty
  NotOneName,  // a separator, "." or "..", or a control character
  Exists,      // an entry of that name is in the destination folder
  Unreadable,  // the name cannot be looked up there (too long, a folder not searchable)
};

// Whether `name` is one path component that stays inside its folder: not
// empty, no '/' or '\\', not "." or "..", no control character.
bool IsOneFolderName(const std::string& name);

// The check the dialogs run after every change of the name or of the
// destination folder: a name that is one component and names no existing
// file or folder in `destination`. `lookupError` (may be null) receives the
// reason of an Unreadable.
SetNameProblem CheckSetName(const std::filesystem::path& destination, const std::string& name,
                            std::error_code* lookupError = nullptr);

// The UI text of a problem (0 for Fine).
int SetNameProblemText(SetNameProblem problem);

// A project name as part of a set name: what a file name cannot hold and
// control characters become '_', and a name of dots alone becomes "_".
std::string CleanProjectNameForSet(const std::string& projectName);

// The first "DDP%03d" (disc conversions), from 000 to 999, whose entry
// does not exist in `destination`. The search ends at the first name that
// cannot be looked up and gives that name; with every number taken it gives
// "DDP000". CheckSetName then says why the name cannot be used.
std::string FreeDiscSetName(const std::filesystem::path& destination);
// The same for "DDP_<project>_%03d" with the project name cleaned.
std::string FreeProjectSetName(const std::filesystem::path& destination,
                               const std::string& projectName);

// What a project command writes, by the application's project type.
enum class ProjectSource {
  ExtImage,   // 100: the external image path with its type
  TrackList,  // 250: the same path as a track-list file
  Volume,     // any other: the open volume by its name
};
ProjectSource ProjectSourceOf(int32_t projectType);

// What a folder a command made holds: its regular files, counted through
// its subfolders, and their bytes. Links are not followed.
struct FolderContents {
  uint64_t files = 0;
  uint64_t bytes = 0;
};
FolderContents MeasureFolder(const std::filesystem::path& folder);
// A size as the reports show it: "12.34 MB".
std::string MegabytesText(uint64_t bytes);

// A mounted file system a disc-to-tape conversion can keep its temporary
// copy on.
struct MountedFolder {
  std::string root;  // the mount folder, whole
  uint64_t freeMB = 0;
  bool network = false;  // a network file system, else local
};

// The entries of the temporary-folder list and the one chosen.
struct TempFolderList {
  std::vector<MountedFolder> entries;  // those with at least the minimum free
  int chosen = -1;                     // -1: none
};

// Entries with at least `minimumMB` free, in the given order; the local one
// with the most free space is chosen, else the network one with the most,
// when its free space exceeds the minimum.
TempFolderList MakeTempFolderList(const std::vector<MountedFolder>& mounted, uint64_t minimumMB);

// The host's mounted file systems that can be written, local or network
// (pseudo file systems left out), with their free space.
std::vector<MountedFolder> HostMountedFolders();

// An entry of the tape list: the label's UI text and the device class its
// address gets (10 a tape unit, 11 a recorder), or text 0 for an entry that
// is not listed.
struct TapeEntryKind {
  int labelText = 0;
  uint8_t deviceClass = 0;
};
TapeEntryKind TapeEntryKindOf(uint8_t engineType);

// An entry of the tape dialog's list: its text and its device's address.
struct TapeListEntry {
  std::string text;
  tagKelnDeviceInfo_t address{};
};
// The entries of a scan's chain the tape list shows, in chain order: each
// listed kind with a vendor, as "label vendor product revision", the label
// (UI texts by `uiText`) taking a recorder's drive text.
std::vector<TapeListEntry> TapeListEntries(const TKDevicePre_t* chain,
                                           const std::function<std::string(int)>& uiText);
// The entry the list selects: the first whose address is the last-used
// device, else the first; -1 for an empty list.
int PreselectedTape(const std::vector<TapeListEntry>& entries,
                    const std::function<bool(const tagKelnDeviceInfo_t&)>& isLastUsed);

}  // namespace shell
