#pragma once
// The one writer of the files the program keeps for itself: its settings
// and profiles, the engine's state (stamps, tapes, trays, discs, locks),
// notes and scratch files of its own. A file replaced whole goes through
// keln::AtomicFile (kelnaw32/atomicfile.h), which lands it by a rename
// within its folder; a file kept open by its descriptor (a lock, a log that
// grows, a scratch file, a file of its own edited in place) is opened here.
// Both keep one rule:
//
// - the folder is held by a descriptor and the file is opened from it, so
//   what was checked is what is written;
// - a link at the file's name is never followed (ELOOP), nor written over;
// - only a regular file is written: a folder at the name fails with EISDIR,
//   a FIFO, device or socket with EINVAL, and the open of a FIFO never
//   waits for a reader.
//
// A file at a path the user chose or already has goes through
// keln::UserFile (kelnaw32/userfile.h) instead, which asks before replacing.
#include <kelnaw32/treefolder.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace keln {

// How a file of the program's own is opened for writing.
enum class OwnOpen {
  Existing,  // a regular file that is there, to read and write (ENOENT when none)
  Kept,      // the same, made empty when missing; what it holds stays (a lock, a log)
  New,       // made now, exclusively: EEXIST when anything has the name
};

// Opens `name` (one part of a path, else EINVAL) in `folder` as `how` says;
// a file made gets `mode` less the umask. The descriptor (not inherited by
// child processes, the caller's to close), or -1 with errno set.
[[nodiscard]] int openOwnFile(const TreeFolder& folder, const std::string& name, OwnOpen how,
                              mode_t mode = 0666);
// The same for `file`, whose folder is reached by its path (a folder the
// caller trusts); only the last part is held to the rule above.
[[nodiscard]] int openOwnFile(const std::filesystem::path& file, OwnOpen how, mode_t mode = 0666);

// Makes a new empty file `prefix`XXXXXX`suffix` in `folder` (six letters or
// digits at random; never a name that exists, never through a link) with
// `mode` less the umask. Its descriptor with `made` its path, or -1 with
// errno set.
[[nodiscard]] int makeOwnFile(const std::filesystem::path& folder, std::string_view prefix,
                              std::string_view suffix, std::filesystem::path& made,
                              mode_t mode = 0666);

// Makes a file of no name in `folder` (the system's nameless file; where the
// file system has none, a file made as makeOwnFile() makes it and whose name
// is then taken away), readable by its owner alone: scratch space that goes
// with its last descriptor. The descriptor, or -1 with errno set.
[[nodiscard]] int makeOwnNamelessFile(const std::filesystem::path& folder);

// Opens the folder `beneath` (a relative path without "..") of the folder
// `root`, which the caller trusts and is opened by its path, into `out`.
// Each part beneath is opened from the one before without following a link,
// and made when missing if `make` is set. False with errno set: ELOOP for a
// link on the way, ENOTDIR for a file, EINVAL for a path that leaves `root`.
[[nodiscard]] bool openOwnFolder(const std::filesystem::path& root,
                                 const std::filesystem::path& beneath, bool make, TreeFolder& out);

// The words for a failure of this writer's errno, for texts users read ("is
// a link, which the program never writes through"); the system's text for
// any other.
std::string ownFileFailure(int error);

}  // namespace keln
