/*
 * Writes the first track of a Video CD or Super Video CD. It measures the volume's later MPEG
 * tracks and builds the data track's ISO 9660 tree with Rock Ridge. It adds the disc's structure
 * folders and empty placeholder files, and turns the SEGMENT folder's stills into segment play
 * items. The session is written to a scratch folder with its start moved behind a reserved head of
 * descriptors, structure files and segment area. XA records then point the placeholders at the
 * structure files, MPEG tracks and segments. The head plus the session go straight to the target,
 * or, with Form1 sectors, to a scratch image that writeForm1Track turns into the target.
 */
#include "volume/videocd.h"

#include <kelnaw32/remover.h>

#include "volume/physical.h"

#include "core/userfiles.h"

#include <kelnaw32/sourcelimits.h>
#include <kelntk32/errors.h>

#include "imageoutput.h"
#include "iso/isowriter.h"
#include "xa/vcdfiles.h"
#include "xa/xaimage.h"

#include <sys/stat.h>

#include <strings.h>
#include <algorithm>
#include <cstring>
#include <system_error>

namespace keln::tk::volume {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kSector = 2048;
// A CD-ROM XA volume is marked in its primary descriptor.
constexpr std::size_t kXaMarkOffset = 16 * kSector + 1024;

// Returns the first child whose name matches without regard to case, or null. A user file that
// differs from a structure name only in case therefore still collides with it.
image::ImageNode* childNamed(image::ImageNode& folder, const std::string& name) {
  for (auto& child : folder.children)
    if (strcasecmp(child->name.c_str(), name.c_str()) == 0)
      return child.get();
  return nullptr;
}

// The folder `name` of the root, made when the track has none.
image::ImageNode* structureFolder(image::ImageNode& root, const std::string& name, Failure& f) {
  // An existing folder of that name is reused and keeps what the user put in it; a file of that
  // name fails the whole write instead of being replaced.
  if (image::ImageNode* have = childNamed(root, name)) {
    if (have->isDirectory())
      return have;
    refuse(f, TK_ERR_FS_UNSUPPORTED,
           "track 1: its file " + have->name + " takes the name of a folder of the disc's " +
               "Video CD structure");
    return nullptr;
  }
  // A new folder is read-only (0555) and takes the root's modification time for all three of its
  // times.
  auto folder = std::make_unique<image::ImageNode>();
  folder->kind = image::NodeKind::Directory;
  folder->name = name;
  folder->mode = S_IFDIR | 0555;
  folder->mtime = folder->atime = folder->ctime = root.mtime;
  root.children.push_back(std::move(folder));
  return root.children.back().get();
}

// An empty file of the structure whose record is pointed at its data later.
bool addPlaceholder(image::ImageNode& folder, const std::string& name, const fs::path& empty,
                    Failure& f) {
  // Any child of that name, file or folder, fails the write, so a placeholder never shares a name
  // with a user entry.
  if (childNamed(folder, name))
    return refuse(f, TK_ERR_FS_UNSUPPORTED,
                  "track 1: its file " + folder.name + "/" + name +
                      " takes the place of a file of the disc's Video CD structure");
  auto file = std::make_unique<image::ImageNode>();
  file->kind = image::NodeKind::File;
  file->name = name;
  // Every placeholder's source is the same empty scratch file of size 0. addXaAttributes later
  // points its record at the real data.
  file->source = empty;
  file->size = 0;
  file->mode = S_IFREG | 0444;
  folder.children.push_back(std::move(file));
  return true;
}

// The stills of the data track's SEGMENT folder, by name, become the disc's
// segment play items: each file checked as a still the disc takes, and
// taken out of the folder, whose files the structure names anew.
bool takeStills(image::ImageNode& root, image::VcdDisc& disc, std::vector<fs::path>& stills,
                Failure& f) {
  image::ImageNode* folder = childNamed(root, "SEGMENT");
  if (!folder || !folder->isDirectory())
    return true;
  // The folder is emptied here, so the placeholders added later under vcdSegmentName are its only
  // entries. The stills stay reachable through `stills`.
  std::vector<std::unique_ptr<image::ImageNode>> files = std::move(folder->children);
  folder->children.clear();
  // Name order, without regard to case, decides each still's item number and so its place in the
  // segment area.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    return strcasecmp(a->name.c_str(), b->name.c_str()) < 0;
  });
  uint32_t segments = 0;
  for (const auto& file : files) {
    const std::string named = "track 1: SEGMENT/" + file->name;
    if (file->isDirectory())
      return refuse(f, TK_ERR_FS_UNSUPPORTED,
                    named + ": SEGMENT holds the disc's still pictures, not folders");
    video::MpegFacts facts;
    std::string why;
    bool pal = false;
    bool highResolution = false;
    if (!video::probeMpeg(file->source, facts, why) ||
        !video::checkStill(facts, disc.svcd ? video::kSuperVideoCd : video::kVideoCd, pal,
                           highResolution, why))
      return refuse(f, TK_ERR_VIDEO_STREAM, named + " (" + file->source + "): " + why);
    image::VcdSegmentItem item;
    // The still's sectors as an MPEG track, less the front and rear margins, are rounded up to
    // whole segments with a minimum of one. For example, kVcdSegmentSectors + 1 sectors take 2
    // segments.
    const uint64_t sectors =
        image::mpegTrackSectors(file->size) - image::kMpegFrontMargin - image::kMpegRearMargin;
    item.segments = static_cast<uint32_t>(std::max<uint64_t>(
        1, (sectors + image::kVcdSegmentSectors - 1) / image::kVcdSegmentSectors));
    item.content =
        pal ? (highResolution ? image::kVcdSegmentPalHighResolution : image::kVcdSegmentPalStill)
            : (highResolution ? image::kVcdSegmentNtscHighResolution : image::kVcdSegmentNtscStill);
    // The total is cumulative, so the write fails on the first still that carries it past
    // kVcdMaxSegments.
    segments += item.segments;
    if (segments > image::kVcdMaxSegments)
      return refuse(f, TK_ERR_FS_UNSUPPORTED,
                    named + ": the stills take more than the " +
                        std::to_string(image::kVcdMaxSegments) + " segments a disc has");
    disc.items.push_back(item);
    stills.push_back(file->source);
  }
  return true;
}

}  // namespace

