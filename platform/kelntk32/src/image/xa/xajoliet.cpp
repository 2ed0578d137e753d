/*
 * Moves the Joliet tree of an XA image behind the image's end so that every Joliet directory
 * record can carry the XA field. JolietPass::run finds the Joliet descriptor and reads every
 * folder breadth first into folders_, with index_ mapping a folder's old sector to its place
 * there. It then works out each folder's field from the fields the ISO 9660 pass saw, lays the
 * folders out and writes them. Last, it points the path tables, the descriptor's root record and
 * every descriptor's volume space at the new sectors. layOut and writeFolders pack records by the
 * same rule, so the sector counts laid out are exactly the ones written.
 */
#include "xa/xajoliet.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

namespace keln::tk::image {

namespace {

// Marks a folder with no nonempty file below it; as the largest value it is also the starting
// point of the minimum taken in giveFields.
constexpr uint32_t kNoFile = std::numeric_limits<uint32_t>::max();
// Marks a record that is not a subfolder's.
constexpr std::size_t kNoFolder = std::numeric_limits<std::size_t>::max();
// The descriptors run from sector 16 to their terminator.
constexpr uint32_t kFirstDescriptor = 16;
// Bounds the descriptor scan when no terminator turns up.
constexpr uint32_t kMostDescriptors = 64;

// One directory record as read; `head` keeps its old length byte and extent, which writeFolders
// overwrites.
struct Record {
  std::vector<uint8_t> head;  // the record up to its system-use area
  bool self = false;          // "."
  bool parent = false;        // ".."
  // For a subfolder's record, the subfolder's index in folders_; records reaching the same extent
  // twice share one index.
  std::size_t folder = kNoFolder;
};

// `extent` and `bytes` are where the folder lies now, `newExtent` and `newSectors` where layOut
// puts it; the root is its own parent, at depth 0.
struct Folder {
  uint32_t extent = 0;
  uint32_t bytes = 0;
  std::size_t parent = 0;
  int depth = 0;
  std::vector<Record> records;
  // The smallest extent of any nonempty file in this folder or below it, the key that matches it
  // to an ISO 9660 folder.
  uint32_t firstFile = kNoFile;
  XaField field{};
  uint32_t newExtent = 0;
  uint32_t newSectors = 0;
};

// Rounds up, so a partly used last sector counts; 0 bytes give 0 sectors.
uint32_t sectorsOf(uint64_t bytes) {
  return static_cast<uint32_t>((bytes + kXaSector - 1) / kXaSector);
}

class JolietPass {
 public:
  JolietPass(int fd, uint32_t start, const XaFieldsSeen& seen, std::string& error)
      : fd_(fd), start_(start), seen_(seen), error_(error) {}

  bool run() {
    // Every offset below is a sector number times kXaSector, so a partial sector at the end is
    // refused.
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    if (end < 0 || end % static_cast<off_t>(kXaSector) != 0)
      return fail("the image does not hold whole sectors");
    imageSectors_ = static_cast<uint64_t>(end) / kXaSector;
    uint32_t descriptor = 0;
    if (!findJoliet(descriptor))
      return false;
    // No Joliet descriptor: the image is left unchanged.
    if (descriptor == 0)
      return true;
    uint8_t d[kXaSector];
    if (!readSectors(descriptor, 1, d))
      return false;
    // The root record starts at offset 156 of the descriptor; its extent and data length sit 2 and
    // 10 bytes into it, read from the little-endian halves.
    if (!readFolders(le32(d + 156 + 2), le32(d + 156 + 10)))
      return false;
    giveFields();
    if (!layOut() || !writeFolders())
      return false;
    // The table size is at 132, the little-endian table and its optional copy at 140 and 144, the
    // big-endian ones at 148 and 152; they are patched after layOut so every newExtent is known.
    const uint32_t tableBytes = le32(d + 132);
    if (!patchTable(le32(d + 140), tableBytes, false) ||
        !patchTable(le32(d + 144), tableBytes, false) ||
        !patchTable(be32(d + 148), tableBytes, true) ||
        !patchTable(be32(d + 152), tableBytes, true))
      return false;
    // The descriptor's root record lies in no folder, so it is pointed at the moved root here, its
    // length now whole sectors.
    putBoth32(d + 156 + 2, folders_.front().newExtent);
    putBoth32(d + 156 + 10, folders_.front().newSectors * uint32_t{kXaSector});
    if (!writeSectors(descriptor, 1, d))
      return false;
    return growVolumeSpace();
  }

