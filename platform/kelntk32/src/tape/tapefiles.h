#pragma once
// Files on the tapes of a unit, labelled as tapes for interchange are: each
// tape starts with a VOL1 label; each file is HDR1 and HDR2 labels (its
// name, the folder of the set it belongs in, its block length), a file mark,
// its blocks, a file mark, EOF1 and EOF2 labels (with its block count) and a
// file mark; a second file mark ends the tape. A set that takes several
// tapes (a track a tape, a DVD layer a tape) goes on the unit's tapes one
// after the other, as a stacker takes them.
//
// Names come off a tape as outside input: a file name is a plain name of at
// most 17 characters and its folder one of the set's layer folders, or the
// tape is refused (TK_ERR_TAPE_NAME) before anything is restored.

#include "core/errorrecord.h"
#include "ddp/ddpset.h"
#include "devices/devicebackend.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace keln::tk::tape {

// The layer folders a tape file may belong in; "" is the set's top.
inline constexpr const char* kTapeFolders[] = {"", "SIDEALAYER0", "SIDEALAYER1"};

struct TapeEntry {
  std::string folder;  // one of kTapeFolders
  std::string name;    // at most 17 characters
  uint32_t blockBytes = 0;
  const ddp::PlannedFile* source = nullptr;  // null: the set's checksum file, made last
};
// What goes on each tape.
using TapeLayout = std::vector<std::vector<TapeEntry>>;

// Writes the tapes of `layout` into the unit's folder (the tapes it held
// are gone), each of `capacity` bytes, with the checksum file of `setName`
// where the layout puts it. A tape that gets full, a failure or a stop cuts
// the tape back to its last complete file.
bool writeTapes(const TapeLayout& layout, const std::string& setName,
                const std::filesystem::path& unitFolder, uint64_t capacity, JobContext& ctx,
                Failure& f);

struct TapeFileInfo {
  int tape = 0;
  std::string folder;
  std::string name;
  uint64_t bytes = 0;

  std::filesystem::path relative() const {
    return folder.empty() ? std::filesystem::path(name) : std::filesystem::path(folder) / name;
  }
};

// The files of the unit's tapes, every label checked.
bool listTapes(const std::filesystem::path& unitFolder, std::vector<TapeFileInfo>& out, Failure& f);

// Restores every file of the unit's tapes into `folder`: names checked
// first, each file written under a temporary name and renamed into place,
// no link followed.
bool restoreTapes(const std::filesystem::path& unitFolder, const std::filesystem::path& folder,
                  JobContext& ctx, Failure& f);

}  // namespace keln::tk::tape
