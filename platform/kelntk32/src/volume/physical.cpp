#include "volume/physical.h"

#include "cdtext/block.h"
#include "core/userfiles.h"
#include "discs/cuesheet.h"
#include "discs/discfolder.h"
#include "discs/wavedata.h"
#include "video/mpegprobe.h"
#include "volume/audiodecoder.h"
#include "volume/names.h"
#include "volume/volumefile.h"
#include "volume/wavefile.h"

#include <kelnaw32/remover.h>
#include <kelntk32/errors.h>

#include "bridge/bridgeimage.h"
#include "iso/isowriter.h"
#include "sourceend.h"
#include "udf/udfimage.h"
#include "xa/xaimage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>

namespace keln::tk::volume {

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kFourGiB = uint64_t{4} << 30;
constexpr uint64_t kDataSectorBytes = 2048;
// The gap before an MPEG track that follows another track, in its image.
constexpr uint32_t kMpegImagePregap = 150;

uint32_t mpegPregap(std::size_t number) {
  return number > 1 ? kMpegImagePregap : 0;
}
// DVD-Video players read UDF 1.02, whatever revision data tracks get.
constexpr uint16_t kVideoUdfRevision = 0x102;
// Packet writing needs what UDF 1.50 brought.
constexpr uint16_t kPacketUdfRevision = 0x150;

std::string trackLabel(std::size_t number) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "track%02zu", number);
  return buf;
}

template <std::size_t N>
std::string text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

bool isVideoTrack(const Track& t) {
  return t.type == TK_TRACK_VIDEO_ISO_UDF || t.type == TK_TRACK_DVDVIDEO_HYBRID;
}

uint16_t udfRevisionOf(const Track& t) {
  return isVideoTrack(t) ? kVideoUdfRevision : t.udfRevision;
}

// Whether the stream of MPEG track `number` (its only file, as it is now)
// makes a track no longer than a CD holds. A track without exactly one file
// is refused when its stream is read.
bool mpegTrackFits(const Volume& vol, const Track& t, std::size_t number, Failure& f) {
  const std::vector<uint32_t>& files = t.tree.children(FileTree::kRoot);
  if (files.size() != 1)
    return true;
  const std::string stream = sourcePath(vol, t, files.front());
  struct stat st {};
  std::string why;
  if (::stat(stream.c_str(), &st) != 0 ||
      mpegTrackFitsACd(stream, static_cast<uint64_t>(st.st_size), why))
    return true;
  return refuse(f, TK_ERR_VIDEO_STREAM, "track " + std::to_string(number) + ": " + why);
}

// Whether track `number` can become an image with every file system it asks
// for; the refusal says why.
bool convertible(const Volume& vol, const Track& t, std::size_t number, Failure& f) {
  const std::string track = "track " + std::to_string(number) + ": ";
  switch (t.kind()) {
    case TrackKind::Audio:
      return true;
    case TrackKind::Data:
    case TrackKind::DataUdf: {
      if (hasHfs(t.type) && (!t.fs.iso9660 || t.fs.udf))
        return refuse(f, TK_ERR_FS_UNSUPPORTED,
                      track +
                          "its HFS+ side is written beside ISO 9660 alone; the track is not "
                          "converted rather than written without it");
      if (!t.fs.udf)
        return true;
      image::ImageError error;
      const uint16_t revision = udfRevisionOf(t);
      if (!image::udfRevisionSupported(revision, error))
        return refuse(f, error.code, track + error.text);
      const bool packets = t.writeKind == 1 || t.writeKind == 2;
      if (packets && revision < kPacketUdfRevision)
        return refuse(f, TK_ERR_UDF_REVISION,
                      track + "Packet-written UDF tracks need UDF revision 1.50 or later");
      if (t.boot && !t.fs.iso9660)
        return refuse(f, TK_ERR_FS_UNSUPPORTED,
                      track +
                          "a boot image is an El Torito entry of ISO 9660, which is switched "
                          "off for the track");
      return true;
    }
    case TrackKind::Xa:
    case TrackKind::Cdi:
      if (!t.fs.iso9660)
        return refuse(f, TK_ERR_FS_UNSUPPORTED,
                      track +
                          "a CD-ROM XA or CD-I track keeps its XA attributes in ISO 9660, which "
                          "is switched off for the track");
      return true;
    case TrackKind::VideoCd:
      // An MPEG track's stream is checked when it is read; what it takes of
      // a CD before anything is written.
      if (isMpegTrack(t))
        return mpegTrackFits(vol, t, number, f);
      if (!t.fs.iso9660)
        return refuse(f, TK_ERR_FS_UNSUPPORTED,
                      track +
                          "a Video CD's data track is ISO 9660 with XA attributes, which is "
                          "switched off for the track");
      return true;
  }
  return true;
}

