/*
 * Turns an ISO 9660 image into a CD-ROM XA one in place and writes raw track images from it and
 * from MPEG streams. `addXaAttributes` marks the primary volume descriptor, then a `Pass` walks
 * the ISO tree depth first, rewriting every record so it ends in an XA field and pointing placed
 * files at their data. It collects the fields for the Joliet pass that runs next.
 * `writeForm1Track` and `writeForm2Track` both feed per-sector makers to `writeRawSectors`: the
 * form 1 track copies the image and swaps in form 2 stream sectors for its runs, while the form 2
 * track wraps one stream in a gap and margins.
 */
#include "xa/xaimage.h"

#include "xa/cdsector.h"
#include "xa/xafields.h"
#include "xa/xajoliet.h"

#include <kelnaw32/ownfile.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <vector>

namespace keln::tk::image {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kSector = kXaSector;
// Used as "no file below"; taking the minimum with it leaves the other value.
constexpr uint32_t kNoFile = std::numeric_limits<uint32_t>::max();

// Owns a descriptor and closes it when destroyed if it is not negative; copying is deleted so it
// is closed once.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The name of a record as a path component: its identifier without the
// version.
std::string recordName(const uint8_t* record) {
  // "README.TXT;1" becomes "README.TXT" and "NOEXT.;1" becomes "NOEXT".
  std::string name(reinterpret_cast<const char*>(record + 33), record[32]);
  if (const auto semicolon = name.find(';'); semicolon != std::string::npos)
    name.resize(semicolon);
  if (!name.empty() && name.back() == '.')
    name.pop_back();
  return name;
}

// State of one walk: `start` is the disc sector of the image's first sector, so an extent maps to
// offset (extent - start) * 2048. `seen` keeps a folder extent from being walked twice.
struct Pass {
  int fd;
  uint32_t start;
  std::set<uint32_t> seen;
  std::string& error;
  const std::vector<XaPlacement>& placements;
  // This initializer reads `placements`, so that member must stay declared before it.
  std::vector<bool> placed = std::vector<bool>(placements.size(), false);
  // The fields given, for the Joliet tree.
  XaFieldsSeen fields{};

  // Points the file record `r` (its XA field at `xa`) where a placement of
  // `path` says.
  void place(const std::string& path, uint8_t* r, uint8_t* xa) {
    // Every placement with a matching path is applied, so with duplicates each is marked placed
    // and the last one's extent and size stay in the record.
    for (std::size_t i = 0; i < placements.size(); ++i) {
      if (placements[i].path != path)
        continue;
      putBoth32(r + 2, placements[i].extent);
      putBoth32(r + 10, placements[i].bytes);
      if (placements[i].form2) {
        // Form 2 data drops the form 1 bit for form 2 and interleaved and gets file number 1,
        // matching the file number stream sectors carry.
        const uint16_t attributes =
            static_cast<uint16_t>((xa[4] << 8 | xa[5]) & ~kXaForm1) | kXaForm2 | kXaInterleaved;
        xa[4] = static_cast<uint8_t>(attributes >> 8);
        xa[5] = static_cast<uint8_t>(attributes);
        xa[8] = 1;  // the file number of the track's sectors
      }
      placed[i] = true;
    }
  }

