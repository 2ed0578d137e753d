#pragma once
// What each UDF revision records: the descriptor version of its tags, the
// kind of file entry, and the fields it adds.

#include <cstddef>
#include <cstdint>

namespace keln::tk::image::udf {

struct UdfFormat {
  uint16_t revision = 0x102;
  // 2 for the NSR02 revisions (1.02, 1.50), 3 for NSR03 (2.00, 2.01).
  uint16_t tagVersion = 2;
  // Extended file entries (2.00 on): they carry the creation time.
  bool extendedEntries = false;
  // 2.00 on: each file identifier carries the unique id of what it names.
  bool uniqueIdsInIdentifiers = false;

  // The file entry's size before its allocation descriptors.
  size_t entryHeaderSize() const { return extendedEntries ? 216 : 176; }
  const char* recognitionId() const { return tagVersion == 3 ? "NSR03" : "NSR02"; }
  const char* partitionContents() const { return tagVersion == 3 ? "+NSR03" : "+NSR02"; }
};

// The format of a revision the engine writes (0x102, 0x150, 0x200, 0x201);
// false for any other.
[[nodiscard]] bool udfFormatFor(uint16_t revision, UdfFormat& format);

}  // namespace keln::tk::image::udf
