// Any sectors as a disc's data track: the file systems found in it, never a
// read outside the track, a loop or a crash, and no bit but the five the
// probe names.
//
// The input is the track's sectors that are not all zeros, in records of
// 2049 bytes: the sector's number (0 to 255), then its 2048 bytes (a short
// last record is padded with zeros). Every other sector up to 255 reads as
// zeros; sectors past 255 do not read. Byte 0 of the input picks the
// track's first sector on the disc: 0, or 11400 (a later session).
#include "discs/filesystems.h"

#include <kelntk32/records.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  constexpr std::size_t kRecord = 2049;
  const uint32_t trackStart = (data[0] & 1) ? 11400 : 0;
  std::map<uint32_t, std::array<uint8_t, 2048>> sectors;
  for (std::size_t at = 1; at < size; at += kRecord) {
    std::array<uint8_t, 2048> bytes{};
    std::memcpy(bytes.data(), data + at + 1, std::min<std::size_t>(2048, size - at - 1));
    sectors[data[at]] = bytes;
  }
  auto read = [&](uint32_t sector, uint8_t* into) {
    if (sector > 255)
      return false;
    auto it = sectors.find(sector);
    if (it == sectors.end())
      std::memset(into, 0, 2048);
    else
      std::memcpy(into, it->second.data(), 2048);
    return true;
  };
  constexpr uint64_t kKnown =
      TK_FS_ISO9660 | TK_FS_JOLIET | TK_FS_ROCK_RIDGE | TK_FS_UDF | TK_FS_APPLE_HFS;
  if (keln::tk::discs::probeFileSystems(read, trackStart) & ~kKnown)
    __builtin_trap();
  return 0;
}