bool mpegStreamOf(const Volume& vol, const Track& t, std::string& stream, video::MpegFacts& facts,
                  std::string& why) {
  // Only the root's direct children count: zero or two entries fail, and so does a single folder.
  const std::vector<uint32_t>& files = t.tree.children(FileTree::kRoot);
  if (files.size() != 1 || t.tree.node(files.front()).isFolder()) {
    why = "an MPEG track holds one MPEG stream, its only file, and it holds " +
          std::to_string(files.size()) + " entries";
    return false;
  }
  stream = sourcePath(vol, t, files.front());
  return video::probeMpeg(stream, facts, why);
}

bool mpegTrackFitsACd(const std::string& stream, uint64_t streamBytes, std::string& why) {
  const uint64_t sectors = image::mpegTrackSectors(streamBytes);
  // A stream of exactly kLongestCdSectors sectors still fits.
  if (sectors <= keln::kLongestCdSectors)
    return true;
  why = stream + ": its MPEG track would take " + std::to_string(sectors) +
        " sectors, more than a CD can hold (" + std::to_string(keln::kLongestCdSectors) + ")";
  return false;
}

int32_t discFor(const video::MpegFacts& facts) {
  // Any codec other than mpeg1video, an empty name included, counts as Super Video CD.
  return facts.videoCodec == "mpeg1video" ? video::kVideoCd : video::kSuperVideoCd;
}

bool carriesVideoCd(const Volume& vol, const Track& t) {
  // Compares addresses, so only the Track object stored first in the volume qualifies, not a copy
  // of it.
  return !vol.tracks.empty() && &vol.tracks.front() == &t && t.type == TK_TRACK_VCD_DATA;
}