 private:
  bool fail(const std::string& why) {
    error_ = why;
    return false;
  }

  // Sectors of the volume, as its addresses count them.
  bool inImage(uint64_t sector, uint64_t count) const {
    // imageSectors_ is the size before growth, so the new folders cannot be read back; addresses
    // below start_ are refused before the subtraction could wrap.
    return sector >= start_ && sector - start_ + count <= imageSectors_;
  }
  bool readSectors(uint64_t sector, uint64_t count, uint8_t* into) {
    if (!inImage(sector, count) ||
        !readAt(fd_, (sector - start_) * kXaSector, into, count * kXaSector))
      return fail("a sector of the image cannot be read");
    return true;
  }
  // Unlike readSectors this checks no range, which lets writeFolders write the new folders past
  // the image's end.
  bool writeSectors(uint64_t sector, uint64_t count, const uint8_t* from) {
    if (!writeAt(fd_, (sector - start_) * kXaSector, from, count * kXaSector))
      return fail("a sector of the image cannot be written");
    return true;
  }

  // The Joliet descriptor's sector (0: none): a supplementary descriptor
  // with one of the three Joliet escape sequences.
  bool findJoliet(uint32_t& found) {
    found = 0;
    uint8_t d[kXaSector];
    // Descriptors are read from the volume's sector 16 on; a sector without CD001, or the
    // terminator of type 255, ends the scan with none found.
    for (uint32_t n = 0; n < kMostDescriptors; ++n) {
      if (!readSectors(start_ + kFirstDescriptor + n, 1, d))
        return false;
      if (std::memcmp(d + 1, "CD001", 5) != 0 || d[0] == 255)
        return true;
      // Type 2 is a supplementary descriptor; its escape sequences start at offset 88, and the
      // three Joliet ones are %/@, %/C and %/E.
      if (d[0] == 2 && d[88] == '%' && d[89] == '/' &&
          (d[90] == '@' || d[90] == 'C' || d[90] == 'E')) {
        found = start_ + kFirstDescriptor + n;
        return true;
      }
    }
    return true;
  }

  // Every folder from the root on, parents before their children.
  bool readFolders(uint32_t rootExtent, uint32_t rootBytes) {
    // folders_ grows while it is walked, so folders are read breadth first and each child's index
    // is higher than its parent's; index_ stops an extent reached twice from being read twice.
    folders_.push_back(Folder{rootExtent, rootBytes, 0, 0, {}});
    index_.emplace(rootExtent, 0);
    uint8_t in[kXaSector];
    for (std::size_t i = 0; i < folders_.size(); ++i) {
      const uint32_t sectors = sectorsOf(folders_[i].bytes);
      for (uint32_t n = 0; n < sectors; ++n) {
        if (!readSectors(uint64_t{folders_[i].extent} + n, 1, in))
          return false;
        // A zero length byte ends a sector's records; the rest of the sector is padding.
        for (std::size_t at = 0; at < kXaSector && in[at] != 0; at += in[at]) {
          const uint8_t* r = in + at;
          // A record with fewer than 33 bytes left in the sector gets su = kXaSector, which the
          // check below always rejects.
          const std::size_t su = at + 33 <= kXaSector ? systemUseStart(r) : kXaSector;
          // 34 bytes is the fixed part plus a one-byte name; the record must end inside the sector
          // and its system-use area must start within it.
          if (r[0] < 34 || at + r[0] > kXaSector || su > r[0])
            return fail("a Joliet folder of the image holds a malformed record");
          Record record;
          record.head.assign(r, r + su);
          // A one-byte name 0 is ".", 1 is ".."; these point at folders already known and get no
          // folder index.
          record.self = r[32] == 1 && r[33] == 0;
          record.parent = r[32] == 1 && r[33] == 1;
          if ((r[25] & 0x02) != 0 && !record.self && !record.parent) {
            const auto [it, added] = index_.emplace(le32(r + 2), folders_.size());
            if (added)
              folders_.push_back(Folder{le32(r + 2), le32(r + 10), i, folders_[i].depth + 1, {}});
            record.folder = it->second;
          }
          folders_[i].records.push_back(std::move(record));
        }
      }
    }
    return true;
  }

