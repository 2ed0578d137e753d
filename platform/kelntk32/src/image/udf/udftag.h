#pragma once
// The byte-level pieces every UDF descriptor shares: little-endian fields and
// the 16-byte descriptor tag with its checksum and CRC.

#include <cstddef>
#include <cstdint>

namespace keln::tk::image::udf {

constexpr uint32_t kSectorSize = 2048;

// Descriptor tag identifiers.
enum TagId : uint16_t {
  kTagPrimaryVolume = 1,
  kTagAnchor = 2,
  kTagImplementationUseVolume = 4,
  kTagPartition = 5,
  kTagLogicalVolume = 6,
  kTagUnallocatedSpace = 7,
  kTagTerminating = 8,
  kTagLogicalVolumeIntegrity = 9,
  kTagFileSet = 256,
  kTagFileIdentifier = 257,
  kTagFileEntry = 261,
  kTagExtendedFileEntry = 266,
};

inline void put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void put64(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 8; ++i)
    p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline uint16_t get16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t get64(const uint8_t* p) {
  return static_cast<uint64_t>(get32(p)) | (static_cast<uint64_t>(get32(p + 4)) << 32);
}

// The CRC of descriptors: CCITT polynomial x^16 + x^12 + x^5 + 1, initial 0.
uint16_t crc16(const uint8_t* data, size_t size);

// The tag's checksum: the sum of its bytes 0 to 15 except byte 4.
uint8_t tagChecksum(const uint8_t* tag);

// Fills the tag at the start of `descriptor` (the descriptor's own bytes
// already in place after byte 16): identifier, version (2 for the NSR02
// revisions, 3 for NSR03), serial number, CRC over bytes 16 to `length`,
// the location (a sector for volume structures, a block of the partition
// for file structures) and the checksum.
void finishTag(uint8_t* descriptor, uint16_t id, uint16_t version, uint32_t location,
               size_t length);

}  // namespace keln::tk::image::udf