bool writeVideoCdTrack(const Volume& vol, const Track& t, const fs::path& target,
                       keln::Existing existing, uint32_t startSector, XaSectors sectors,
                       const TrackGap& gap, const ConversionProgress& progress, Failure& f) {
  // The MPEG tracks, measured before anything is written.
  image::VcdDisc disc;
  std::vector<uint64_t> streamBytes;
  std::vector<std::string> streams;
  // Every track after the first must be an MPEG track; any other kind fails before anything is
  // written.
  for (std::size_t i = 1; i < vol.tracks.size(); ++i) {
    const Track& mpeg = vol.tracks[i];
    const std::string track = "track " + std::to_string(i + 1) + ": ";
    if (!isMpegTrack(mpeg))
      return refuse(f, TK_ERR_FS_UNSUPPORTED,
                    track + "a Video CD holds its data track and MPEG tracks only");
    std::string stream, why;
    video::MpegFacts facts;
    if (!mpegStreamOf(vol, mpeg, stream, facts, why))
      return refuse(f, TK_ERR_VIDEO_STREAM, track + why);
    // Only the first MPEG track (track 2) decides Video CD or Super Video CD; the later tracks'
    // codecs are not compared with it.
    if (i == 1)
      disc.svcd = discFor(facts) == video::kSuperVideoCd;
    std::error_code ec;
    const uint64_t bytes = fs::file_size(stream, ec);
    if (ec)
      return refuse(f, TK_ERR_VIDEO_STREAM, track + stream + ": cannot be read: " + ec.message());
    image::VcdMpegTrack entry;
    // PAL means a frame rate strictly between 24.5 and 25.5: 25 is PAL, while 29.97 and 23.976 are
    // not.
    entry.pal = facts.frameRate > 24.5 && facts.frameRate < 25.5;
    entry.durationMs = facts.durationMs;
    disc.tracks.push_back(entry);
    streamBytes.push_back(bytes);
    streams.push_back(stream);
  }

  image::ImageNode root;
  image::ImageOptions options;
  if (!buildImageTree(vol, t, root, options, f))
    return false;
  // Rock Ridge leaves every record the room its XA field takes; a Joliet
  // tree would point at the structure's placeholders, not at its files.
  options.rockRidge = true;
  options.joliet = false;
  disc.album = options.volumeId;
  std::vector<fs::path> stills;
  if (!takeStills(root, disc, stills, f))
    return false;
  // Only with Form1 sectors does the second pass, writeForm1Track, run, and only it receives the
  // stills' form 2 runs.
  const bool raw = sectors == XaSectors::Form1;
  if (!stills.empty() && !raw)
    return refuse(f, TK_ERR_FS_UNSUPPORTED,
                  "track 1: its still pictures are segment play items in form 2 sectors, which "
                  "CDs alone have");

  keln::TemporaryFolder scratch;
  if (!makeScratchFolder(target, scratch, f))
    return false;
  const fs::path empty = scratch.path() / "empty";
  if (!writeUserFile(empty, {}, keln::Existing::Keep, f))
    return false;
  // This layout is used here only for folder and file names. The sectors and bytes are taken again
  // once segment and track positions are known.
  const std::vector<image::VcdFile> layout = image::vcdFiles(disc);
  for (const std::string& name : image::vcdFolders(disc))
    if (!structureFolder(root, name, f))
      return false;
  // The structure's own files go into the folder named by the first layout entry.
  image::ImageNode* own = childNamed(root, layout.front().folder);
  for (const image::VcdFile& file : layout)
    if (!addPlaceholder(*own, file.name, empty, f))
      return false;
  image::ImageNode* streamFolder = childNamed(root, image::vcdStreamFolder(disc));
  for (std::size_t i = 0; i < disc.tracks.size(); ++i)
    if (!addPlaceholder(*streamFolder, image::vcdStreamName(disc, i), empty, f))
      return false;
  // This pointer is dereferenced only when stills exist. In that case takeStills found SEGMENT as
  // a folder and emptied it, so it is not null.
  image::ImageNode* segmentFolder = childNamed(root, "SEGMENT");
  for (std::size_t i = 0; i < disc.items.size(); ++i)
    if (!addPlaceholder(*segmentFolder, image::vcdSegmentName(i), empty, f))
      return false;

  // The segment area follows the structure's files, the ISO 9660 session
  // lies behind both; the disc's first 64 KiB hold its volume descriptors.
  const uint32_t area = image::vcdSegmentArea(disc);
  const uint32_t segments = image::vcdSegmentCount(disc);
  disc.firstSegment = startSector + area;
  // With stills, the reserved head runs to the end of the segment area; without them, to the end
  // of the structure's files. For example, an area of A sectors with 2 segments reserves A + 2 ×
  // kVcdSegmentSectors sectors.
  const uint32_t reserved =
      segments ? area + segments * image::kVcdSegmentSectors : image::vcdFilesEnd(disc);
  // The session is laid out as if it began right after the reserved head, so its sector numbers
  // are absolute on the disc.
  options.startSector = startSector + reserved;
  const fs::path session = scratch.path() / "session.iso";
  image::IsoWriteResult result;
  // Writing the session is the first half of the progress: 3 of 4 done reports 37.
  image::Progress half = [&](uint64_t done, uint64_t total) {
    return !progress || progress(total ? static_cast<int>(done * 50 / total) : 0);
  };
  if (!image::writeIsoImage(root, options, session, half, result))
    return refuse(
        f,
        result.failure == image::IsoWriteError::Cancelled ? TK_ERR_INTERRUPTED : TK_ERR_CONVERSION,
        target.string() + ": " + result.error);
  const uint32_t sessionSectors = static_cast<uint32_t>(result.imageBytes / kSector);

  // Where the MPEG tracks lie, and the records that point at them.
  std::vector<image::XaPlacement> placements;
  // MPEG tracks follow the session, each after the gap the caller gives for its disc track number,
  // i + 2, since the data track is 1.
  uint32_t at = startSector + reserved + sessionSectors;
  for (std::size_t i = 0; i < disc.tracks.size(); ++i) {
    at += gap ? gap(i + 2) : 0;
    image::VcdMpegTrack& mpeg = disc.tracks[i];
    mpeg.start = at;
    mpeg.sectors = static_cast<uint32_t>(image::mpegTrackSectors(streamBytes[i]));
    // The entry point skips the front margin, so it lies kMpegFrontMargin sectors after the
    // track's start.
    mpeg.entry = at + image::kMpegFrontMargin;
    at += mpeg.sectors;
    placements.push_back({image::vcdStreamFolder(disc) + "/" + image::vcdStreamName(disc, i),
                          mpeg.start, mpeg.sectors * kSector, true});
  }
  // The layout is taken again after firstSegment and the MPEG track positions are filled in; these
  // are the bytes copied into the head below.
  const std::vector<image::VcdFile> files = image::vcdFiles(disc);
  for (const image::VcdFile& file : files)
    placements.push_back({file.folder + "/" + file.name, startSector + file.sector, file.size});
  std::vector<image::Form2Run> runs;
  uint32_t segment = 0;
  for (std::size_t i = 0; i < disc.items.size(); ++i) {
    // Segment offsets stay relative to the track for the form 2 runs and are made absolute with
    // startSector for the records. After a one-segment first item, the second starts at area +
    // kVcdSegmentSectors.
    const uint32_t first = area + segment * image::kVcdSegmentSectors;
    const uint32_t count = disc.items[i].segments * image::kVcdSegmentSectors;
    placements.push_back(
        {"SEGMENT/" + image::vcdSegmentName(i), startSector + first, count * kSector, true});
    runs.push_back({first, count, stills[i]});
    segment += disc.items[i].segments;
  }
  std::string error;
  // The XA records are patched into the session file already written, whose first sector lies at
  // startSector + reserved.
  if (!image::addXaAttributes(session, startSector + reserved, error, placements))
    return refuse(f, TK_ERR_CONVERSION, error);

  // The track's user data: the descriptors, the structure's files, the
  // segment area (its sectors made of the stills below), the session.
  const fs::path data = raw ? scratch.path() / "data.iso" : target;
  // The head covers all reserved sectors and is zero-filled. Only as much of the session's medium
  // head as fits is copied into it.
  std::vector<uint8_t> head(std::size_t{reserved} * kSector, 0);
  std::memcpy(head.data(), result.mediumHead.data(),
              std::min(head.size(), result.mediumHead.size()));
  // Sector 16 holds the primary descriptor, so byte 16 × 2048 + 1024 = 33792 gets the 8-byte XA
  // mark.
  std::memcpy(head.data() + kXaMarkOffset, "CD-XA001", 8);
  // The structure files are copied after the descriptors, each at its own sector, so they
  // overwrite whatever the medium head put there.
  for (const image::VcdFile& file : files)
    std::memcpy(head.data() + std::size_t{file.sector} * kSector, file.bytes.data(),
                file.bytes.size());
  image::ImageOutput out;
  image::ImageError failure;
  auto advance = [](uint64_t) { return true; };
  // The scratch image is opened with Keep; only the direct write to the target follows `existing`.
  if (!out.open(data, raw ? keln::Existing::Keep : existing, failure) ||
      !out.write(0, head.data(), head.size(), failure) ||
      !image::copyFileData(out, head.size(), session, 0, result.imageBytes,
                           image::SourceExtent::Part, advance, failure) ||
      !out.commit(head.size() + result.imageBytes, failure))
    return refuse(f, failure.code ? failure.code : TK_ERR_CONVERSION, failure.text);
  // Without Form1 sectors no second pass runs, so the progress ends at 50.
  if (!raw)
    return true;
  image::Progress rest = [&](uint64_t done, uint64_t total) {
    return !progress || progress(50 + (total ? static_cast<int>(done * 50 / total) : 0));
  };
  // The second pass turns the user-data image into the target, taking the runs' sectors from the
  // stills, and reports progress from 50 to 100.
  if (!image::writeForm1Track(data, target, existing, startSector, rest, error, runs))
    return refuse(f, TK_ERR_CONVERSION, error);
  return true;
}

}  // namespace keln::tk::volume
