/*
 * Edits ISO 9660 images in place. Volume descriptors are walked from sector 16 until the
 * terminator, each tree's root record sits at offset 156 of its descriptor, and folder records are
 * read sector by sector. pointFileRecords descends every folder of the primary and Joliet trees
 * and rewrites the extent and size of each matching file record. loopFirstFolderToRoot rewrites a
 * root's first folder record to the root's own extent and size. Both-endian fields are written in
 * both halves, so a reader of either byte order agrees.
 */
#include <testsupport/isorecords.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>

namespace keln::test {

namespace {

constexpr size_t kSector = 2048;
// Byte 32768, the start of sector 16.
constexpr size_t kFirstDescriptor = 16 * kSector;

uint32_t le32At(const std::string& b, size_t at) {
  return uint32_t{static_cast<uint8_t>(b[at])} | uint32_t{static_cast<uint8_t>(b[at + 1])} << 8 |
         uint32_t{static_cast<uint8_t>(b[at + 2])} << 16 |
         uint32_t{static_cast<uint8_t>(b[at + 3])} << 24;
}

// A both-endian 32-bit field: little-endian, then big-endian.
void putBoth32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    b[at + i] = static_cast<char>(v >> (8 * i));
    b[at + 7 - i] = static_cast<char>(v >> (8 * i));
  }
}

// Calls `visit` with the offset of each descriptor of `type` in the image.
void forEachDescriptor(const std::string& image, int type,
                       const std::function<void(size_t)>& visit) {
  // Stops at the set terminator (type 255) or when a whole sector no longer fits in the image.
  for (size_t vd = kFirstDescriptor;
       vd + kSector <= image.size() && static_cast<uint8_t>(image[vd]) != 255; vd += kSector)
    if (image[vd] == type)
      visit(vd);
}

// The record's name as text: UCS-2 (Joliet, ASCII names only) or bytes,
// without its version.
std::string recordName(const std::string& image, size_t at, bool joliet) {
  const size_t length = static_cast<uint8_t>(image[at + 32]);
  std::string name;
  if (joliet) {
    // Joliet names are UCS-2 with the high byte first, so the second byte of each pair keeps an
    // ASCII character: 00 41 gives 'A'.
    for (size_t i = 0; i + 1 < length; i += 2)
      name += image[at + 33 + i + 1];
  } else {
    name = image.substr(at + 33, length);
  }
  // With no ';' find gives npos and substr keeps the whole name.
  return name.substr(0, name.find(';'));
}

bool sameName(std::string a, std::string b) {
  auto lower = [](std::string& s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  };
  lower(a);
  lower(b);
  return a == b;
}

// Calls `visit` with every record of the folder at `extent` of `bytes`
// bytes, "." and ".." left out; records never cross a sector.
void forEachRecord(const std::string& image, uint32_t extent, uint32_t bytes,
                   const std::function<void(size_t)>& visit) {
  const size_t begin = size_t{extent} * kSector;
  const size_t end = std::min(image.size(), begin + bytes);
  for (size_t at = begin; at < end;) {
    const size_t length = static_cast<uint8_t>(image[at]);
    if (length == 0) {
      // A zero length byte pads out the rest of the sector: from offset 4100 (sector 2) the walk
      // goes on at 6144.
      at = (at / kSector + 1) * kSector;
      continue;
    }
    // A name of a single byte 0 or 1 marks "." or "..".
    const bool self = image[at + 32] == 1 && (image[at + 33] == 0 || image[at + 33] == 1);
    if (!self)
      visit(at);
    at += length;
  }
}

}  // namespace

int pointFileRecords(std::string& image, const std::string& name, uint32_t extent, uint32_t bytes) {
  int changed = 0;
  for (int type : {1, 2}) {
    forEachDescriptor(image, type, [&](size_t vd) {
      std::set<uint32_t> seen;
      std::function<void(uint32_t, uint32_t)> walk = [&](uint32_t folder, uint32_t size) {
        // Each folder extent is walked at most once, so a tree whose folders loop does not recurse
        // forever.
        if (!seen.insert(folder).second)
          return;
        forEachRecord(image, folder, size, [&](size_t at) {
          // Bit 1 of the file flags at offset 25 marks a folder; offsets 2 and 10 hold the
          // little-endian extent and size.
          if (image[at + 25] & 2) {
            walk(le32At(image, at + 2), le32At(image, at + 10));
          } else if (sameName(recordName(image, at, type == 2), name)) {
            putBoth32(image, at + 2, extent);
            putBoth32(image, at + 10, bytes);
            ++changed;
          }
        });
      };
      walk(le32At(image, vd + 156 + 2), le32At(image, vd + 156 + 10));
    });
  }
  return changed;
}

bool loopFirstFolderToRoot(std::string& image, int type) {
  bool looped = false;
  forEachDescriptor(image, type, [&](size_t vd) {
    const uint32_t extent = le32At(image, vd + 156 + 2);
    const uint32_t bytes = le32At(image, vd + 156 + 10);
    forEachRecord(image, extent, bytes, [&](size_t at) {
      // Once one folder record has been changed, later records and later descriptors of the type
      // are left alone.
      if (looped || !(image[at + 25] & 2))
        return;
      putBoth32(image, at + 2, extent);
      putBoth32(image, at + 10, bytes);
      looped = true;
    });
  });
  return looped;
}

}  // namespace keln::test
