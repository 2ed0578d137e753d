#pragma once
// The checksum file every DDP image set carries: CHECKSUM.SFV at the set's
// top, one line "NAME CRC" a file (the CRC-32 in eight hexadecimal digits,
// names relative to the set with '/' between folders), ';' starting a
// comment, the form that SFV checkers (cksfv, rhash) read. CRC-32 is enough
// to catch what a transfer or a disk does to a file, and unlike a hash it is
// computed in pieces on several threads and joined, so checking a set runs
// at the disk's speed.

#include "core/errorrecord.h"
#include "devices/devicebackend.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace keln::tk::ddp {

struct ChecksumEntry {
  std::string name;
  uint32_t crc = 0;
};

std::string checksumText(const std::string& setName, const std::vector<ChecksumEntry>& entries);

// Reads a checksum file's lines; false with `why` naming the line for one
// that is not "NAME CRC", or a name that is absolute or steps out with "..".
[[nodiscard]] bool parseChecksums(std::string_view text, std::vector<ChecksumEntry>& out,
                                  std::string& why);

// The CRC-32 of a whole file, read in chunks on several threads; `tick`
// (bytes so far) runs on the calling thread and stops the run when it
// answers false (TK_ERR_INTERRUPTED).
[[nodiscard]] bool fileCrc(const std::filesystem::path& file, uint32_t& crc,
                           const std::function<bool(uint64_t)>& tick, Failure& f);

// Checks the set in `folder` (or its layer folder) against its checksum
// file: every file it lists must be there with its CRC, and every file of
// the set must be listed. A difference fails with TK_ERR_CHECKSUM naming the
// files; a missing checksum file too. Reports through `ctx`.
[[nodiscard]] bool verifySet(const std::filesystem::path& folder, JobContext& ctx, Failure& f);

}  // namespace keln::tk::ddp
