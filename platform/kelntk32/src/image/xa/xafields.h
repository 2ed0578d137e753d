#pragma once
// The XA field of ISO 9660 directory records and the plain reads, writes
// and numbers that the XA passes over an image share. A CD-ROM XA volume
// gives each directory record 14 bytes of system use: group and owner, the
// attributes (owner, group and others may read and execute; form 1 or 2
// data, interleaved; a folder), the signature "XA" and the file number.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

namespace keln::tk::image {

inline constexpr std::size_t kXaSector = 2048;
inline constexpr std::size_t kXaFieldBytes = 14;
using XaField = std::array<uint8_t, kXaFieldBytes>;

enum : uint16_t {
  kXaForm1 = 0x0800,
  kXaForm2 = 0x1000,
  kXaInterleaved = 0x2000,
  kXaDirectory = 0x8000,
};

// The field of an entry of `mode`, owner `uid` and group `gid`, its data
// in form 1 sectors.
XaField xaFieldOf(uint32_t mode, uint32_t uid, uint32_t gid, bool directory);
// The field of a record from the Rock Ridge PX entry in its system-use area
// `su`; without one, readable by all and owned by 0.
XaField xaFieldOfRockRidge(const uint8_t* su, std::size_t size, bool directory);

// Where a record's system-use area starts: behind its name and the pad
// byte an even name length takes.
inline std::size_t systemUseStart(const uint8_t* record) {
  const uint8_t nameLength = record[32];
  return 33 + nameLength + (nameLength % 2 == 0 ? 1 : 0);
}

uint32_t le32(const uint8_t* p);
uint32_t be32(const uint8_t* p);
// Both byte orders, little-endian first, as ISO 9660 keeps its numbers.
void putBoth32(uint8_t* p, uint32_t v);

[[nodiscard]] bool readAt(int fd, uint64_t offset, uint8_t* into, std::size_t size);
[[nodiscard]] bool writeAt(int fd, uint64_t offset, const uint8_t* from, std::size_t size);

// What the ISO 9660 tree's records carried, for the Joliet tree that names
// the same entries: each file's field by the sector its data starts at,
// each folder's by the first data sector of the files below it and its
// depth (the root's 0), which tell a folder from one that holds it alone.
struct XaFieldsSeen {
  std::map<uint32_t, XaField> files;
  std::map<std::pair<uint32_t, int>, XaField> folders;
};

}  // namespace keln::tk::image
