#pragma once
// The remover's way from the folder its caller trusts down to what it acts
// on, shared by its removals: every part beneath opened from the one above
// without following a link and without crossing into another file system.

#include <kelnaw32/remover.h>

#include "removeat.h"

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace keln::removal {

Removal refused(const std::filesystem::path& path, int error, const std::string& reason);
Removal failed(const std::filesystem::path& path, int error);

// Where the way to a folder stopped: at the part `at`, for `error` (ENOENT
// or ENOTDIR: nothing there; ELOOP: a link; EXDEV: a mount point).
struct Stop {
  int error = 0;
  std::filesystem::path at;
  [[nodiscard]] bool missing() const;
  // "AT is a link, which is never followed", ...
  std::string said() const;
};

// The answer of a removal of `whole` whose way stopped: Absent when a part
// is missing, Refused for a link or a mount point, Failed else.
Removal stoppedAt(const std::filesystem::path& whole, const Stop& stop);

// The parts of `beneath` (relative, without ".."), or the refusal of
// trusted / beneath.
[[nodiscard]] std::optional<Removal> partsBeneath(const std::filesystem::path& trusted,
                                                  const std::filesystem::path& beneath,
                                                  std::vector<std::string>& parts);

// Opens the folder `parts` beneath `trusted` into `folder`, making the
// missing ones when `make` is set. `trusted` is opened without following a
// link at its last part; beneath a folder this run noted as the program's
// (its state folder's own folders), the way from that folder down is walked
// part by part too, so a link or mount put on it leads nowhere. `made` says
// whether a folder on the way, `trusted` included, is the program's as a
// whole, so that what lies beneath is. Nothing when reached.
[[nodiscard]] std::optional<Stop> reach(const std::filesystem::path& trusted,
                                        const std::vector<std::string>& parts, bool make,
                                        Descriptor& folder, bool& made);

// Splits `beneath` as partsBeneath does and reaches the folder holding its
// last part as reach does (nothing made), into `folder`; `last` gets that
// part. Nothing when reached; else the answer for trusted / beneath.
[[nodiscard]] std::optional<Removal> reachHolder(const std::filesystem::path& trusted,
                                                 const std::filesystem::path& beneath,
                                                 Descriptor& folder, std::string& last, bool& made);

// Makes the folder `path` with `mode` less the umask: noted as made in this
// run when `thisRun`, marked as the program's when `marked`, made for
// `owner` when that is not empty. False with `why` naming the path.
[[nodiscard]] bool makeFolderAt(const std::filesystem::path& path, mode_t mode, bool thisRun,
                                bool marked, const std::string& owner, std::string& why);

// Whether the open folder `fd` is one the program made as a whole: made in
// this run, or marked by makeFolder(Made::Lasting). A folder made for an
// owner is not: only what was written there goes (removeWritten).
[[nodiscard]] bool madeWhole(int fd);

}  // namespace keln::removal
