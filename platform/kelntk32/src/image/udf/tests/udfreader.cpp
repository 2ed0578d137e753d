/*
 * Walks a UDF image from its anchor down to every file entry, fills a ReadVolume, and stops at the
 * first problem, whose text goes into the caller's string. readUdf builds a Walker that reads
 * through a SectorReader. run() takes the recognition sequence and the anchor, sequence() takes
 * the volume and integrity descriptors, and fileSet() finds the root, from which entry(),
 * directory() and link() recurse. Every read goes through sector() or block(), which refuse
 * numbers outside the image or the partition. checkTag() verifies each descriptor unless tag
 * checks are off.
 */
#include "udfreader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <set>

#include "udfstrings.h"
#include "udftag.h"
#include "udftimestamp.h"

namespace keln::udftest {

using namespace keln::tk::image::udf;

namespace {

// Bytes per sector and per logical block; sequence() refuses any other block size.
constexpr size_t kSector = 2048;
// 16 MiB is the most content() will load for one directory or link.
constexpr uint64_t kMaxContent = 16u << 20;  // directories and links
// entry() fails past this nesting depth or this many entries, so a hostile tree ends in a problem
// rather than deep recursion.
constexpr int kMaxDepth = 64;
constexpr size_t kMaxEntries = 200000;

// The descriptor CRC, computed bit by bit from the polynomial's table so it
// does not share code with the writer.
uint16_t crcOf(const uint8_t* p, size_t n) {
  // Built on first call: entry i is the register after shifting byte i through eight steps of the
  // polynomial 0x1021.
  static uint16_t table[256];
  static bool ready = false;
  if (!ready) {
    for (int i = 0; i < 256; ++i) {
      uint16_t c = static_cast<uint16_t>(i << 8);
      for (int b = 0; b < 8; ++b)
        c = static_cast<uint16_t>((c & 0x8000) ? (c << 1) ^ 0x1021 : c << 1);
      table[i] = c;
    }
    ready = true;
  }
  // Starts from 0 and takes one table lookup per byte.
  uint16_t crc = 0;
  for (size_t i = 0; i < n; ++i)
    crc = static_cast<uint16_t>((crc << 8) ^ table[((crc >> 8) ^ p[i]) & 0xFF]);
  return crc;
}

// With verify false only the identifier is compared; otherwise the checksum, identifier, CRC and
// recorded location are checked in that order, and each failure sets problem and returns false.
bool checkTag(const uint8_t* d, size_t available, uint16_t id, uint32_t location,
              std::string& problem, bool verify) {
  if (available < 16)
    return (problem = "a descriptor is cut off", false);
  if (!verify)
    return get16(d) == id || (problem = "unexpected tag", false);
  // The checksum is the byte sum, modulo 256, of the 16 tag bytes without byte 4, which holds it.
  uint8_t sum = 0;
  for (int i = 0; i < 16; ++i)
    sum = static_cast<uint8_t>(sum + (i == 4 ? 0 : d[i]));
  if (sum != d[4])
    return (problem = "tag checksum wrong for descriptor " + std::to_string(get16(d)), false);
  if (get16(d) != id)
    return (problem = "expected tag " + std::to_string(id) + ", found " + std::to_string(get16(d)),
            false);
  const size_t crcLength = get16(d + 10);
  // available is at least 16 here, so the subtraction cannot wrap; for a file identifier it is the
  // directory's remaining room.
  if (crcLength > available - 16)
    return (problem = "CRC length past the descriptor's room", false);
  if (crcOf(d + 16, crcLength) != get16(d + 8))
    return (problem = "CRC wrong for descriptor " + std::to_string(id), false);
  if (get32(d + 12) != location)
    return (problem = "tag location " + std::to_string(get32(d + 12)) + " for " +
                      std::to_string(location),
            false);
  return true;
}

class Walker {
 public:
  Walker(const SectorReader& read, uint32_t sectors, ReadVolume& volume, std::string& problem,
         bool checkTags, uint32_t origin)
      : read_(read),
        sectors_(sectors),
        volume_(volume),
        problem_(problem),
        checkTags_(checkTags),
        origin_(origin) {}

  // Every image read passes here: n must be below the claimed sector count and the reader must
  // deliver, so an image shorter than claimed still fails at its real end.
  bool sector(uint32_t n, uint8_t* out) {
    if (n >= sectors_ || !read_(n, out))
      return fail("sector " + std::to_string(n) + " is outside the image");
    return true;
  }

  bool fail(std::string text) {
    problem_ = std::move(text);
    return false;
  }

