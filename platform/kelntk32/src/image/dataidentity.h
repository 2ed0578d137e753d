#pragma once
// What a file node's bytes are: the same range of the same host file (found
// by device and inode, so a file reached through a symbolic or hard link is
// the same file) gives the same bytes, which an image then stores once. A
// node without a host file, or whose file cannot be found now, is like no
// other.

#include <sys/stat.h>

#include <cstdint>
#include <tuple>

#include "imagetree.h"

namespace keln::tk::image {

struct DataIdentity {
  bool known = false;
  dev_t dev = 0;
  ino_t ino = 0;
  uint64_t offset = 0;
  uint64_t size = 0;

  static DataIdentity of(const ImageNode& file) {
    DataIdentity identity;
    struct stat st {};
    if (file.source.empty() || ::stat(file.source.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      return identity;
    return DataIdentity{true, st.st_dev, st.st_ino, file.sourceOffset, file.size};
  }

  // Orders known identities; equal ones hold the same bytes.
  auto key() const { return std::tie(dev, ino, offset, size); }
  bool operator<(const DataIdentity& other) const { return key() < other.key(); }
};

}  // namespace keln::tk::image
