/*
 * Builds the 14-byte XA system-use field of ISO 9660 directory records from a Unix mode, owner and
 * group, which can be read from a Rock Ridge PX entry, and supplies the byte-order helpers and
 * positional reads and writes the XA passes share.
 */
#include "xa/xafields.h"

#include <unistd.h>

namespace keln::tk::image {

// Only the read and execute bits of owner, group and others map to attribute bits, so write bits
// are dropped; mode 0755 gives 0x0555, plus form 1's 0x0800, 0x0D55.
XaField xaFieldOf(uint32_t mode, uint32_t uid, uint32_t gid, bool directory) {
  uint16_t attributes = kXaForm1 | (directory ? kXaDirectory : 0);
  const uint32_t bits[6][2] = {{0400, 0x0001}, {0100, 0x0004}, {0040, 0x0010},
                               {0010, 0x0040}, {0004, 0x0100}, {0001, 0x0400}};
  for (const auto& b : bits)
    if (mode & b[0])
      attributes |= static_cast<uint16_t>(b[1]);
  // Group and owner are stored big-endian in 16 bits, so only the low 16 bits of `gid` and `uid`
  // survive; bytes 8 to 13 (file number and the rest) stay zero.
  XaField f{};
  f[0] = static_cast<uint8_t>(gid >> 8);
  f[1] = static_cast<uint8_t>(gid);
  f[2] = static_cast<uint8_t>(uid >> 8);
  f[3] = static_cast<uint8_t>(uid);
  f[4] = static_cast<uint8_t>(attributes >> 8);
  f[5] = static_cast<uint8_t>(attributes);
  f[6] = 'X';
  f[7] = 'A';
  return f;
}

XaField xaFieldOfRockRidge(const uint8_t* su, std::size_t size, bool directory) {
  uint32_t mode = directory ? 0555 : 0444;
  uint32_t uid = 0;
  uint32_t gid = 0;
  // Walks the entries by their length byte at offset 2 and stops at one shorter than 4 or running
  // past the area, keeping what it found; the last PX with room for gid at 28 to 31 wins.
  for (std::size_t at = 0; at + 4 <= size;) {
    const uint8_t length = su[at + 2];
    if (length < 4 || at + length > size)
      break;
    if (su[at] == 'P' && su[at + 1] == 'X' && length >= 36) {
      mode = le32(su + at + 4);
      uid = le32(su + at + 20);
      gid = le32(su + at + 28);
    }
    at += length;
  }
  return xaFieldOf(mode, uid, gid, directory);
}

uint32_t le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint32_t be32(const uint8_t* p) {
  return uint32_t{p[3]} | uint32_t{p[2]} << 8 | uint32_t{p[1]} << 16 | uint32_t{p[0]} << 24;
}

// 0x12345678 becomes 78 56 34 12 12 34 56 78.
void putBoth32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    p[i] = static_cast<uint8_t>(v >> (8 * i));
    p[7 - i] = static_cast<uint8_t>(v >> (8 * i));
  }
}

// A short transfer counts as failure as well as an error.
bool readAt(int fd, uint64_t offset, uint8_t* into, std::size_t size) {
  return ::pread(fd, into, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

bool writeAt(int fd, uint64_t offset, const uint8_t* from, std::size_t size) {
  return ::pwrite(fd, from, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

}  // namespace keln::tk::image
