#pragma once
// The file calls on the selected track of an open volume: folders, listing,
// copying host files and trees in, renaming, deleting, reading back, modes,
// owners and groups. Paths inside a track use "\": a leading "\" starts at
// the root, ".." is the folder above, anything else starts at the current
// folder. Each call returns false with `f` filled and then has changed
// nothing. The caller holds the volume's lock.

#include "core/errorrecord.h"
#include "volume/hostscan.h"
#include "volume/openvolume.h"

#include <kelnaw32/treefolder.h>
#include <kelnaw32/userfile.h>
#include <kelntk32/records.h>

#include <string>
#include <string_view>
#include <vector>

namespace keln::tk::volume {

[[nodiscard]] bool changeFolder(OpenVolume& v, std::string_view path, Failure& f);
// The first (first true) or next entry of the current folder, in name order;
// a physical track lists its image file. TK_ERR_NO_MORE_FILES at the end.
[[nodiscard]] bool listEntry(OpenVolume& v, bool first, FileInfo_t& out, Failure& f);

// Copies the host file (an absolute path) into the current folder under its
// own name; audio tracks take audio files only.
[[nodiscard]] bool copyHostFile(OpenVolume& v, const std::string& hostFile,
                                const HostScanOptions& options, Failure& f);
// Copies the host folder (an absolute path) and everything below it to the
// folder `target` (made when missing; merged into when it is a folder).
// Lines for what was left out (not regular files) go to `lines`.
[[nodiscard]] bool copyHostTree(OpenVolume& v, const std::string& hostFolder,
                                std::string_view target, const HostScanOptions& options,
                                uint32_t maxFolders, std::vector<std::string>& lines, Failure& f);
[[nodiscard]] bool newFolder(OpenVolume& v, std::string_view path, uint32_t maxFolders, Failure& f);
// Gives the entry at `path` the name `name` in its folder.
[[nodiscard]] bool renameEntry(OpenVolume& v, std::string_view path, std::string_view name,
                               Failure& f);
// Deletes a file or an empty folder; with `tree` a folder and all it holds.
[[nodiscard]] bool removeEntry(OpenVolume& v, std::string_view path, bool tree, Failure& f);
// Copies the bytes of the file at `path` to the host file `hostFile` through
// the writer of the user's files (a file there replaced only as `existing`
// says); `size` gets its length.
[[nodiscard]] bool readEntry(OpenVolume& v, std::string_view path, const std::string& hostFile,
                             keln::Existing existing, uint64_t& size, Failure& f);
// The same into the file `name` of a host folder held by descriptor.
[[nodiscard]] bool readEntryAt(OpenVolume& v, std::string_view path, const keln::TreeFolder& folder,
                               const std::string& name, keln::Existing existing, uint64_t& size,
                               Failure& f);

enum class Attribute { Mode, Owner, Group };
// Sets a Rock Ridge attribute of the entry at `path`; with `recursive` of
// everything below a folder as well.
[[nodiscard]] bool changeAttribute(OpenVolume& v, std::string_view path, Attribute which,
                                   uint32_t value, bool recursive, Failure& f);

// Copies a host VIDEO_TS (video) or AUDIO_TS folder into the folder of that
// name in the track's root, which must be missing or empty.
[[nodiscard]] bool importTsFolder(OpenVolume& v, const std::string& hostFolder, bool video,
                                  const HostScanOptions& options, uint32_t maxFolders,
                                  std::vector<std::string>& lines, Failure& f);
// Whether importTsFolder would find the host folder's DVD files and read
// them all into the selected track, changing nothing: the check a caller
// makes before it empties the track for an import. Whether the track's own
// folder is empty is not asked.
[[nodiscard]] bool checkTsFolder(OpenVolume& v, const std::string& hostFolder, bool video,
                                 const HostScanOptions& options, Failure& f);

}  // namespace keln::tk::volume
