#include "iso/isodirectorycheck.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <vector>

namespace keln::tk::image {
namespace {

constexpr uint32_t kSector = 2048;
// Volume descriptors after which a session without a terminator is refused.
constexpr uint32_t kMaxDescriptors = 64;
// Continuation areas of one record's system use field followed at most.
constexpr int kMaxContinuations = 16;
// Sectors of folder records one tree may hold at most: 4 GiB of records,
// far past the tree of any disc, so that records claiming more cost no more
// than this to refuse.
constexpr uint32_t kMaxFolderSectors = 2u << 20;

uint32_t le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// A folder to visit: its extent, its path and depth. Its length is the one
// its own "." record gives.
struct Folder {
  uint32_t extent = 0;
  std::string path;
  int depth = 0;
};

// What one directory record says about nesting.
struct RecordLinks {
  bool relocated = false;  // Rock Ridge RE: shown where its child link points
  uint32_t childLink = 0;  // Rock Ridge CL: the folder's real extent, 0 when none
};

class FolderWalk {
 public:
  FolderWalk(const IsoSectorReader& read, const std::function<bool()>& stop, std::string& error)
      : read_(read), stop_(stop), error_(error) {}

  // Walks one tree from its root record, 34 bytes at `root`, whose folders
  // lie in a volume of `volumeSectors`: a primary tree with its Rock Ridge
  // links when it has Rock Ridge, a supplementary one with its names in
  // UCS-2.
  bool walk(const uint8_t* root, bool primary, uint32_t volumeSectors) {
    visited_.clear();
    primary_ = primary;
    // The folders of a sound tree lie apart, inside the volume.
    sectorsLeft_ = std::min(volumeSectors, kMaxFolderSectors);
    rockRidge_ = false;
    skip_ = 0;
    if (primary && !findRockRidge(le32(root + 2)))
      return false;
    std::vector<Folder> pending{{le32(root + 2), "/", 0}};
    while (!pending.empty()) {
      Folder f = std::move(pending.back());
      pending.pop_back();
      if (stop_ && stop_())
        return (error_ = "stopped", false);
      if (f.depth > kMaxIsoFolderDepth)
        return (error_ = "the folder " + f.path + " lies deeper than " +
                         std::to_string(kMaxIsoFolderDepth) + " levels",
                false);
      if (!visited_.insert(f.extent).second)
        return (error_ = "the folder " + f.path +
                         " is a folder met before (its records lead to it twice or form a loop)",
                false);
      if (!list(f, pending))
        return false;
    }
    return true;
  }

 private:
  // A record's name for a message: UCS-2 in a supplementary tree (other
  // characters than ASCII as '?'), without the version (";1") in the primary.
  std::string shownName(const uint8_t* name, uint8_t length) const {
    std::string out;
    if (!primary_) {
      for (uint8_t i = 0; i + 1 < length; i += 2)
        out += name[i] == 0 && name[i + 1] >= 0x20 && name[i + 1] < 0x7F
                   ? static_cast<char>(name[i + 1])
                   : '?';
      return out;
    }
    out.assign(reinterpret_cast<const char*>(name), length);
    return out.substr(0, out.find(';'));
  }

  bool sector(uint32_t at, std::array<uint8_t, kSector>& into) {
    return read_(at, into.data(), error_);
  }

  // Adds the subfolders of `f` to `pending`.
  bool list(const Folder& f, std::vector<Folder>& pending) {
    std::array<uint8_t, kSector> block{};
    uint32_t bytes = 0;
    for (uint32_t s = 0; s == 0 || s < (bytes + kSector - 1) / kSector; ++s) {
      if (!sector(f.extent + s, block))
        return false;
      // The folder is as long as its own "." record says, whatever its
      // parent's record claims: libisofs reads that many bytes, and a
      // record in the sectors past the parent's claim is one it follows.
      if (s == 0) {
        bytes = block[0] >= 34 ? le32(block.data() + 10) : 0;
        const uint32_t sectors = std::max<uint32_t>(1, (bytes + kSector - 1) / kSector);
        if (sectors > sectorsLeft_)
          return (error_ = "the folder " + f.path + " claims " + std::to_string(bytes) +
                           " bytes, more than the volume holds beside the folders before it",
                  false);
        sectorsLeft_ -= sectors;
      }
      for (uint32_t off = 0, record = 0; off < kSector; ++record) {
        const uint8_t length = block[off];
        if (length == 0)
          break;  // the rest of the sector is padding
        if (length < 34 || off + length > kSector)
          return (error_ = "the folder " + f.path + " holds a malformed record", false);
        const uint8_t* rec = block.data() + off;
        off += length;
        // libisofs passes over the first two records, "." and "..", and
        // takes every other as an entry: one without a name, or named as
        // they are, makes it fail part-way, keeping what it read.
        if (s == 0 && record < 2)
          continue;
        const uint8_t nameLength = rec[32];
        if (33u + nameLength > length || nameLength == 0 ||
            (nameLength == 1 && (rec[33] == 0 || rec[33] == 1)))
          return (error_ = "the folder " + f.path + " holds a malformed record", false);
        const std::string name = shownName(rec + 33, nameLength);
        const std::string path = (f.path == "/" ? "/" : f.path + "/") + name;
        RecordLinks links;
        if (rockRidge_ && !systemUse(rec, length, nameLength, path, links))
          return false;
        if (links.childLink)
          pending.push_back({links.childLink, path, f.depth + 1});
        else if ((rec[25] & 0x02) && !links.relocated)
          pending.push_back({le32(rec + 2), path, f.depth + 1});
      }
    }
    return true;
  }

