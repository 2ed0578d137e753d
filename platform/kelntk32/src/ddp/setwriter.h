#pragma once
// Writing a DDP image set into a folder of its own. The set is made in a
// temporary folder beside its place (".ddp-part-..."), every file and the
// checksum file flushed to the disk, then renamed to its name: a write that
// fails, is stopped or is killed never leaves a partial set under the set's
// name, and an existing folder of that name is never written into. The
// folder of a killed write is removed at the next start; the set's folder
// gets the mode new folders get under the user's umask.

#include "core/errorrecord.h"
#include "ddp/ddpset.h"
#include "devices/devicebackend.h"

#include <filesystem>
#include <functional>
#include <string>

namespace keln::tk::ddp {

// A set name is one plain folder name: not empty, at most 255 bytes of
// UTF-8, no '/' or '\', no control character, not "." or "..".
[[nodiscard]] bool validSetName(const std::string& name, std::string& why);

// The checks before a set is written: `destination` is a folder
// (TK_ERR_FOLDER_NOT_FOUND), the name is valid (TK_ERR_INVALID_ARGUMENT) and
// nothing of that name is there (TK_ERR_SET_EXISTS).
[[nodiscard]] bool checkSetTarget(const std::filesystem::path& destination,
                                  const std::string& setName, Failure& f);

// Writes `plan` as destination/setName with its checksum file, reporting
// through `ctx` and stopping when it asks.
[[nodiscard]] bool writeSetFolder(const SetPlan& plan, const std::filesystem::path& destination,
                                  const std::string& setName, JobContext& ctx, Failure& f);

// Writes the bytes `pieces` give into `target` (a new file, flushed), on
// several threads; `tick` (bytes so far) runs on the calling thread and
// stops the copy when it answers false. `crc`, when given, receives the
// CRC-32 of what was written.
[[nodiscard]] bool writePieces(const std::vector<Piece>& pieces,
                               const std::filesystem::path& target,
                               const std::function<bool(uint64_t)>& tick, uint32_t* crc,
                               Failure& f);

}  // namespace keln::tk::ddp