  bool run() {
    uint8_t s[kSector];
    // Takes up to 64 identifiers starting 16 sectors past origin and stops at the first unknown
    // one.
    for (uint32_t n = origin_ + 16; n < origin_ + 16 + 64 && n < sectors_; ++n) {
      if (!sector(n, s))
        return false;
      std::string id(reinterpret_cast<const char*>(s + 1), 5);
      if (id != "CD001" && id != "BEA01" && id != "NSR02" && id != "NSR03" && id != "TEA01" &&
          id != "BOOT2")
        break;
      volume_.recognition.push_back(id);
    }
    if (!sector(origin_ + 256, s) ||
        !checkTag(s, kSector, kTagAnchor, origin_ + 256, problem_, checkTags_))
      return false;
    volume_.tagVersion = get16(s + 2);
    volume_.mainSequence = get32(s + 20);
    volume_.reserveSequence = get32(s + 28);
    // The extent length is in bytes; only its first 64 sectors are read.
    const uint32_t mainLength = get32(s + 16) / kSector;
    // A closing anchor in the last sector is recorded only if it checks out, and any problem left
    // by the attempt is cleared because its absence is allowed.
    if (sectors_ > origin_ + 257) {
      uint8_t last[kSector];
      if (sector(sectors_ - 1, last) && get16(last) == kTagAnchor &&
          checkTag(last, kSector, kTagAnchor, sectors_ - 1, problem_, checkTags_))
        volume_.closingAnchor = sectors_ - 1;
      problem_.clear();
    }
    return sequence(volume_.mainSequence, std::min<uint32_t>(mainLength, 64)) && fileSet();
  }

 private:
  // Stops early at a terminating descriptor; a later descriptor of the same kind overwrites the
  // fields of an earlier one.
  bool sequence(uint32_t first, uint32_t count) {
    uint8_t s[kSector];
    bool partition = false;
    bool logical = false;
    for (uint32_t i = 0; i < count; ++i) {
      if (!sector(first + i, s))
        return false;
      const uint16_t id = get16(s);
      if (!checkTag(s, kSector, id, first + i, problem_, checkTags_))
        return false;
      if (id == kTagTerminating)
        break;
      if (id == kTagPrimaryVolume) {
        volume_.volumeId = getDstring(s + 24, 32);
      } else if (id == kTagPartition) {
        volume_.accessType = get32(s + 184);
        volume_.partitionStart = get32(s + 188);
        volume_.partitionLength = get32(s + 192);
        partition = true;
      } else if (id == kTagLogicalVolume) {
        if (get32(s + 212) != kSector)
          return fail("logical block size is not 2048");
        volume_.logicalVolumeId = getDstring(s + 84, 128);
        volume_.domainRevision = get16(s + 216 + 24);
        fsdBlock_ = get32(s + 252);
        integrity_ = get32(s + 436);
        logical = true;
      }
    }
    if (!partition || !logical)
      return fail("the volume descriptor sequence lacks a partition or logical volume");
    // The sum is taken in 64 bits so that start plus length cannot wrap.
    if (uint64_t{volume_.partitionStart} + volume_.partitionLength > sectors_)
      return fail("the partition runs past the image");
    uint8_t lvid[kSector];
    if (!sector(integrity_, lvid) ||
        !checkTag(lvid, kSector, kTagLogicalVolumeIntegrity, integrity_, problem_, checkTags_))
      return false;
    const uint32_t partitions = get32(lvid + 72);
    const uint32_t implementationUse = get32(lvid + 76);
    // The fields read next start 8 bytes per partition past byte 80. With one partition that is
    // 88, so files are read at 120. Capping partitions at 8 keeps at + 46 inside the sector.
    const uint64_t at = 80 + uint64_t{partitions} * 8;
    if (partitions > 8 || implementationUse < 46 || at + 46 > kSector)
      return fail("the integrity descriptor is malformed");
    volume_.nextUniqueId = get64(lvid + 40);
    volume_.files = get32(lvid + at + 32);
    volume_.directories = get32(lvid + at + 36);
    volume_.minReadRevision = get16(lvid + at + 40);
    return true;
  }

  // Turns a partition block into an image sector and refuses blocks past the partition.
  bool block(uint32_t b, uint8_t* out) {
    if (b >= volume_.partitionLength)
      return fail("block " + std::to_string(b) + " is outside the partition");
    return sector(volume_.partitionStart + b, out);
  }

  bool fileSet() {
    uint8_t s[kSector];
    // fsdBlock_ comes from sequence(), which must run first.
    if (!block(fsdBlock_, s) || !checkTag(s, kSector, kTagFileSet, fsdBlock_, problem_, checkTags_))
      return false;
    volume_.fileSetId = getDstring(s + 304, 32);
    return entry(get32(s + 404), volume_.root, 0);
  }