  // Whether the tree whose root folder starts at `extent` has Rock Ridge, as
  // libisofs decides it: the first entry of the system use field of the
  // root's "." record is an SP entry (which gives the bytes every later field
  // skips), and an ER entry names Rock Ridge. Without both libisofs reads no
  // Rock Ridge entry: a folder marked as relocated is then a plain folder,
  // and a child link leads nowhere.
  bool findRockRidge(uint32_t extent) {
    std::array<uint8_t, kSector> block{};
    if (!sector(extent, block))
      return false;
    const uint8_t length = block[0];
    if (length < 34 || block[32] != 1)
      return true;
    bool first = true, marked = false, named = false;
    uint8_t skip = 0;
    const auto look = [&](const uint8_t* e, uint8_t size) {
      const bool sp = e[0] == 'S' && e[1] == 'P';
      if (first && !(e[0] == 'P' && e[1] == 'D')) {
        first = false;
        marked = sp && size >= 7 && e[3] == 1 && e[4] == 0xBE && e[5] == 0xEF;
        skip = marked ? e[6] : 0;
      }
      if (e[0] == 'E' && e[1] == 'R' && e[3] == 1 && size >= 8) {
        const std::string_view id(reinterpret_cast<const char*>(e + 8),
                                  std::min<uint32_t>(e[4], size - 8u));
        named = named || id == "RRIP_1991A" || id == "IEEE_P1282" || id == "IEEE_1282";
      }
    };
    if (!entries(block.data(), length, 1, 0, "/", look))
      return false;
    rockRidge_ = marked && named;
    skip_ = rockRidge_ ? skip : 0;
    return true;
  }

  // Reads the Rock Ridge entries of a record's system use field and of the
  // continuation areas it names.
  bool systemUse(const uint8_t* rec, uint8_t length, uint8_t nameLength, const std::string& path,
                 RecordLinks& links) {
    return entries(rec, length, nameLength, skip_, path, [&links](const uint8_t* e, uint8_t size) {
      // libisofs takes only entries of version 1.
      if (e[3] != 1)
        return;
      if (e[0] == 'R' && e[1] == 'E')
        links.relocated = true;
      else if (e[0] == 'C' && e[1] == 'L' && size >= 12)
        links.childLink = le32(e + 4);
    });
  }

  // Hands each entry of a record's system use field (past its first `skip`
  // bytes) and of the continuation areas it names to `visit`, with its
  // length.
  template <typename Visit>
  bool entries(const uint8_t* rec, uint8_t length, uint8_t nameLength, uint8_t skip,
               const std::string& path, const Visit& visit) {
    uint32_t start = 33u + nameLength + ((nameLength % 2 == 0) ? 1 : 0) + skip;
    std::vector<uint8_t> area(rec + std::min<uint32_t>(start, length), rec + length);
    std::array<uint8_t, kSector> block{};
    for (int continuation = 0;; ++continuation) {
      uint32_t nextExtent = 0, nextOffset = 0, nextLength = 0;
      for (std::size_t at = 0; at + 4 <= area.size();) {
        const uint8_t* e = area.data() + at;
        const uint8_t entryLength = e[2];
        if (entryLength < 4 || at + entryLength > area.size())
          break;
        if (e[0] == 'C' && e[1] == 'E' && entryLength >= 28) {
          nextExtent = le32(e + 4);
          nextOffset = le32(e + 12);
          nextLength = le32(e + 20);
        } else if (e[0] == 'S' && e[1] == 'T') {
          break;
        } else {
          visit(e, entryLength);
        }
        at += entryLength;
      }
      if (nextLength == 0)
        return true;
      if (continuation == kMaxContinuations || nextOffset >= kSector ||
          nextLength > kSector - nextOffset)
        return (error_ = "the entry " + path + " has a malformed continuation area", false);
      if (!sector(nextExtent, block))
        return false;
      area.assign(block.begin() + nextOffset, block.begin() + nextOffset + nextLength);
    }
  }

  const IsoSectorReader& read_;
  const std::function<bool()>& stop_;
  std::string& error_;
  std::set<uint32_t> visited_;
  bool primary_ = false;
  bool rockRidge_ = false;  // the tree walked has Rock Ridge
  uint8_t skip_ = 0;        // bytes of each system use field before its entries
  uint32_t sectorsLeft_ = 0;
};

}  // namespace

bool checkIsoFolders(uint32_t sessionStart, const IsoSectorReader& read,
                     const std::function<bool()>& stop, std::string& error) {
  std::array<uint8_t, kSector> block{};
  FolderWalk walk(read, stop, error);
  for (uint32_t n = 0; n < kMaxDescriptors; ++n) {
    if (!read(sessionStart + 16 + n, block.data(), error))
      return false;
    const uint8_t type = block[0];
    // A session that starts with no volume descriptor is left to the import
    // to refuse. After the first, libisofs goes by the type alone, up to the
    // terminator: a supplementary tree whose descriptor's "CD001" is damaged
    // is still imported, so it is walked too.
    if (type == 255 ||
        (n == 0 && std::string_view(reinterpret_cast<const char*>(block.data() + 1), 5) != "CD001"))
      return true;
    // Primary (with its Rock Ridge links) and supplementary trees; the root
    // record is 34 bytes at byte 156, the volume's size at byte 80.
    if ((type == 1 || type == 2) &&
        !walk.walk(block.data() + 156, type == 1, le32(block.data() + 80)))
      return false;
  }
  error = "its volume descriptors have no end";
  return false;
}

}  // namespace keln::tk::image
