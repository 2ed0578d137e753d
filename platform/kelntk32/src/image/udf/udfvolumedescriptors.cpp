/*
 * Writes the volume structures of a UDF image through a sector sink, in this order: the
 * recognition sectors, the main and reserve volume descriptor sequences, the integrity descriptor
 * with its terminator, and then both anchors. Each sector starts as a zeroed buffer and is filled
 * at fixed byte offsets. finishTag then seals it with its own sector number before it goes to the
 * sink. The first sink failure stops the write and returns false, so the sectors already handed
 * over stay written.
 */
#include "udfvolumedescriptors.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "udfstrings.h"
#include "udftag.h"
#include "udftimestamp.h"

namespace keln::tk::image::udf {

namespace {

using Sector = std::array<uint8_t, kSectorSize>;

Sector blank() {
  Sector s;
  s.fill(0);
  return s;
}

void putExtent(uint8_t* p, uint32_t bytes, uint32_t sector) {
  put32(p, bytes);
  put32(p + 4, sector);
}

// The volume set identifier must begin with 16 characters unique to the
// volume: the recording time and a hash of the volume's name, in hex.
std::string volumeSetIdentifier(const ImageOptions& options, int64_t recordingTime) {
  // The 32-bit FNV-1a hash over volumeId followed by volumeSetId, so a change to either name
  // changes the prefix.
  uint32_t hash = 2166136261u;
  for (char c : options.volumeId + options.volumeSetId)
    hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  char unique[17];
  // Eight hex digits of the recording time's low 32 bits plus eight of the hash make exactly 16
  // characters, and the 17th byte holds snprintf's terminating null.
  std::snprintf(unique, sizeof unique, "%08X%08X", static_cast<uint32_t>(recordingTime), hash);
  return unique + options.volumeSetId;
}

// Holds references to the format, options and placement, so those must outlive it. One instance
// writes both sequences.
class SequenceWriter {
 public:
  SequenceWriter(const UdfFormat& format, const ImageOptions& options, int64_t time,
                 const VolumePlacement& placement)
      : format_(format), options_(options), time_(time), placement_(placement) {}

  // The six descriptors of a volume descriptor sequence starting at `first`.
  bool write(uint32_t first, const SectorSink& sink) {
    // Sectors first to first+4 get the five descriptors. The sixth stays zero apart from the
    // terminating descriptor's tag.
    std::array<Sector, 6> s{blank(), blank(), blank(), blank(), blank(), blank()};
    primary(s[0].data(), first);
    implementationUse(s[1].data(), first + 1);
    partition(s[2].data(), first + 2);
    logicalVolume(s[3].data(), first + 3);
    unallocatedSpace(s[4].data(), first + 4);
    finishTag(s[5].data(), kTagTerminating, format_.tagVersion, first + 5, 512);
    for (size_t i = 0; i < s.size(); ++i) {
      // Sectors go to the sink one at a time in order. A refusal skips the rest of this sequence
      // and, in the caller, everything after it.
      if (!sink(first + static_cast<uint32_t>(i), s[i].data(), 1))
        return false;
    }
    return true;
  }

 private:
  void primary(uint8_t* d, uint32_t sector) {
    // The value at offset 16 runs 0 to 4 across the five descriptors, following the order in which
    // write() fills them.
    put32(d + 16, 0);  // sequence number
    putDstring(d + 24, 32, options_.volumeId);
    put16(d + 56, 1);  // volume 1 of 1
    put16(d + 58, 1);
    put16(d + 60, 2);  // interchange level of a single volume
    put16(d + 62, 3);
    put32(d + 64, 1);
    put32(d + 68, 1);
    putDstring(d + 72, 128, volumeSetIdentifier(options_, time_));
    putCharspec(d + 200);
    putCharspec(d + 264);
    putPlainId(d + 344, options_.applicationId);
    putTimestamp(d + 376, time_);
    putImplementationId(d + 388);
    finishTag(d, kTagPrimaryVolume, format_.tagVersion, sector, 512);
  }

  void implementationUse(uint8_t* d, uint32_t sector) {
    put32(d + 16, 1);
    putUdfId(d + 20, "*UDF LV Info", format_.revision);
    putCharspec(d + 52);
    putDstring(d + 116, 128, options_.volumeId);
    putDstring(d + 244, 36, options_.preparerId);
    putDstring(d + 280, 36, options_.publisherId);
    putImplementationId(d + 352);
    finishTag(d, kTagImplementationUseVolume, format_.tagVersion, sector, 512);
  }

  void partition(uint8_t* d, uint32_t sector) {
    put32(d + 16, 2);
    put16(d + 20, 1);  // allocated
    put16(d + 22, 0);  // partition number
    putPlainId(d + 24, format_.partitionContents());
    put32(d + 184, 1);  // read-only: nothing to allocate, so no space bitmap
    put32(d + 188, placement_.partitionStart);
    put32(d + 192, placement_.partitionLength);
    putImplementationId(d + 196);
    finishTag(d, kTagPartition, format_.tagVersion, sector, 512);
  }