  bool content(const ReadEntry& e, std::string& out) {
    if (e.length > kMaxContent)
      return fail("a directory or link is implausibly large");
    // Reads go through sector(), which leaves its own message; if readData fails without one, for
    // example because the bytes fall short, a generic message is used.
    return readData([this](uint32_t n, uint8_t* o) { return sector(n, o); }, e, out) ||
           fail(problem_.empty() ? "cannot read content" : problem_);
  }

  bool entry(uint32_t b, ReadEntry& e, int depth) {
    if (depth > kMaxDepth || ++count_ > kMaxEntries)
      return fail("the tree is too deep or too large");
    // Any block reached twice fails, whether by a loop or by two names.
    if (!seen_.insert(b).second)
      return fail("block " + std::to_string(b) + " is named twice: a loop");
    uint8_t s[kSector];
    if (!block(b, s))
      return false;
    const uint16_t id = get16(s);
    e.extended = id == kTagExtendedFileEntry;
    if (!checkTag(s, kSector, e.extended ? kTagExtendedFileEntry : kTagFileEntry, b, problem_,
                  checkTags_))
      return false;
    const size_t header = e.extended ? 216 : 176;
    e.fileType = s[27];
    e.icbFlags = get16(s + 34);
    e.uid = get32(s + 36);
    e.gid = get32(s + 40);
    e.permissions = get32(s + 44);
    e.linkCount = get16(s + 48);
    e.length = get64(s + 56);
    const uint8_t* times = s + (e.extended ? 80 : 72);
    // A time the entry does not hold stays 0, which the tests compare.
    (void)getTimestamp(times, e.atime);
    (void)getTimestamp(times + 12, e.mtime);
    (void)getTimestamp(times + (e.extended ? 36 : 24), e.ctime);
    e.blocksRecorded = get64(s + (e.extended ? 72 : 64));
    e.uniqueId = get64(s + (e.extended ? 200 : 160));
    // These are the last two 4-byte fields of the fixed part, summed in 64 bits: 176 + 0 + 16 =
    // 192 fits.
    const uint64_t eaLength = get32(s + header - 8);
    const uint64_t adLength = get32(s + header - 4);
    if (header + eaLength + adLength > kSector)
      return fail("allocation descriptors past the file entry");
    if ((e.icbFlags & 7) != 0)
      return fail("not short allocation descriptors");
    const uint8_t* ad = s + header + eaLength;
    // Each 8-byte descriptor holds a 30-bit length under two type bits, which must be 0, followed
    // by a partition block; a tail shorter than 8 bytes is ignored.
    for (uint64_t i = 0; i + 8 <= adLength; i += 8) {
      const uint32_t raw = get32(ad + i);
      if (raw >> 30 != 0)
        return fail("an extent that is not recorded");
      const uint32_t length = raw & 0x3FFFFFFF;
      const uint32_t position = get32(ad + i + 4);
      // The length is rounded up to blocks: 3000 bytes take 2, so position + 2 must stay within
      // the partition.
      if (uint64_t{position} + (length + kSector - 1) / kSector > volume_.partitionLength)
        return fail("an extent outside the partition");
      e.extents.push_back({volume_.partitionStart + position, length});
    }
    if (e.fileType == 4)
      return directory(e, depth);
    if (e.fileType == 12)
      return link(e);
    return true;
  }

  bool directory(ReadEntry& e, int depth) {
    std::string data;
    if (!content(e, data))
      return false;
    const auto* d = reinterpret_cast<const uint8_t*>(data.data());
    size_t pos = 0;
    bool first = true;
    while (pos < data.size()) {
      const size_t room = data.size() - pos;
      // The expected tag location is the partition block that holds this byte, counted from the
      // first extent; with no extents it is 0.
      const uint32_t fidBlock = e.extents.empty()
                                    ? 0
                                    : e.extents.front().sector - volume_.partitionStart +
                                          static_cast<uint32_t>(pos / kSector);
      if (room < 38 || !checkTag(d + pos, room, kTagFileIdentifier, fidBlock, problem_, checkTags_))
        return fail("file identifier at byte " + std::to_string(pos) + ": " +
                    (problem_.empty() ? "cut off" : problem_));
      const uint8_t characteristics = d[pos + 18];
      const size_t nameLength = d[pos + 19];
      const size_t useLength = get16(d + pos + 36);
      // Rounds up to a multiple of 4: a 2-byte name gives 40 and a 3-byte name gives 44.
      const size_t size = (38 + useLength + nameLength + 3) & ~size_t{3};
      if (size > room)
        return fail("a file identifier runs past its directory");
      const uint32_t target = get32(d + pos + 24);
      const uint32_t identifierUnique = get32(d + pos + 32);
      // An identifier with bit 0x08 must come first; it, and any with bit 0x04, is stepped over
      // without a child being read.
      if (characteristics & 0x08) {
        if (!first)
          return fail("the parent's identifier is not the first");
      } else if (!(characteristics & 0x04)) {
        ReadEntry child;
        child.name = decodeText(d + pos + 38 + useLength, nameLength);
        child.identifierUniqueId = identifierUnique;
        if (!entry(target, child, depth + 1))
          return false;
        e.children.push_back(std::move(child));
      }
      first = false;
      pos += size;
    }
    return true;
  }

