#pragma once
// Raw CD sectors of 2352 bytes as ECMA-130 lays them out: the 12-byte sync
// pattern, the 4-byte header (the sector's address as minutes, seconds and
// frames in BCD, and its mode), then for mode 2 the 8-byte subheader (file,
// channel, submode and coding information, twice) and its user data. A form 1
// sector holds 2048 bytes of data followed by the EDC (a 32-bit CRC over
// subheader and data) and the P and Q parity of the Reed-Solomon product code
// (computed with the header taken as zero, so they do not depend on where the
// sector lies). A form 2 sector holds 2324 bytes and an optional EDC.

#include <array>
#include <cstddef>
#include <cstdint>

namespace keln::tk::image {

inline constexpr std::size_t kRawSectorBytes = 2352;
inline constexpr std::size_t kForm1DataBytes = 2048;
inline constexpr std::size_t kForm2DataBytes = 2324;
inline constexpr std::size_t kSubheaderAt = 16;
inline constexpr std::size_t kDataAt = 24;

// Submode bits of the subheader.
enum : uint8_t {
  kSubmodeEndOfRecord = 0x01,
  kSubmodeVideo = 0x02,
  kSubmodeAudio = 0x04,
  kSubmodeData = 0x08,
  kSubmodeTrigger = 0x10,
  kSubmodeForm2 = 0x20,
  kSubmodeRealTime = 0x40,
  kSubmodeEndOfFile = 0x80,
};

struct Subheader {
  uint8_t file = 0;
  uint8_t channel = 0;
  uint8_t submode = kSubmodeData;
  uint8_t coding = 0;
};

using RawSector = std::array<uint8_t, kRawSectorBytes>;

// The address a sector's header gives for logical block `lba` (the disc's
// sector 0 is 00:02:00).
void sectorHeader(uint32_t lba, uint8_t mode, uint8_t* header4);

// A mode 2 form 1 sector at `lba` of `data` (2048 bytes), with its EDC and
// ECC.
void makeForm1Sector(uint32_t lba, const Subheader& sub, const uint8_t* data, RawSector& out);
// A mode 2 form 2 sector at `lba` of `data` (2324 bytes), with its EDC.
void makeForm2Sector(uint32_t lba, const Subheader& sub, const uint8_t* data, RawSector& out);

// The EDC of `size` bytes: CRC-32 of polynomial x^32 + x^31 + x^16 + x^15 +
// x^4 + x^3 + x + 1, bits taken least significant first, no inversion.
uint32_t cdEdc(const uint8_t* data, std::size_t size);

}  // namespace keln::tk::image