  void logicalVolume(uint8_t* d, uint32_t sector) {
    put32(d + 16, 3);
    putCharspec(d + 20);
    putDstring(d + 84, 128, options_.volumeId);
    put32(d + 212, kSectorSize);
    putDomainId(d + 216, format_.revision);
    put32(d + 248, 2 * kSectorSize);  // the file set descriptor and its terminator
    put32(d + 252, placement_.fileSet);
    // The map table is 6 bytes long and holds 1 map. That single type 1 partition map is written
    // at bytes 440 to 445.
    put32(d + 264, 6);  // one type 1 partition map
    put32(d + 268, 1);
    putImplementationId(d + 272);
    // The integrity extent spans both integrity sectors, the descriptor and its terminator,
    // starting at placement.integrity.
    putExtent(d + 432, kIntegritySectors * kSectorSize, placement_.integrity);
    // The partition map's type and length bytes. The 446 passed to finishTag is where this map
    // ends.
    d[440] = 1;
    d[441] = 6;
    put16(d + 442, 1);  // volume sequence number
    put16(d + 444, 0);  // partition number
    finishTag(d, kTagLogicalVolume, format_.tagVersion, sector, 446);
  }

  void unallocatedSpace(uint8_t* d, uint32_t sector) {
    put32(d + 16, 4);
    put32(d + 20, 0);  // every sector belongs to the volume's structures or its partition
    finishTag(d, kTagUnallocatedSpace, format_.tagVersion, sector, 24);
  }

  const UdfFormat& format_;
  const ImageOptions& options_;
  int64_t time_;
  const VolumePlacement& placement_;
};

}  // namespace

bool writeVolumeStructures(const UdfFormat& format, const ImageOptions& options,
                           int64_t recordingTime, const VolumePlacement& placement,
                           const VolumeContents& contents, const SectorSink& sink) {
  // Each of the three recognition sectors leaves byte 0 zero, carries a 5-byte identifier at byte
  // 1 and a version at byte 6. They sit at placement.recognition through recognition+2.
  const char* ids[kRecognitionSectors] = {"BEA01", format.recognitionId(), "TEA01"};
  for (uint32_t i = 0; i < kRecognitionSectors; ++i) {
    Sector s = blank();
    std::memcpy(s.data() + 1, ids[i], 5);
    s[6] = 1;  // structure version
    if (!sink(placement.recognition + i, s.data(), 1))
      return false;
  }

  SequenceWriter sequences(format, options, recordingTime, placement);
  // Both sequences hold the same descriptors. Only the sector numbers given to their tags differ,
  // because each tag is finished with its own position.
  if (!sequences.write(placement.mainSequence, sink) ||
      !sequences.write(placement.reserveSequence, sink))
    return false;

  Sector integrity = blank();
  uint8_t* d = integrity.data();
  putTimestamp(d + 16, recordingTime);
  put32(d + 28, 1);  // closed
  // The counts and the next unique id come from the caller's contents, so they must be final
  // before this runs.
  put64(d + 40, contents.nextUniqueId);
  put32(d + 72, 1);                          // partitions
  put32(d + 76, 46);                         // implementation use bytes
  // No free blocks, since the partition is recorded read-only with nothing left to allocate.
  put32(d + 80, 0);                          // free blocks
  put32(d + 84, placement.partitionLength);  // partition size
  putImplementationId(d + 88);
  put32(d + 120, contents.files);
  put32(d + 124, contents.directories);
  put16(d + 128, format.revision);  // minimum read, minimum and maximum write revision
  put16(d + 130, format.revision);
  put16(d + 132, format.revision);
  finishTag(d, kTagLogicalVolumeIntegrity, format.tagVersion, placement.integrity, 134);
  Sector terminator = blank();
  finishTag(terminator.data(), kTagTerminating, format.tagVersion, placement.integrity + 1, 512);
  if (!sink(placement.integrity, integrity.data(), 1) ||
      !sink(placement.integrity + 1, terminator.data(), 1))
    return false;

  // Both anchors hold identical extents pointing to the two sequences, each kSequenceSectors long.
  // Only the sector in the tag differs.
  for (uint32_t at : {placement.anchor, placement.closingAnchor}) {
    Sector anchor = blank();
    putExtent(anchor.data() + 16, kSequenceSectors * kSectorSize, placement.mainSequence);
    putExtent(anchor.data() + 24, kSequenceSectors * kSectorSize, placement.reserveSequence);
    finishTag(anchor.data(), kTagAnchor, format.tagVersion, at, 512);
    if (!sink(at, anchor.data(), 1))
      return false;
  }
  return true;
}

}  // namespace keln::tk::image::udf