  bool link(ReadEntry& e) {
    std::string data;
    if (!content(e, data))
      return false;
    const auto* d = reinterpret_cast<const uint8_t*>(data.data());
    size_t pos = 0;
    std::string out;
    // Each component has a 4-byte header holding the type at byte 0 and the length at byte 1.
    while (pos + 4 <= data.size()) {
      const uint8_t type = d[pos];
      const size_t length = d[pos + 1];
      if (pos + 4 + length > data.size())
        return fail("a path component runs past the link");
      // Type 2 restarts at "/", types 3 and 4 add ".." and ".", and any other type adds the
      // decoded name, so type 3 followed by "a" gives "../a".
      if (type == 2) {
        out = "/";
      } else {
        if (!out.empty() && out.back() != '/')
          out += '/';
        out += type == 3 ? ".." : type == 4 ? "." : decodeText(d + pos + 4, length);
      }
      pos += 4 + length;
    }
    e.linkTarget = out;
    return true;
  }

  const SectorReader& read_;
  uint32_t sectors_;
  ReadVolume& volume_;
  std::string& problem_;
  bool checkTags_;
  uint32_t origin_ = 0;  // the volume's first sector: a later session's
  // Set by sequence() and read by fileSet().
  uint32_t fsdBlock_ = 0;
  // An image sector, read through sector() rather than block().
  uint32_t integrity_ = 0;
  // Every entry block visited so far.
  std::set<uint32_t> seen_;
  size_t count_ = 0;
};

}  // namespace

// Returns the first exact match, or nullptr.
const ReadEntry* ReadEntry::child(const std::string& childName) const {
  for (const ReadEntry& c : children) {
    if (c.name == childName)
      return &c;
  }
  return nullptr;
}

SectorReader readerForFile(const std::filesystem::path& image) {
  // Copies of the reader share the descriptor, which is closed when the last copy goes; a failed
  // open stores -1, so every read then fails.
  auto fd = std::shared_ptr<int>(new int(::open(image.c_str(), O_RDONLY | O_CLOEXEC)), [](int* p) {
    if (*p >= 0)
      ::close(*p);
    delete p;
  });
  return [fd](uint32_t n, uint8_t* out) {
    // A short read, such as a partial last sector, counts as a failure.
    return *fd >= 0 && ::pread(*fd, out, kSector, static_cast<off_t>(n) * kSector) ==
                           static_cast<ssize_t>(kSector);
  };
}

SectorReader readerForBytes(const std::vector<uint8_t>& image) {
  // The vector is captured by reference and must outlive the reader.
  return [&image](uint32_t n, uint8_t* out) {
    const uint64_t at = uint64_t{n} * kSector;
    if (at + kSector > image.size())
      return false;
    std::memcpy(out, image.data() + at, kSector);
    return true;
  };
}

bool readUdf(const SectorReader& read, uint32_t sectors, ReadVolume& volume, std::string& problem,
             bool checkTags, uint32_t origin) {
  // Both outputs are reset so that nothing from an earlier call remains.
  volume = {};
  problem.clear();
  return Walker(read, sectors, volume, problem, checkTags, origin).run();
}

bool readData(const SectorReader& read, const ReadEntry& entry, std::string& out) {
  out.clear();
  uint8_t s[kSector];
  for (const ReadExtent& extent : entry.extents) {
    // Appends at most the extent's remaining bytes per sector: 3000 bytes in one extent give 2048
    // and then 952.
    for (uint32_t done = 0; done < extent.length && out.size() < entry.length; done += kSector) {
      if (!read(extent.sector + done / kSector, s))
        return false;
      out.append(reinterpret_cast<const char*>(s), std::min<size_t>(kSector, extent.length - done));
    }
  }
  // Succeeds only if the bytes gathered equal the recorded length.
  return out.size() == entry.length;
}

}  // namespace keln::udftest