  // Gives the records of the folder at `extent` and of the folders below it
  // their XA fields; `firstFile` becomes the first data sector of the files
  // below it.
  bool directory(uint32_t extent, uint32_t bytes, int depth, const std::string& path,
                 uint32_t& firstFile) {
    firstFile = kNoFile;
    // Folders before `start` or already walked return success and leave `firstFile` at kNoFile, so
    // they add nothing.
    if (extent < start || !seen.insert(extent).second)
      return true;
    if (depth > 64)
      return (error = "the image's folders nest deeper than ISO 9660 allows", false);
    struct Child {
      uint32_t extent, bytes;
      std::string path;
    };
    std::vector<Child> children;
    // Used if no "." record is found.
    XaField own = xaFieldOf(0555, 0, 0, true);
    // Records do not cross sectors, so each of the folder's sectors (4096 bytes gives 2) is
    // rewritten on its own.
    const uint32_t sectors = (bytes + kSector - 1) / kSector;
    for (uint32_t n = 0; n < sectors; ++n) {
      const uint64_t offset = (uint64_t{extent} - start + n) * kSector;
      uint8_t in[kSector];
      // Zero-filled so the bytes after the last rewritten record read as the end of the sector's
      // records.
      uint8_t out[kSector] = {};
      if (!readAt(fd, offset, in, kSector))
        return (error = "a folder of the image cannot be read", false);
      std::size_t at = 0;
      std::size_t put = 0;
      while (at < kSector && in[at] != 0) {
        const uint8_t length = in[at];
        // Guarded so a record starting within 33 bytes of the sector's end reads no byte past it;
        // the length checks below then reject it.
        const uint8_t nameLength = at + 33 <= kSector ? in[at + 32] : 0;
        const std::size_t suStart = at + 33 <= kSector ? systemUseStart(in + at) : kSector;
        if (length < 34 || at + length > kSector || suStart > length)
          return (error = "a folder of the image holds a malformed record", false);
        // Each record keeps its fixed part and name and gets exactly the 14-byte field in place of
        // its old system-use area. A record never grows, so `put` never passes `at`.
        if (length - suStart < kXaFieldBytes)
          return (error = "a record of the image has no room for its XA field", false);
        const bool isDirectory = (in[at + 25] & 0x02) != 0;
        const XaField field = xaFieldOfRockRidge(in + at + suStart, length - suStart, isDirectory);
        std::memcpy(out + put, in + at, suStart);
        std::memcpy(out + put + suStart, field.data(), kXaFieldBytes);
        // A name of 8 bytes gives a system-use start of 33 + 8 + 1 = 42 and a new length of 56.
        out[put] = static_cast<uint8_t>(suStart + kXaFieldBytes);
        // "." and ".." have the one-byte names 0 and 1; only "." gives the folder its own field,
        // and ".." is never walked as a child.
        const bool self = nameLength == 1 && (in[at + 33] == 0 || in[at + 33] == 1);
        if (self && in[at + 33] == 0)
          own = field;
        const std::string here = self ? path : path + recordName(in + at);
        if (isDirectory && !self) {
          // Children are walked only after all this folder's sectors have been written back.
          children.push_back({le32(in + at + 2), le32(in + at + 10), here + "/"});
        } else if (!isDirectory) {
          // Joliet's record of the file points at the data libisofs gave it.
          if (le32(in + at + 10) > 0) {
            // Empty files are neither recorded nor counted in `firstFile`; `emplace` keeps the
            // first field seen for an extent.
            fields.files.emplace(le32(in + at + 2), field);
            firstFile = std::min(firstFile, le32(in + at + 2));
          }
          if (!placements.empty())
            place(here, out + put, out + put + suStart);
        }
        put += suStart + kXaFieldBytes;
        at += length;
      }
      if (!writeAt(fd, offset, out, kSector))
        return (error = "a folder of the image cannot be written", false);
    }
    for (const Child& child : children) {
      uint32_t below = kNoFile;
      if (!directory(child.extent, child.bytes, depth + 1, child.path, below))
        return false;
      firstFile = std::min(firstFile, below);
    }
    // A folder with no non-empty file below it is left out; keying by depth also tells it from a
    // parent whose only files are those below it.
    if (firstFile != kNoFile)
      fields.folders.emplace(std::make_pair(firstFile, depth), own);
    return true;
  }
};

}  // namespace

// The PVD is marked before the walk, so a failure later leaves an image that is marked but only
// partly rewritten. The root record sits at byte 156 of the PVD, with its extent at +2 and its
// size at +10.
bool addXaAttributes(const fs::path& iso, uint32_t startSector, std::string& error,
                     const std::vector<XaPlacement>& placements) {
  // The conversion's own image in its scratch folder, edited in place.
  Fd fd(keln::openOwnFile(iso, keln::OwnOpen::Existing));
  if (fd.get() < 0) {
    error = iso.string() + ": cannot be opened: " + std::strerror(errno);
    return false;
  }
  uint8_t pvd[kSector];
  if (!readAt(fd.get(), 16 * kSector, pvd, kSector) || pvd[0] != 1 ||
      std::memcmp(pvd + 1, "CD001", 5) != 0) {
    error = iso.string() + ": has no ISO 9660 primary volume descriptor";
    return false;
  }
  std::memcpy(pvd + 1024, "CD-XA001", 8);
  if (!writeAt(fd.get(), 16 * kSector, pvd, kSector)) {
    error = iso.string() + ": cannot be written: " + std::strerror(errno);
    return false;
  }
  std::string why;
  // The walk reports into `why` so that `error` gets the image path in front.
  Pass pass{fd.get(), startSector, {}, why, placements};
  uint32_t firstFile = kNoFile;
  if (!pass.directory(le32(pvd + 156 + 2), le32(pvd + 156 + 10), 0, "", firstFile) ||
      !addJolietXaFields(fd.get(), startSector, pass.fields, why)) {
    error = iso.string() + ": " + why;
    return false;
  }
  // Every placement must have matched some file's path.
  for (std::size_t i = 0; i < placements.size(); ++i)
    if (!pass.placed[i]) {
      error = iso.string() + ": holds no file " + placements[i].path;
      return false;
    }
  return true;
}