  // Each folder takes the field of the ISO 9660 folder over the same files
  // at the same depth, found by the first sector of their data; a folder
  // with no file below it takes its parent's.
  void giveFields() {
    // Runs from the last folder back, so each subfolder has its firstFile before its parent reads
    // it; r.folder > i skips a folder reached earlier whose value may not be ready, and files of
    // length 0 are left out.
    for (std::size_t i = folders_.size(); i-- > 0;) {
      Folder& f = folders_[i];
      for (const Record& r : f.records) {
        if (r.folder != kNoFolder && r.folder > i)
          f.firstFile = std::min(f.firstFile, folders_[r.folder].firstFile);
        else if (r.folder == kNoFolder && !r.self && !r.parent && le32(r.head.data() + 10) > 0)
          f.firstFile = std::min(f.firstFile, le32(r.head.data() + 2));
      }
    }
    // Runs forward, so a parent's field is set before an unmatched child copies it.
    for (std::size_t i = 0; i < folders_.size(); ++i) {
      Folder& f = folders_[i];
      const auto seen = seen_.folders.find({f.firstFile, f.depth});
      f.field = seen != seen_.folders.end() ? seen->second
                : i == 0                    ? xaFieldOf(0555, 0, 0, true)
                                            : folders_[f.parent].field;
    }
  }

  // The folders one after the other behind the image's end, no record
  // across a sector's end.
  bool layOut() {
    // The first new sector is the volume's sector right after the image: an image of 500 sectors
    // starting at volume sector 0 puts the root at 500.
    uint64_t next = uint64_t{start_} + imageSectors_;
    for (Folder& f : folders_) {
      std::size_t used = 0;
      uint32_t sectors = 1;
      for (const Record& r : f.records) {
        // The record length is a single byte, so a record together with its field may not exceed
        // 255.
        const std::size_t length = r.head.size() + kXaFieldBytes;
        if (length > 255)
          return fail("a Joliet record of the image has no room for its XA field");
        // A record that does not fit starts a new sector: records of 54 bytes fit 37 to a sector
        // (1998 bytes), and the 38th opens a second; even an empty folder gets one sector.
        if (used + length > kXaSector) {
          ++sectors;
          used = 0;
        }
        used += length;
      }
      f.newExtent = static_cast<uint32_t>(next);
      f.newSectors = sectors;
      next += sectors;
      // Extents are 32-bit, so the last folder must end within that range.
      if (next > std::numeric_limits<uint32_t>::max())
        return fail("the image's Joliet folders do not fit behind it");
    }
    return true;
  }

