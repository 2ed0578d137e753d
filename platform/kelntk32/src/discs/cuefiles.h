#pragma once
// A CUE sheet resolved against the files it names: where each track's
// sectors lie. This is where a hostile sheet is stopped. A FILE is taken
// relative to the sheet's folder; one that leads out of it (an absolute
// path, "..", a symbolic link pointing elsewhere) is taken only from a sheet
// the user gave, and only when it is a plain file of the user's own. Only
// plain files are read, never a device or a pipe, and nothing is created or
// written. Every position is checked against its file's size.

#include "cdtext/cdtext.h"
#include "discs/cuesheet.h"

#include <filesystem>
#include <string>
#include <vector>

namespace keln::tk::discs {

enum class CueFilePolicy {
  FolderOnly,  // a disc folder's own sheet: its files are plain names of the folder
  UserSheet,   // a sheet the user gave: files elsewhere when they are the user's own
};

struct CueTrackData {
  std::filesystem::path file;  // the file it is read from
  uint64_t offset = 0;         // its first sector's first byte
  uint64_t bytes = 0;          // bytes of the file that are the track's
  uint32_t pregap = 0;         // sectors before it that are not written from the file
};

// One entry per track of `sheet`, in order. False with `error` for a file
// that may not be read, is missing, is not a plain file, or does not hold
// what the sheet says of it.
[[nodiscard]] bool resolveCueFiles(const CueSheet& sheet, const std::filesystem::path& folder,
                                   CueFilePolicy policy, std::vector<CueTrackData>& out,
                                   std::string& error);

// The CD-Text of `sheet`: the packs of its CDTEXTFILE (taken under the same
// rules as its FILEs) with its TITLE, PERFORMER and SONGWRITER lines filling
// what the packs leave empty. False with `error` for a pack file that may
// not be read or does not decode.
[[nodiscard]] bool readCueCdText(const CueSheet& sheet, const std::filesystem::path& folder,
                                 CueFilePolicy policy, cdtext::CdText& out, std::string& error);

}  // namespace keln::tk::discs
