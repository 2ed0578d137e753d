#pragma once
// A small UDF reader for the tests: it walks an image from its anchor to
// every file entry, checking each tag's checksum, CRC and location on the
// way, and reports what it found. It is the tests' second opinion beside the
// independent readers, and it never reads past what the image holds,
// whatever the image says.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace keln::udftest {

// Reads sector `n` (2048 bytes) into `out`; false past the end.
using SectorReader = std::function<bool(uint32_t n, uint8_t* out)>;

SectorReader readerForFile(const std::filesystem::path& image);
SectorReader readerForBytes(const std::vector<uint8_t>& image);

struct ReadExtent {
  uint32_t sector = 0;  // of the image
  uint32_t length = 0;
};

struct ReadEntry {
  std::string name;  // UTF-8; empty for the root
  uint8_t fileType = 0;
  bool extended = false;
  uint64_t length = 0;
  uint64_t blocksRecorded = 0;
  uint32_t uid = 0;
  uint32_t gid = 0;
  uint32_t permissions = 0;
  uint16_t icbFlags = 0;
  uint16_t linkCount = 0;
  uint64_t uniqueId = 0;
  uint32_t identifierUniqueId = 0;  // from the file identifier that names it
  int64_t atime = 0;
  int64_t mtime = 0;
  int64_t ctime = 0;
  std::vector<ReadExtent> extents;
  std::string linkTarget;
  std::vector<ReadEntry> children;

  const ReadEntry* child(const std::string& childName) const;
};

struct ReadVolume {
  std::vector<std::string> recognition;  // BEA01, NSR0x, TEA01...
  uint16_t tagVersion = 0;
  uint16_t domainRevision = 0;
  std::string volumeId;
  std::string logicalVolumeId;
  std::string fileSetId;
  uint32_t mainSequence = 0;
  uint32_t reserveSequence = 0;
  uint32_t closingAnchor = 0;
  uint32_t partitionStart = 0;
  uint32_t partitionLength = 0;
  uint32_t accessType = 0;
  uint32_t files = 0;
  uint32_t directories = 0;
  uint16_t minReadRevision = 0;
  uint64_t nextUniqueId = 0;
  ReadEntry root;
};

// Reads the volume whose image has `sectors` sectors. False with the first
// problem found (a bad tag, a reference outside the image, a loop...).
// `checkTags` false skips checksums, CRCs and locations, so damaged fields
// reach the code that walks them (the reader's own robustness tests).
// `origin` is the volume's first sector: a later session's, whose
// recognition sequence and anchor lie 16 and 256 sectors on.
bool readUdf(const SectorReader& read, uint32_t sectors, ReadVolume& volume, std::string& problem,
             bool checkTags = true, uint32_t origin = 0);

// The bytes of a file entry's data, from its extents.
bool readData(const SectorReader& read, const ReadEntry& entry, std::string& out);

}  // namespace keln::udftest