  // Packs records exactly as layOut counted them, so the buffer of newSectors sectors always holds
  // them.
  bool writeFolders() {
    std::vector<uint8_t> out;
    for (const Folder& f : folders_) {
      out.assign(std::size_t{f.newSectors} * kXaSector, 0);
      std::size_t sector = 0;
      std::size_t used = 0;
      for (const Record& r : f.records) {
        const std::size_t length = r.head.size() + kXaFieldBytes;
        if (used + length > kXaSector) {
          ++sector;
          used = 0;
        }
        uint8_t* p = out.data() + sector * kXaSector + used;
        std::memcpy(p, r.head.data(), r.head.size());
        // The length byte grows by the field; the old system-use bytes are dropped.
        p[0] = static_cast<uint8_t>(length);
        // "." takes the folder itself, ".." its parent, a subfolder's record the subfolder, each
        // with its new place and field; files keep their extent and take the field the ISO 9660
        // pass saw there, else read-only defaults.
        const Folder* to = r.self                  ? &f
                           : r.parent              ? &folders_[f.parent]
                           : r.folder != kNoFolder ? &folders_[r.folder]
                                                   : nullptr;
        XaField field;
        if (to) {
          putBoth32(p + 2, to->newExtent);
          putBoth32(p + 10, to->newSectors * uint32_t{kXaSector});
          field = to->field;
        } else {
          const auto seen = seen_.files.find(le32(p + 2));
          field = seen != seen_.files.end() ? seen->second : xaFieldOf(0444, 0, 0, false);
        }
        std::memcpy(p + r.head.size(), field.data(), kXaFieldBytes);
        used += length;
      }
      if (!writeSectors(f.newExtent, f.newSectors, out.data()))
        return false;
    }
    // What the old folders held is no tree's any more.
    for (const Folder& f : folders_) {
      out.assign(std::size_t{sectorsOf(f.bytes)} * kXaSector, 0);
      if (!writeSectors(f.extent, sectorsOf(f.bytes), out.data()))
        return false;
    }
    return true;
  }

  // Points the path table at `location` (0: none) at the folders' new
  // sectors: entries of a name length, an attribute length, the folder's
  // sector, its parent's number and the name, padded to even length.
  bool patchTable(uint32_t location, uint32_t bytes, bool bigEndian) {
    // A location of 0 marks an optional table as absent.
    if (location == 0)
      return true;
    const uint32_t sectors = sectorsOf(bytes);
    if (!inImage(location, sectors))
      return fail("a Joliet path table of the image lies outside it");
    std::vector<uint8_t> table(std::size_t{sectors} * kXaSector);
    if (!readSectors(location, sectors, table.data()))
      return false;
    // Entries are 8 bytes plus the name, padded to even length: a name of 5 bytes puts the next
    // entry 14 bytes on.
    for (std::size_t at = 0; at + 8 <= bytes;) {
      const uint8_t nameLength = table[at];
      uint8_t* sector = table.data() + at + 2;
      const auto folder = index_.find(bigEndian ? be32(sector) : le32(sector));
      if (nameLength == 0 || folder == index_.end())
        return fail("a Joliet path table of the image names no folder of its tree");
      const uint32_t now = folders_[folder->second].newExtent;
      // The new extent is written in the table's own byte order.
      for (int i = 0; i < 4; ++i)
        sector[bigEndian ? 3 - i : i] = static_cast<uint8_t>(now >> (8 * i));
      at += 8 + nameLength + (nameLength % 2);
    }
    return writeSectors(location, sectors, table.data());
  }

  // Every descriptor's volume space takes in the folders behind the end.
  bool growVolumeSpace() {
    // The folders lie back to back from the image's end, so the last one's end minus that point
    // counts the added sectors.
    const uint32_t added = folders_.back().newExtent + folders_.back().newSectors -
                           static_cast<uint32_t>(start_ + imageSectors_);
    uint8_t d[kXaSector];
    for (uint32_t n = 0; n < kMostDescriptors; ++n) {
      const uint32_t sector = start_ + kFirstDescriptor + n;
      if (!readSectors(sector, 1, d))
        return false;
      if (std::memcmp(d + 1, "CD001", 5) != 0 || d[0] == 255)
        return true;
      // Only types 1 and 2 are changed; their volume space size is at offset 80, written to both
      // halves.
      if (d[0] != 1 && d[0] != 2)
        continue;
      putBoth32(d + 80, le32(d + 80) + added);
      if (!writeSectors(sector, 1, d))
        return false;
    }
    return true;
  }

  int fd_;
  uint32_t start_;
  const XaFieldsSeen& seen_;
  std::string& error_;
  // The image's sector count before any folder was added.
  uint64_t imageSectors_ = 0;
  std::vector<Folder> folders_;
  std::unordered_map<uint32_t, std::size_t> index_;
};

}  // namespace

bool addJolietXaFields(int fd, uint32_t startSector, const XaFieldsSeen& seen, std::string& error) {
  return JolietPass(fd, startSector, seen, error).run();
}

}  // namespace keln::tk::image