// Why the source of an empty file cannot be written as one: it holds bytes
// all the same (the kernel's files under /proc), or cannot be read.
std::string emptySourceProblem(const std::string& source) {
  const int fd = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return "cannot be read";
  const image::SourceEnd end = image::sourceEnd(fd, 0);
  ::close(fd);
  return image::sourceEndProblem(end, 0);
}

bool addNodes(const Volume& vol, const Track& t, uint32_t index, image::ImageNode& into,
              bool& large, Failure& f) {
  for (uint32_t child : t.tree.children(index)) {
    const FsNode& n = t.tree.node(child);
    auto node = std::make_unique<image::ImageNode>();
    node->name = n.name;
    node->mode = (n.isFolder() ? S_IFDIR : S_IFREG) | (n.mode & 07777);
    node->uid = n.uid;
    node->gid = n.gid;
    node->mtime = node->atime = node->ctime = n.mtime;
    if (n.isFolder()) {
      node->kind = image::NodeKind::Directory;
      if (!addNodes(vol, t, child, *node, large, f))
        return false;
    } else {
      node->kind = image::NodeKind::File;
      if (n.flags & kNodeOnDisc) {
        // Only a writer that continues the disc's earlier session takes it.
        node->onMedium = true;
        node->size = n.size;
        into.children.push_back(std::move(node));
        continue;
      }
      node->source = sourcePath(vol, t, child);
      struct stat st {};
      if (::stat(node->source.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return refuse(f, TK_ERR_HOST_PATH,
                      t.tree.shownPath(child) + ": its source " + node->source + " " +
                          (errno == ELOOP ? "is a symbolic-link loop" : "is gone or not a file"));
      if (::access(node->source.c_str(), R_OK) != 0)
        return refuse(f, TK_ERR_HOST_PATH,
                      t.tree.shownPath(child) + ": its source " + node->source + " cannot be read");
      // The track was planned with the size the file had when it was
      // added; a file of another size now would be written short or long.
      if (static_cast<uint64_t>(st.st_size) != n.size)
        return refuse(f, TK_ERR_HOST_PATH,
                      t.tree.shownPath(child) + ": its source " + node->source +
                          " has changed size since it was added: " + std::to_string(st.st_size) +
                          " bytes instead of " + std::to_string(n.size));
      // A writer reads nothing of an empty file, so its bytes are looked
      // at here; a larger file's end is checked as it is copied.
      if (n.size == 0)
        if (std::string why = emptySourceProblem(node->source); !why.empty())
          return refuse(f, TK_ERR_HOST_PATH,
                        t.tree.shownPath(child) + ": its source " + node->source + " " + why);
      node->size = n.size;
      large = large || node->size >= kFourGiB;
    }
    into.children.push_back(std::move(node));
  }
  return true;
}

// Writes the image of a data track: ISO 9660 alone, UDF alone, or the
// bridge of both, as its file systems ask. Each writer puts the image in
// place only when it is whole.
bool writeDataImage(const Track& t, const image::ImageNode& root, image::ImageOptions options,
                    const fs::path& target, keln::Existing existing,
                    const ConversionProgress& progress, Failure& f) {
  options.existing = existing;
  image::Progress report = [&](uint64_t done, uint64_t total) {
    return !progress || progress(total ? static_cast<int>(done * 100 / total) : 0);
  };
  // A writer's failure of the image file itself names the file already.
  auto failed = [&](uint32_t code, const std::string& text) {
    return refuse(f, code,
                  text.rfind(target.string(), 0) == 0 ? text : target.string() + ": " + text);
  };
  if (!options.udf) {
    image::IsoWriteResult result;
    if (!image::writeIsoImage(root, options, target, report, result))
      return failed(result.failure == image::IsoWriteError::Cancelled ? TK_ERR_INTERRUPTED
                                                                      : TK_ERR_CONVERSION,
                    result.error);
    return true;
  }
  image::ImageError error;
  const bool written = options.iso9660 ? image::writeBridgeImage(root, options, isVideoTrack(t),
                                                                 target, report, error)
                                       : image::writeUdfImage(root, options, target, report, error);
  return written || failed(error.code, error.text);
}

bool writeAudio(const Volume& vol, const Track& t, const fs::path& target, keln::Existing existing,
                const ConversionProgress& progress, Failure& f) {
  uint64_t total = 0;
  for (uint32_t child : t.tree.children(FileTree::kRoot))
    total += uint64_t{t.tree.node(child).audioSectors} * kCdSectorBytes;
  WaveWriter out;
  std::string error;
  if (!out.open(target, existing, f))
    return false;
  for (uint32_t child : t.tree.children(FileTree::kRoot)) {
    uint32_t code = 0;
    if (!decodeToWave(sourcePath(vol, t, child), out, total, progress, code, error))
      return refuse(f, code, error);
  }
  if (!out.padToSector(error) || !out.finish(error))
    return refuse(f, TK_ERR_FILE_IO, error);
  return true;
}

// Whether the writer of the user's files would write `target` by
// `existing`; its refusal as refuseUserFile words it when not.
bool mayWrite(const fs::path& target, keln::Existing existing, Failure& f) {
  switch (keln::nameUse(target)) {
    case keln::NameUse::Free:
      return true;
    case keln::NameUse::RegularFile:
      return existing == keln::Existing::Replace || refuseUserFile(f, target, EEXIST);
    case keln::NameUse::Link:
      return refuseUserFile(f, target, ELOOP);
    case keln::NameUse::Folder:
      return refuseUserFile(f, target, EISDIR);
    case keln::NameUse::Other:
      break;
  }
  return refuseUserFile(f, target, existing == keln::Existing::Keep ? EEXIST : EINVAL);
}

}  // namespace

std::string imageFileName(const Track& t, std::size_t number) {
  const char* extension = t.kind() == TrackKind::Audio ? ".wav"
                          : writtenAsMode2(t)          ? ".bin"
                                                       : ".iso";
  return trackLabel(number) + extension;
}

bool makeScratchFolder(const fs::path& target, keln::TemporaryFolder& scratch, Failure& f) {
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::string why;
  if (scratch.make(folder, ".keln-scratch-", why))
    return true;
  return refuse(f, TK_ERR_FILE_IO, "a scratch folder for " + target.string() + ": " + why);
}

bool writeXaImage(const Volume& vol, const Track& t, const fs::path& target,
                  keln::Existing existing, uint32_t startSector, XaSectors sectors,
                  const ConversionProgress& progress, Failure& f, const TrackGap& gap) {
  if (carriesVideoCd(vol, t))
    return writeVideoCdTrack(vol, t, target, existing, startSector, sectors, gap, progress, f);
  image::ImageNode root;
  image::ImageOptions options;
  if (!buildImageTree(vol, t, root, options, f))
    return false;
  // Rock Ridge leaves every record the room its XA field takes.
  options.rockRidge = true;
  options.startSector = startSector;
  // The ISO 9660 image gets its XA fields in the scratch folder: as form 1
  // sectors it is a step on the way, as user data it then takes the image's
  // name whole.
  const bool raw = sectors == XaSectors::Form1;
  keln::TemporaryFolder scratch;
  if (!makeScratchFolder(target, scratch, f))
    return false;
  const fs::path iso = scratch.path() / "image.iso";
  image::IsoWriteResult result;
  image::Progress half = [&](uint64_t done, uint64_t total) {
    return !progress || progress(total ? static_cast<int>(done * 50 / total) : 0);
  };
  if (!image::writeIsoImage(root, options, iso, half, result))
    return refuse(
        f,
        result.failure == image::IsoWriteError::Cancelled ? TK_ERR_INTERRUPTED : TK_ERR_CONVERSION,
        target.string() + ": " + result.error);
  std::string error;
  if (!image::addXaAttributes(iso, startSector, error))
    return refuse(f, TK_ERR_CONVERSION, error);
  if (!raw)
    return keln::landUserFile(iso, target, existing) || refuseUserFile(f, target, errno);
  image::Progress rest = [&](uint64_t done, uint64_t total) {
    return !progress || progress(50 + (total ? static_cast<int>(done * 50 / total) : 0));
  };
  if (!image::writeForm1Track(iso, target, existing, startSector, rest, error))
    return refuse(f, TK_ERR_CONVERSION, error);
  return true;
}

bool writeMpegTrack(const Volume& vol, const Track& t, std::size_t number, const fs::path& target,
                    keln::Existing existing, uint32_t startSector,
                    const ConversionProgress& progress, Failure& f, uint32_t pregap) {
  const std::string track = "track " + std::to_string(number) + ": ";
  std::string stream;
  video::MpegFacts facts;
  std::string why;
  if (!mpegStreamOf(vol, t, stream, facts, why))
    return refuse(f, TK_ERR_VIDEO_STREAM, track + why);
  if (!mpegTrackFits(vol, t, number, f))
    return false;
  // The volume's first MPEG track says which disc it is; its frame rate the
  // standard of each stream.
  int32_t disc = discFor(facts);
  std::string firstSays;
  for (std::size_t i = 0; i < vol.tracks.size(); ++i) {
    const Track& first = vol.tracks[i];
    if (!isMpegTrack(first))
      continue;
    if (&first == &t)
      break;
    std::string firstStream, ignored;
    video::MpegFacts firstFacts;
    if (mpegStreamOf(vol, first, firstStream, firstFacts, ignored)) {
      disc = discFor(firstFacts);
      firstSays = "track " + std::to_string(i + 1) + ", the first MPEG track, makes the disc " +
                  (disc == video::kVideoCd ? "a Video CD" : "an SVCD") + "; ";
    }
    break;
  }
  const int32_t standard =
      facts.frameRate > 24.5 && facts.frameRate < 25.5 ? video::kPal : video::kNtsc;
  if (!video::checkMpeg(facts, disc, standard, why))
    return refuse(f, TK_ERR_VIDEO_STREAM, track + firstSays + stream + ": " + why);
  std::string error;
  image::Progress bytes = [&](uint64_t done, uint64_t total) {
    return !progress || progress(total ? static_cast<int>(done * 100 / total) : 0);
  };
  if (!image::writeForm2Track(stream, target, existing, startSector, bytes, error, pregap))
    return refuse(f, TK_ERR_CONVERSION, track + error);
  return true;
}

fs::path imageFolder(const OpenVolume& v) {
  return v.file().parent_path() / (v.file().stem().string() + ".images");
}

std::string imageOwner(const OpenVolume& v) {
  return v.file().stem().string();
}

bool makeFolderFor(const OpenVolume& v, const fs::path& folder, std::string& why) {
  std::error_code ec;
  if (fs::is_directory(folder, ec))
    return true;
  if (folder.lexically_normal() == imageFolder(v).lexically_normal())
    return keln::makeOwnedFolder(folder, imageOwner(v), why);
  fs::create_directories(folder, ec);
  if (ec)
    why = folder.string() + ": cannot be made: " + ec.message();
  return !ec;
}

void noteWrittenImage(const OpenVolume& v, const fs::path& file) {
  if (file.parent_path().lexically_normal() != imageFolder(v).lexically_normal())
    return;
  std::string why;
  // A file that is not recorded (the folder is another's, or the record
  // cannot be added) stays when the volume is deleted, and that says so.
  (void)keln::noteWritten(imageFolder(v), file.filename().string(), imageOwner(v), why);
}

bool buildImageTree(const Volume& vol, const Track& t, image::ImageNode& root,
                    image::ImageOptions& options, Failure& f) {
  root = image::ImageNode{};
  root.kind = image::NodeKind::Directory;
  root.mode = S_IFDIR | (t.tree.node(FileTree::kRoot).mode & 07777);
  root.uid = t.tree.node(FileTree::kRoot).uid;
  root.gid = t.tree.node(FileTree::kRoot).gid;
  bool large = false;
  if (!addNodes(vol, t, FileTree::kRoot, root, large, f))
    return false;

  const TrackParams_t& p = t.params;
  options = image::ImageOptions{};
  options.iso9660 = t.fs.iso9660;
  options.joliet = t.fs.iso9660 && t.fs.joliet;
  options.rockRidge = t.fs.iso9660 && p.AddRockRidgeInfo != 0;
  options.udf = t.fs.udf;
  options.udfRevision = udfRevisionOf(t);
  options.hfsPlus = hasHfs(t.type) && options.iso9660 && !options.udf;
  options.isoLevel = large ? 3 : levelOneNames(nameHandling(t)) ? 1 : 2;
  options.volumeId = text(p.VolumeIdentifier);
  if (options.volumeId.empty())
    options.volumeId = vol.name;
  options.volumeSetId = vol.name;
  options.systemId = text(p.SystemIdentifier);
  options.publisherId = text(p.PublisherIdentifier);
  options.preparerId = text(p.DataPreparerIdentifier);
  options.applicationId = text(p.ApplicationIdentifier);
  options.copyrightFile = text(p.CopyrightFileIdentifier);
  options.abstractFile = text(p.AbstractFileIdentifier);
  options.biblioFile = text(p.BibliographicFileIdentifier);

  if (t.boot) {
    struct stat st {};
    if (::stat(t.boot->source.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      return refuse(f, TK_ERR_HOST_PATH,
                    "the boot image " + t.boot->source + " is gone or not a file");
    // The boot image is a file of the root, under a name no entry has.
    std::string name = "boot.img";
    for (unsigned n = 1; t.tree.find(FileTree::kRoot, name) != kNoIndex; ++n)
      name = "boot" + std::to_string(n) + ".img";
    auto node = std::make_unique<image::ImageNode>();
    node->kind = image::NodeKind::File;
    node->name = name;
    node->source = t.boot->source;
    node->size = static_cast<uint64_t>(st.st_size);
    node->mode = S_IFREG | 0444;
    node->mtime = node->atime = node->ctime = st.st_mtim.tv_sec;
    root.children.push_back(std::move(node));
    image::BootEntry entry;
    entry.imagePath = name;
    std::string catalog = "boot.catalog";
    for (unsigned n = 1; t.tree.find(FileTree::kRoot, catalog) != kNoIndex; ++n)
      catalog = "boot" + std::to_string(n) + ".catalog";
    entry.catalogPath = catalog;
    entry.emulation = static_cast<image::BootEntry::Emulation>(t.boot->mediaType);
    options.boot.push_back(entry);
  }
  return true;
}

namespace {

// The sectors the image file `image` of track `t` holds as the CUE sheet
// names it: raw sectors of 2352 bytes for mode 2, CD audio behind a WAV
// header, 2048-byte sectors else.
uint64_t sectorsIn(const Track& t, const fs::path& image) {
  std::error_code ec;
  const uint64_t bytes = fs::file_size(image, ec);
  if (ec)
    return 0;
  if (t.external) {
    const uint64_t from = std::min(bytes, t.external->offset);
    const uint64_t length = t.external->length ? t.external->length : bytes - from;
    return t.external->sectorSize ? length / t.external->sectorSize : 0;
  }
  if (t.kind() == TrackKind::Audio)
    return bytes > discs::kWaveHeaderBytes ? (bytes - discs::kWaveHeaderBytes) / kCdSectorBytes : 0;
  return bytes / (writtenAsMode2(t) ? kCdSectorBytes : kDataSectorBytes);
}

// Writes track `number`'s image to `out`, its first sector being the sector
// `startSector` of the images laid end to end. Only an MPEG track's sectors
// depend on where it lies: their headers carry the disc's addresses, and a
// Video CD's structure in the data track before them points there. As on a
// disc, an MPEG track after the first lies behind a gap of 2 seconds, which
// its image holds before the track.
bool writeTrackImage(OpenVolume& v, std::size_t number, const fs::path& out,
                     keln::Existing existing, uint32_t startSector,
                     const ConversionProgress& progress, Failure& f) {
  const Track& t = v.vol.tracks[number - 1];
  if (t.kind() == TrackKind::Audio)
    return writeAudio(v.vol, t, out, existing, progress, f);
  if (writtenAsXa(t))
    return writeXaImage(v.vol, t, out, existing, 0, XaSectors::Form1, progress, f,
                        [](std::size_t) { return kMpegImagePregap; });
  if (isMpegTrack(t))
    return writeMpegTrack(v.vol, t, number, out, existing, startSector, progress, f,
                          mpegPregap(number));
  image::ImageNode root;
  image::ImageOptions options;
  return buildImageTree(v.vol, t, root, options, f) &&
         writeDataImage(t, root, options, out, existing, progress, f);
}

// The sector where track `number`'s image starts when the volume's images
// lie end to end, as its CUE sheet lays them: the images the tracks before
// it have, or would have (an earlier track without one is written to a
// scratch folder beside `out`, measured and removed).
bool startInImages(OpenVolume& v, std::size_t number, const fs::path& out,
                   const ConversionProgress& progress, uint32_t& start, Failure& f) {
  uint64_t at = 0;
  for (std::size_t i = 0; i + 1 < number; ++i) {
    const Track& t = v.vol.tracks[i];
    std::string stream, why;
    video::MpegFacts facts;
    std::error_code ec;
    if (t.external) {
      at += sectorsIn(t, t.external->file);
    } else if (!t.physicalImage.empty() && fs::is_regular_file(t.physicalImage, ec)) {
      at += sectorsIn(t, t.physicalImage);
    } else if (isMpegTrack(t)) {
      if (!mpegStreamOf(v.vol, t, stream, facts, why))
        return refuse(f, TK_ERR_VIDEO_STREAM, "track " + std::to_string(i + 1) + ": " + why);
      at += mpegPregap(i + 1) + image::mpegTrackSectors(fs::file_size(stream, ec));
    } else if (t.kind() == TrackKind::Audio) {
      for (uint32_t child : t.tree.children(FileTree::kRoot))
        at += t.tree.node(child).audioSectors;
    } else {
      keln::TemporaryFolder scratch;
      if (!convertible(v.vol, t, i + 1, f) || !makeScratchFolder(out, scratch, f))
        return false;
      const fs::path measured = scratch.path() / imageFileName(t, i + 1);
      auto still = [&](int) { return !progress || progress(0); };
      if (!writeTrackImage(v, i + 1, measured, keln::Existing::Keep, 0, still, f))
        return false;
      at += sectorsIn(t, measured);
    }
  }
  start = static_cast<uint32_t>(at);
  return true;
}

bool convertAt(OpenVolume& v, std::size_t number, const std::string& target,
               keln::Existing existing, const std::optional<uint32_t>& knownStart,
               const ConversionProgress& progress, Failure& f) {
  if (number == 0 || number > v.vol.tracks.size())
    return refuse(f, TK_ERR_NO_TRACK, "the volume has no track " + std::to_string(number));
  Track& t = v.vol.tracks[number - 1];
  if (!t.isVirtual())
    return refuse(f, TK_ERR_TRACK_KIND,
                  "track " + std::to_string(number) + " is a physical image already");
  if (!convertible(v.vol, t, number, f))
    return false;
  fs::path out = target;
  if (out.empty())
    out = imageFolder(v) / imageFileName(t, number);
  else if (out.is_relative())
    out = v.file().parent_path() / out;
  if (std::string why; !makeFolderFor(v, out.parent_path(), why))
    return refuse(f, TK_ERR_FILE_IO, why);
  // A name that is not the conversion's to take stops it before the work.
  if (!mayWrite(out, existing, f))
    return false;
  uint32_t start = knownStart.value_or(0);
  if (!knownStart && isMpegTrack(t) && !startInImages(v, number, out, progress, start, f))
    return false;
  if (!writeTrackImage(v, number, out, existing, start, progress, f))
    return false;
  noteWrittenImage(v, out);
  // The volume keeps only images in its own folder (a volume file from
  // elsewhere may name no others); one written elsewhere is the caller's.
  if (liesIn(out, v.file().parent_path()) && linkOnTheWay(out, v.file().parent_path()).empty())
    t.physicalImage = out.lexically_normal().string();
  else
    t.physicalImage.clear();
  return true;
}

}  // namespace

bool convertTrack(OpenVolume& v, std::size_t number, const std::string& target,
                  keln::Existing existing, const ConversionProgress& progress, Failure& f) {
  return convertAt(v, number, target, existing, std::nullopt, progress, f);
}

bool convertVolume(OpenVolume& v, const std::string& folder, keln::Existing existing,
                   const ConversionProgress& progress, Failure& f) {
  const fs::path into = folder.empty() ? imageFolder(v) : fs::path(folder);
  if (v.vol.tracks.empty())
    return refuse(f, TK_ERR_NO_TRACK, "the volume has no track to convert");
  // Every track, and every name the conversion takes, is checked before the
  // first image is written: a file there that is not the conversion's to
  // replace stops it with nothing changed.
  for (std::size_t i = 0; i < v.vol.tracks.size(); ++i)
    if (const Track& t = v.vol.tracks[i]; t.isVirtual() && !convertible(v.vol, t, i + 1, f))
      return false;
  std::vector<fs::path> names;
  for (std::size_t i = 0; i < v.vol.tracks.size(); ++i)
    if (v.vol.tracks[i].isVirtual())
      names.push_back(into / imageFileName(v.vol.tracks[i], i + 1));
  names.push_back(into / (v.vol.name + ".cue"));
  if (v.vol.cdText && v.vol.cdText->Enabled && !cdtext::fromBlock(*v.vol.cdText).empty())
    names.push_back(into / (v.vol.name + ".cdt"));
  for (const fs::path& name : names)
    if (!mayWrite(name, existing, f))
      return false;
  const std::size_t count = v.vol.tracks.size();
  // Where each image starts with the images end to end.
  uint64_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Track& t = v.vol.tracks[i];
    if (!t.isVirtual()) {
      at += sectorsIn(t, t.external->file);
      continue;
    }
    auto part = [&](int percent) {
      return !progress || progress(static_cast<int>((i * 100 + percent) / count));
    };
    const fs::path image = into / imageFileName(t, i + 1);
    if (!convertAt(v, i + 1, image.string(), existing, static_cast<uint32_t>(at), part, f))
      return false;
    at += sectorsIn(t, image);
  }
  // The CD-Text goes whole as the lead-in's packs beside the sheet, which
  // names them; the sheet repeats the texts that CUE readers take.
  std::string cdTextFile;
  if (v.vol.cdText && v.vol.cdText->Enabled) {
    const cdtext::CdText text = cdtext::fromBlock(*v.vol.cdText);
    if (!text.empty()) {
      cdTextFile = v.vol.name + ".cdt";
      std::string packs, error;
      if (!discs::cdTextPackFile(text, 1, static_cast<uint32_t>(count), packs, error))
        return refuse(f, TK_ERR_FILE_IO, error);
      if (!writeUserFile(into / cdTextFile, packs, existing, f))
        return false;
      noteWrittenImage(v, into / cdTextFile);
    }
  }
  const fs::path sheet = into / (v.vol.name + ".cue");
  if (!writeUserFile(sheet, cueSheet(v.vol, cdTextFile), existing, f))
    return false;
  noteWrittenImage(v, sheet);
  return true;
}

std::string cueSheet(const Volume& vol, const std::string& cdTextFile) {
  std::string out;
  auto quoted = [](std::string_view s, std::size_t maxBytes = discs::kMaxCueText) {
    return "\"" + discs::cueText(s, maxBytes) + "\"";
  };
  if (const std::string mcn = text(vol.params.MediaCatalogCode); !mcn.empty())
    out += "CATALOG " + mcn + "\n";
  const TKCDTextDiscInfo_t* cd = vol.cdText && vol.cdText->Enabled ? vol.cdText.get() : nullptr;
  if (cd) {
    if (std::string s = text(cd->Disc.Title); !s.empty())
      out += "TITLE " + quoted(s) + "\n";
    if (std::string s = text(cd->Disc.Performer); !s.empty())
      out += "PERFORMER " + quoted(s) + "\n";
  }
  if (!cdTextFile.empty())
    out += "CDTEXTFILE " + quoted(cdTextFile) + "\n";
  for (std::size_t i = 0; i < vol.tracks.size(); ++i) {
    const Track& t = vol.tracks[i];
    const bool audio = t.kind() == TrackKind::Audio;
    std::string file, mode;
    if (t.external) {
      file = t.external->file;
      const uint16_t size = t.external->sectorSize;
      mode = audio          ? "AUDIO"
             : size == 2048 ? "MODE1/2048"
             : size == 2336 ? "MODE2/2336"
                            : "MODE2/2352";
    } else {
      // The conversion has just written each virtual track's image beside
      // the sheet under this name, whichever image the volume remembers
      // (it forgets those written outside its own folder).
      file = imageFileName(t, i + 1);
      mode = audio ? "AUDIO" : writtenAsMode2(t) ? "MODE2/2352" : "MODE1/2048";
    }
    char number[24];
    std::snprintf(number, sizeof number, "%02zu", i + 1);
    out += "FILE " + quoted(file, discs::kMaxCueFileName) +
           (audio && !t.external ? " WAVE\n" : " BINARY\n");
    out += std::string("  TRACK ") + number + " " + mode + "\n";
    if (audio) {
      if (cd && i + 1 < 100) {
        if (std::string s = text(cd->Entries[i + 1].Title); !s.empty())
          out += "    TITLE " + quoted(s) + "\n";
        if (std::string s = text(cd->Entries[i + 1].Performer); !s.empty())
          out += "    PERFORMER " + quoted(s) + "\n";
      }
      if (std::string isrc = text(t.params.ISRC); !isrc.empty())
        out += "    ISRC " + isrc + "\n";
      if (const unsigned pause = t.params.PauseFrames; pause > 0) {
        char gap[16];
        std::snprintf(gap, sizeof gap, "%02u:%02u:%02u", pause / 4500, pause / 75 % 60, pause % 75);
        out += std::string("    PREGAP ") + gap + "\n";
      }
    }
    if (t.isVirtual() && isMpegTrack(t) && mpegPregap(i + 1))
      out += "    INDEX 00 00:00:00\n    INDEX 01 " + discs::cueTime(mpegPregap(i + 1)) + "\n";
    else
      out += "    INDEX 01 00:00:00\n";
  }
  return out;
}

}  // namespace keln::tk::volume
