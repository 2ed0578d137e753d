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

#include <kelnaw32/treefolder.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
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

// Writes the tapes of `layout` into the unit's folder `unit`, held by
// descriptor (the tapes it held are gone), each of `capacity` bytes, with
// the checksum file of `setName` where the layout puts it. A tape that gets
// full, a failure or a stop cuts the tape back to its last complete file. A
// tape of the folder that cannot go (a link at its name) is named and
// nothing is written.
[[nodiscard]] bool writeTapes(const TapeLayout& layout, const std::string& setName,
                              const keln::TreeFolder& unit, uint64_t capacity, JobContext& ctx,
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
[[nodiscard]] bool listTapes(const std::filesystem::path& unitFolder,
                             std::vector<TapeFileInfo>& out, Failure& f);

// What a restore is given and what it did, by each file's place in the set
// (TapeFileInfo::relative()).
struct TapeRestore {
  // The files whose names the caller's user agreed to replace in the folder.
  std::set<std::filesystem::path> agreed;
  // When set, every file of the tapes is one of these (the caller's listing);
  // a tape that holds another restores nothing (the tapes changed).
  std::optional<std::set<std::filesystem::path>> listed;
  // Out: the files written, in the order they were, also after a failure.
  std::vector<std::filesystem::path> restored;
};

// Restores every file of the unit's tapes into `folder` through the writer
// of the user's files. Checked before anything is written: the names, each
// place free or agreed (TK_ERR_FILE_EXISTS naming every file that is not),
// no link, folder or device where a file goes and no link or file where a
// layer folder goes (TK_ERR_NOT_PLAIN_FILE). Each file is written under a
// temporary name; once every file is read they are renamed into place in
// the tapes' order, without replacing a name taken meanwhile. A failure
// while reading (a full disk, a damaged tape, a stop) leaves no file of the
// set; one at the renames stops there and keeps the files before it.
[[nodiscard]] bool restoreTapes(const std::filesystem::path& unitFolder,
                                const std::filesystem::path& folder, TapeRestore& restore,
                                JobContext& ctx, Failure& f);

}  // namespace keln::tk::tape
