#pragma once
// CRC-32 of the zip and Ethernet polynomial (0x04C11DB7, reflected, with the
// initial and final inversion), as checksum files of the SFV form carry it.
// Pieces of one file can be checked on several threads and their CRCs
// joined afterwards, so a large image is checked at the speed of its disk.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace keln::tk::ddp {

// The CRC of `size` more bytes after data whose CRC is `crc` (0 to start).
// Folds with carry-less multiplication where the processor has it.
uint32_t crc32(uint32_t crc, const void* data, std::size_t size);
// The same from tables alone, whatever the processor (for checking the fold).
uint32_t crc32Table(uint32_t crc, const void* data, std::size_t size);

// The CRC of A followed by B, from the CRC of A, the CRC of B and B's length.
uint32_t crc32Combine(uint32_t crcA, uint32_t crcB, uint64_t lengthB);
// The CRC of `size` bytes from the CRCs of their chunks of `chunkBytes` (the
// last one the rest).
uint32_t crc32OfChunks(const std::vector<uint32_t>& crcs, uint64_t chunkBytes, uint64_t size);

}  // namespace keln::tk::ddp