namespace {

// Writes `sectors` raw sectors to `target`, each made by `make` (its index
// from 0, into the sector), in batches; `progress` may stop it.
bool writeRawSectors(const fs::path& target, keln::Existing existing, uint64_t sectors,
                     const std::function<bool(uint64_t, RawSector&)>& make,
                     const Progress& progress, std::string& error) {
  // Sectors are built into a 256-sector buffer and written at their raw offset. `progress` gets
  // the bytes done and the total after each batch, and `commit` runs only after every batch
  // succeeds. When `make` fails, `error` is whatever it set.
  ImageOutput out;
  ImageError failure;
  if (!out.open(target, existing, failure)) {
    error = failure.text;
    return false;
  }
  constexpr uint64_t kBatch = 256;
  std::vector<uint8_t> raw(kBatch * kRawSectorBytes);
  RawSector sector;
  for (uint64_t n = 0; n < sectors; n += kBatch) {
    // 600 sectors go out as 256, 256 and 88.
    const uint64_t count = std::min(kBatch, sectors - n);
    for (uint64_t k = 0; k < count; ++k) {
      if (!make(n + k, sector))
        return false;
      std::memcpy(raw.data() + k * kRawSectorBytes, sector.data(), kRawSectorBytes);
    }
    if (!out.write(n * kRawSectorBytes, raw.data(), count * kRawSectorBytes, failure)) {
      error = failure.text;
      return false;
    }
    if (progress && !progress((n + count) * kRawSectorBytes, sectors * kRawSectorBytes)) {
      error = target.string() + ": stopped";
      return false;
    }
  }
  if (!out.commit(sectors * kRawSectorBytes, failure)) {
    error = failure.text;
    return false;
  }
  return true;
}

// The submode of a stream sector by the first video or audio packet that
// starts in it; a piece with neither is plain real-time data.
Subheader streamSubheader(const uint8_t* data, std::size_t size) {
  Subheader sub;
  sub.file = 1;
  sub.channel = 1;
  sub.submode = kSubmodeForm2 | kSubmodeRealTime;
  // Looks for a start code 00 00 01 and its stream id; the first video (E0 to EF) or audio (C0 to
  // DF) id decides, and other ids such as pack headers are passed over. A start code cut by the
  // piece's end is not seen.
  for (std::size_t i = 0; i + 3 < size; ++i) {
    if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1)
      continue;
    const uint8_t id = data[i + 3];
    if (id >= 0xE0 && id <= 0xEF) {
      sub.submode |= kSubmodeVideo;
      sub.coding = 0x0F;
      break;
    }
    if (id >= 0xC0 && id <= 0xDF) {
      sub.submode |= kSubmodeAudio;
      sub.coding = 0x7F;
      break;
    }
  }
  return sub;
}

// The form 2 sectors of an MPEG stream: piece n of 2324 bytes as a real-time
// sector, the last piece ending the record and the file; past the stream,
// empty form 2 sectors.
class StreamSectors {
 public:
  bool open(const fs::path& stream, std::string& error) {
    path_ = stream;
    // Held through a pointer so the object can sit in a vector; `make` needs `open` to have
    // succeeded first.
    fd_ = std::make_unique<Fd>(::open(stream.c_str(), O_RDONLY | O_CLOEXEC));
    const off_t size = fd_->get() < 0 ? -1 : ::lseek(fd_->get(), 0, SEEK_END);
    if (size <= 0) {
      error = stream.string() + (size < 0 ? ": cannot be read" : ": is empty");
      return false;
    }
    bytes_ = static_cast<uint64_t>(size);
    return true;
  }
  // Rounds up: the last piece may be partial.
  uint64_t pieces() const { return (bytes_ + kMpegStreamSectorBytes - 1) / kMpegStreamSectorBytes; }

