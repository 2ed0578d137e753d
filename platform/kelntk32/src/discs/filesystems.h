#pragma once
// Which file systems a data track holds, found as a reader finds them: the
// volume descriptors from sector 16 on (ISO 9660, Joliet, the UDF
// recognition sequence), the Rock Ridge entries of the root folder, and an
// Apple partition map whose HFS partition carries an HFS or HFS+ volume.

#include <cstdint>
#include <functional>

namespace keln::tk::discs {

// Reads the 2048 bytes of user data of the track's sector `sector` (counted
// from the track's first) into `into`; false when the track has no such
// sector or it cannot be read.
using TrackSectorReader = std::function<bool(uint32_t sector, uint8_t* into)>;

// The file-system bits (TK_FS_ISO9660, TK_FS_JOLIET, TK_FS_ROCK_RIDGE,
// TK_FS_UDF, TK_FS_APPLE_HFS) of the data track whose first sector is the
// disc's sector `trackStart`; an ISO 9660 volume addresses its folders from
// the disc's first sector. 0 for a track that holds none of them.
uint64_t probeFileSystems(const TrackSectorReader& read, uint32_t trackStart);

}  // namespace keln::tk::discs
