/*
 * Finds the file systems of a data track by asking a caller-given reader for one 2048-byte sector
 * at a time, with sectors counted from the track's first. probeFileSystems walks the volume
 * descriptors from sector 16, sets the ISO 9660, Joliet and UDF bits, and keeps the first primary
 * descriptor. rootHasRockRidge reads the root folder from that descriptor. holdsHfs reads sector 0
 * for an Apple partition map and does not depend on the ISO result. The root folder's extent
 * counts from the disc's first sector, so it is moved back by trackStart before it is read.
 */
#include "discs/filesystems.h"

#include <kelntk32/records.h>

#include <array>
#include <cstring>
#include <string_view>

namespace keln::tk::discs {

namespace {

constexpr uint32_t kSectorBytes = 2048;
using Sector = std::array<uint8_t, kSectorBytes>;

// The volume recognition area is read this far at most.
constexpr uint32_t kLastDescriptorSector = 16 + 64;

// Little-endian: bytes 01 02 00 00 give 0x201, that is 513.
uint32_t le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint32_t be32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}
// p[0] is promoted to int before the shift, so the high byte is not lost.
uint16_t be16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

// Compares only text.size() bytes and checks for no terminator, so the caller must have that many
// bytes readable at p.
bool named(const uint8_t* p, std::string_view text) {
  return std::memcmp(p, text.data(), text.size()) == 0;
}

// Whether the root folder's first record (".") carries the System Use
// Sharing Protocol's SP entry and an entry of Rock Ridge.
bool rootHasRockRidge(const TrackSectorReader& read, const Sector& primary, uint32_t trackStart) {
  const uint8_t* root = primary.data() + 156;
  const uint32_t extent = le32(root + 2);
  Sector folder{};
  // An extent before trackStart cannot lie in this track, and subtracting would wrap. With
  // trackStart 20000 and extent 20018, track sector 18 is read.
  if (extent < trackStart || !read(extent - trackStart, folder.data()))
    return false;
  const uint32_t length = folder[0];
  const uint32_t nameLength = folder[32];
  // A padding byte follows an even-length name, so the System Use area starts at an even offset.
  // The "." name has length 1, giving at = 34; a name of length 2 gives 33 + 2 + 1 = 36.
  uint32_t at = 33 + nameLength + (nameLength % 2 == 0 ? 1 : 0);
  // The record must fit the sector, and 7 bytes must fit after `at` for the SP entry and its two
  // check bytes.
  if (length < 34 || length > kSectorBytes || at + 7 > length)
    return false;
  if (!named(&folder[at], "SP") || folder[at + 4] != 0xBE || folder[at + 5] != 0xEF)
    return false;
  // Steps entry by entry using each entry's length byte. A length under 4 would stall the walk, so
  // the walk stops there, and also at the record's end.
  while (at + 4 <= length) {
    const uint8_t* entry = &folder[at];
    const uint32_t size = entry[2];
    if (size < 4 || at + size > length)
      break;
    for (std::string_view rr : {"RR", "PX", "NM", "SL", "TF", "PN"})
      if (named(entry, rr))
        return true;
    at += size;
  }
  return false;
}

// An HFS or HFS+ volume in a partition of an Apple partition map that
// starts the track.
bool holdsHfs(const TrackSectorReader& read) {
  Sector head{};
  if (!read(0, head.data()) || !named(head.data(), "ER"))
    return false;
  const uint32_t block = be16(&head[2]);
  // The block size must divide the sector. A block of 512 gives 4 blocks per sector.
  if (block < 512 || block > kSectorBytes || kSectorBytes % block != 0)
    return false;
  const uint32_t perSector = kSectorBytes / block;
  uint32_t entries = 1;
  // Map entries start at block 1. Each entry's count updates the bound, and the loop also stops at
  // 64. With 512-byte blocks, i = 5 lies in sector 1 at offset 512.
  for (uint32_t i = 1; i <= entries && i <= 64; ++i) {
    Sector s{};
    if (!read(i / perSector, s.data()))
      return false;
    const uint8_t* e = s.data() + (i % perSector) * block;
    if (!named(e, "PM"))
      return false;
    entries = be32(e + 4);
    if (!named(e + 48, "Apple_HFS"))
      continue;
    // The partition's first block times the block size, plus 1024, is the volume header's byte
    // offset. Start block 64 with 512-byte blocks gives 33792, which is sector 16 at offset 1024.
    const uint64_t header = uint64_t{be32(e + 8)} * block + 1024;
    Sector v{};
    if (header / kSectorBytes > UINT32_MAX ||
        !read(static_cast<uint32_t>(header / kSectorBytes), v.data()))
      return false;
    const uint8_t* signature = v.data() + header % kSectorBytes;
    // The first Apple_HFS partition decides the answer; later ones are not examined.
    return named(signature, "H+") || named(signature, "HX") || named(signature, "BD");
  }
  return false;
}

}  // namespace

uint64_t probeFileSystems(const TrackSectorReader& read, uint32_t trackStart) {
  uint64_t bits = 0;
  Sector primary{};
  bool hasPrimary = false;
  // A read failure ends the scan but keeps the bits already found.
  for (uint32_t n = 16; n < kLastDescriptorSector; ++n) {
    Sector d{};
    if (!read(n, d.data()))
      break;
    const uint8_t* id = d.data() + 1;
    if (named(id, "CD001")) {
      // Only the first primary descriptor is kept for the Rock Ridge check. A supplementary
      // descriptor counts as Joliet only with its escape sequence at byte 88.
      if (d[0] == 1 && !hasPrimary) {
        primary = d;
        hasPrimary = true;
        bits |= TK_FS_ISO9660;
      } else if (d[0] == 2 && d[88] == '%' && d[89] == '/' &&
                 (d[90] == '@' || d[90] == 'C' || d[90] == 'E')) {
        bits |= TK_FS_JOLIET;
      }
    } else if (named(id, "NSR02") || named(id, "NSR03")) {
      bits |= TK_FS_UDF;
    } else if (!named(id, "BEA01") && !named(id, "TEA01") && !named(id, "BOOT2") &&
               !named(id, "CDW02")) {
      // The other recognition-sequence identifiers are passed over; any other identifier ends the
      // scan.
      break;
    }
  }
  if (hasPrimary && rootHasRockRidge(read, primary, trackStart))
    bits |= TK_FS_ROCK_RIDGE;
  // HFS is probed whatever the ISO result, so a hybrid track sets both bits.
  if (holdsHfs(read))
    bits |= TK_FS_APPLE_HFS;
  return bits;
}

}  // namespace keln::tk::discs