  bool make(uint64_t piece, uint32_t lba, RawSector& sector, std::string& error) {
    // Zeroed so a short last piece and the empty sectors are padded with zeros.
    std::fill(data_.begin(), data_.end(), 0);
    if (piece >= pieces()) {
      Subheader empty;
      // Past the stream only the form 2 bit is set, with no file, channel or real-time data.
      empty.submode = kSubmodeForm2;
      makeForm2Sector(lba, empty, data_.data(), sector);
      return true;
    }
    const uint64_t offset = piece * kMpegStreamSectorBytes;
    const std::size_t take =
        static_cast<std::size_t>(std::min<uint64_t>(kMpegStreamSectorBytes, bytes_ - offset));
    if (!readAt(fd_->get(), offset, data_.data(), take)) {
      error = path_.string() + ": cannot be read: " + std::strerror(errno);
      return false;
    }
    Subheader sub = streamSubheader(data_.data(), take);
    if (piece + 1 == pieces())
      sub.submode |= kSubmodeEndOfRecord | kSubmodeEndOfFile;
    makeForm2Sector(lba, sub, data_.data(), sector);
    return true;
  }

 private:
  fs::path path_;
  std::unique_ptr<Fd> fd_;
  uint64_t bytes_ = 0;
  std::vector<uint8_t> data_ = std::vector<uint8_t>(kForm2DataBytes);
};

}  // namespace

bool writeForm1Track(const fs::path& iso, const fs::path& target, keln::Existing existing,
                     uint32_t startLba, const Progress& progress, std::string& error,
                     const std::vector<Form2Run>& runs) {
  // The image must hold whole 2048-byte sectors; each becomes one raw sector at `startLba` plus
  // its index.
  Fd in(::open(iso.c_str(), O_RDONLY | O_CLOEXEC));
  const off_t size = in.get() < 0 ? -1 : ::lseek(in.get(), 0, SEEK_END);
  if (size < 0 || size % static_cast<off_t>(kSector) != 0) {
    error = iso.string() + (size < 0 ? ": cannot be read" : ": does not hold whole sectors");
    return false;
  }
  const uint64_t sectors = static_cast<uint64_t>(size) / kSector;
  std::vector<StreamSectors> streams(runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i)
    if (!streams[i].open(runs[i].stream, error))
      return false;
  // `run` only moves forward, so `runs` must be in ascending order of `first` without overlaps.
  // This relies on `writeRawSectors` asking for sectors in increasing order. A sector inside a run
  // takes that stream's piece in place of the image's data, and run sectors past the stream's end
  // are empty form 2.
  std::size_t run = 0;
  std::vector<uint8_t> data(kSector);
  auto make = [&](uint64_t n, RawSector& sector) {
    const uint32_t lba = static_cast<uint32_t>(startLba + n);
    while (run < runs.size() && n >= runs[run].first + runs[run].sectors)
      ++run;
    if (run < runs.size() && n >= runs[run].first)
      return streams[run].make(n - runs[run].first, lba, sector, error);
    if (!readAt(in.get(), n * kSector, data.data(), kSector)) {
      error = iso.string() + ": cannot be read: " + std::strerror(errno);
      return false;
    }
    Subheader sub;
    // The track's last sector ends its record and its file.
    if (n + 1 == sectors)
      sub.submode |= kSubmodeEndOfRecord | kSubmodeEndOfFile;
    makeForm1Sector(lba, sub, data.data(), sector);
    return true;
  };
  return writeRawSectors(target, existing, sectors, make, progress, error);
}

// Matches the sector count `writeForm2Track` writes when the gap is 0.
uint64_t mpegTrackSectors(uint64_t streamBytes) {
  return kMpegFrontMargin + (streamBytes + kMpegStreamSectorBytes - 1) / kMpegStreamSectorBytes +
         kMpegRearMargin;
}

bool writeForm2Track(const fs::path& stream, const fs::path& target, keln::Existing existing,
                     uint32_t startLba, const Progress& progress, std::string& error,
                     uint32_t pregap) {
  StreamSectors pieces;
  if (!pieces.open(stream, error))
    return false;
  // The gap comes before the front margin; for any `n` below `front`, `piece` is `pieces()`, which
  // `make` turns into an empty form 2 sector.
  const uint64_t front = uint64_t{pregap} + kMpegFrontMargin;
  const uint64_t sectors = front + pieces.pieces() + kMpegRearMargin;
  auto make = [&](uint64_t n, RawSector& sector) {
    const uint32_t lba = static_cast<uint32_t>(startLba + n);
    // The gap's and the front margin's sectors are made as those past the
    // stream are.
    const uint64_t piece = n < front ? pieces.pieces() : n - front;
    return pieces.make(piece, lba, sector, error);
  };
  return writeRawSectors(target, existing, sectors, make, progress, error);
}

}  // namespace keln::tk::image
