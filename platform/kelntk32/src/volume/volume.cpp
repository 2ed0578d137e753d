/*
 * Derives the figures the information records report from a Volume's plain data: medium flags and
 * capacity from the tk_newvol options, the volume kind from its tracks' kinds, and sector counts
 * from each track's tree, external image or MPEG files. volumeSectors sums trackSectors over the
 * tracks and adds the audio pauses the disc puts before audio tracks. Sector totals are summed in
 * 64 bits and only narrowed at the end by clampSectors, so a huge volume saturates at UINT32_MAX
 * instead of wrapping. Volume::sourceFolder gives each distinct host folder one index that file
 * nodes refer to.
 */
#include "volume/volume.h"

#include "xa/xaimage.h"

#include <algorithm>

namespace keln::tk::volume {

namespace {

// 75 sectors a second times 60 seconds gives 4500 sectors per CD minute, so 80 minutes is 360000
// sectors.
constexpr uint32_t kCdSectorsPerMinute = 75 * 60;
constexpr uint64_t kSector = 2048;
// Two seconds at 75 sectors a second.
constexpr uint32_t kFirstTrackPregap = 150;

// Rounds up to whole sectors: 2049 bytes in 2048-byte sectors gives 2, 0 bytes gives 0; `sector`
// must not be 0.
uint64_t sectorsOf(uint64_t bytes, uint64_t sector) {
  return (bytes + sector - 1) / sector;
}

// Saturates at UINT32_MAX rather than keeping the low 32 bits.
uint32_t clampSectors(uint64_t n) {
  return static_cast<uint32_t>(std::min<uint64_t>(n, UINT32_MAX));
}

}  // namespace

// A folder already seen returns its old index, so duplicates share one; a new folder gets the next
// index in order of first use, which keeps sourceFolders_ and sourceIndex_ in step and lets the
// reader demand source lines numbered 0, 1, 2 in order.
uint32_t Volume::sourceFolder(const std::string& folder) {
  auto it = sourceIndex_.find(folder);
  if (it != sourceIndex_.end())
    return it->second;
  uint32_t index = static_cast<uint32_t>(sourceFolders_.size());
  sourceFolders_.push_back(folder);
  sourceIndex_.emplace(folder, index);
  return index;
}

// The first medium found wins in the order BD, HD DVD, DVD; kOptDvdSizes alone gives a
// single-layer DVD. No medium bit means a CD, which has no flags, so the result is 0.
uint32_t mediumFlags(uint32_t options) {
  if (options & (kOptBd | kOptBdDual))
    return kVolBd | (options & kOptBdDual ? uint32_t{kVolDualLayer} : 0u);
  if (options & (kOptHdDvd | kOptHdDvdDual))
    return kVolHdDvd | (options & kOptHdDvdDual ? uint32_t{kVolDualLayer} : 0u);
  if (options & (kOptDvd | kOptDvdDual | kOptDvdSizes))
    return kVolDvd | (options & kOptDvdDual ? uint32_t{kVolDualLayer} : 0u);
  return 0;
}

// Examples: a CD of size 74 gives 74 * 4500 = 333000 sectors; size 0 on a single-layer DVD gives
// 2295104; any nonzero size on a DVD, HD DVD or BD is taken as sectors.
uint32_t capacityFor(uint32_t options, uint32_t size) {
  const uint32_t medium = mediumFlags(options);
  const bool dual = medium & kVolDualLayer;
  if (size == 0) {
    if (medium & kVolBd)
      return dual ? 24438784 : 12219392;
    if (medium & kVolHdDvd)
      return dual ? 14722000 : 7361600;
    if (medium & kVolDvd)
      return dual ? 4173824 : 2295104;
    return 80 * kCdSectorsPerMinute;
  }
  // Only for a CD, and only below 100: a CD size of 100 or more is already sectors.
  if (medium == 0 && size < 100)
    return size * kCdSectorsPerMinute;
  return size;
}

uint32_t volumeFlags(const Volume& v) {
  uint32_t flags = mediumFlags(v.options);
  if (v.dvdAudio)
    flags |= kVolDvdAudio;
  // A two-layer DVD written with a parallel track path needs the layer break.
  if ((flags & kVolDvd) && (flags & kVolDualLayer) && (v.params.DVDOptions & 1))
    flags |= kVolDvd9Warning;
  return flags;
}

// The kinds rank Video CD, then CD-I, XA and data: one Video CD track gives 15 whatever else the
// volume holds, and a volume of audio tracks alone gives 2.
int32_t volumeKind(const Volume& v) {
  if (v.tracks.empty())
    return 0;
  bool data = false, audio = false, xa = false, vcd = false, cdi = false;
  for (const Track& t : v.tracks) {
    switch (t.kind()) {
      case TrackKind::Data:
      case TrackKind::DataUdf:
        data = true;
        break;
      case TrackKind::Xa:
        xa = true;
        break;
      case TrackKind::VideoCd:
        vcd = true;
        break;
      case TrackKind::Cdi:
        cdi = true;
        break;
      case TrackKind::Audio:
        audio = true;
        break;
    }
  }
  if (vcd)
    return 15;
  if (cdi)
    return audio ? 21 : 20;
  if (xa)
    return audio ? 11 : 10;
  if (data)
    return audio ? 5 : 1;
  return 2;
}

uint32_t trackSectors(const Volume& v, const Track& t) {
  (void)v;
  // An external image is counted by its length in its own sector size, or in 2048-byte sectors
  // when that size is 0.
  if (t.external) {
    const ExternalImage& e = *t.external;
    return clampSectors(sectorsOf(e.length, e.sectorSize ? e.sectorSize : kSector));
  }
  const FileTree& tree = t.tree;
  if (t.kind() == TrackKind::Audio) {
    uint64_t sectors = 0;
    for (uint32_t child : tree.children(FileTree::kRoot))
      sectors += tree.node(child).audioSectors;
    return clampSectors(sectors);
  }
  // An MPEG track is sized from the summed byte sizes of its root's files through
  // image::mpegTrackSectors; a track with no bytes takes 0 sectors.
  if (isMpegTrack(t)) {
    uint64_t bytes = 0;
    for (uint32_t child : tree.children(FileTree::kRoot))
      bytes += tree.node(child).size;
    return clampSectors(bytes ? image::mpegTrackSectors(bytes) : 0);
  }
  // System area, volume descriptors and path tables, one directory record
  // sector per folder and file system, then the files' own sectors.
  uint64_t sectors = 16 + 4 + 8;
  // ISO 9660 is always counted; Joliet and UDF each add their own set of directory records.
  const uint64_t trees = 1 + (t.fs.joliet ? 1 : 0) + (t.fs.udf ? 1 : 0);
  // The root is counted along with the tree's folders.
  sectors += (tree.folderCount() + 1) * trees;
  // About 40 bytes of directory record per file per tree, rounded up: 100 files with Joliet give
  // 100 * 40 * 2 = 8000 bytes, 4 sectors.
  sectors += sectorsOf(uint64_t{tree.fileCount()} * 40 * trees, kSector);
  sectors += tree.fileSectors(kSector);
  return clampSectors(sectors);
}

// A first track of audio always adds 150 sectors and ignores its PauseFrames; later audio tracks
// add their PauseFrames, and non-audio tracks add nothing.
uint32_t volumeSectors(const Volume& v) {
  uint64_t sum = 0;
  for (std::size_t i = 0; i < v.tracks.size(); ++i) {
    const Track& t = v.tracks[i];
    sum += trackSectors(v, t);
    // An audio track lies behind its pause as the disc is written, the
    // first behind the disc's own 2 seconds whatever pause it was given.
    if (t.kind() == TrackKind::Audio)
      sum += i == 0 ? kFirstTrackPregap : t.params.PauseFrames;
  }
  return clampSectors(sum);
}

// Joins the node's source folder with its host name when it has one, else with its name in the
// tree, putting a slash between them unless the folder already ends in one; an empty folder text
// gives "/name". The node must carry a valid source folder index.
std::string sourcePath(const Volume& v, const Track& t, uint32_t node) {
  const FsNode& n = t.tree.node(node);
  std::string_view host = t.tree.hostName(node);
  std::string path = v.sourceFolderText(n.sourceDir);
  if (path.empty() || path.back() != '/')
    path += '/';
  path += host.empty() ? std::string_view(n.name) : host;
  return path;
}

}  // namespace keln::tk::volume
