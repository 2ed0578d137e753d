#include "jobs/volumeplan.h"

#include "bridge/bridgeimage.h"
#include "cdtext/block.h"
#include "discs/wavedata.h"
#include "discs/wholesectors.h"
#include "iso/isowriter.h"
#include "jobs/earliersession.h"
#include "volume/physical.h"

#include <kelntk32/errors.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace keln::tk::jobs {

namespace fs = std::filesystem;
using discs::TrackMode;
using volume::Track;
using volume::TrackKind;

namespace {

// The track files a job makes go to its own staging folder, under names
// only the job gives.
constexpr keln::Existing kStaged = keln::Existing::Replace;
constexpr uint32_t kDataPregap = 150;
constexpr uint64_t kLargestSingleExtent = 0xFFFFFFFFull;

template <std::size_t N>
std::string text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

std::string label(std::size_t number) {
  return "track " + std::to_string(number);
}

// The Q sub-channel control bits of TrackParams_t.TrackControl.
uint8_t controlBits(uint8_t trackControl) {
  uint8_t c = 0;
  if (trackControl & 0x10)
    c |= 0x1;
  if (trackControl & 0x20)
    c |= 0x2;
  if (trackControl & 0x80)
    c |= 0x8;
  return c;
}

bool fileBytes(const fs::path& file, uint64_t& size, Failure& f) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return refuse(f, TK_ERR_HOST_PATH, file.string() + " is gone or not a file");
  size = static_cast<uint64_t>(st.st_size);
  return true;
}

// A WAV file of CD audio as a track's source.
bool waveSource(const fs::path& file, bool temporary, TrackSource& src, Failure& f) {
  uint64_t size = 0;
  if (!fileBytes(file, size, f))
    return false;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return refuse(f, TK_ERR_HOST_PATH, file.string() + ": " + std::strerror(errno));
  std::string error;
  const bool ok = discs::findCdWaveData(fd, size, src.offset, src.bytes, error);
  ::close(fd);
  if (!ok)
    return refuse(f, TK_ERR_AUDIO, file.string() + ": " + error);
  src.file = file;
  src.fileMode = TrackMode::Audio;
  src.temporary = temporary;
  return true;
}

// The one file of an audio track when it is a WAV file of CD audio already,
// which then is the track's source as it is: decoding it would give the same
// samples. Empty otherwise.
std::string cdWaveOf(const volume::Volume& vol, const Track& t) {
  const auto& files = t.tree.children(volume::FileTree::kRoot);
  if (files.size() != 1)
    return {};
  const std::string file = volume::sourcePath(vol, t, files.front());
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return {};
  struct stat st {};
  uint64_t offset = 0, bytes = 0;
  std::string error;
  const bool wave =
      ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      discs::findCdWaveData(fd, static_cast<uint64_t>(st.st_size), offset, bytes, error);
  ::close(fd);
  return wave ? file : std::string();
}

// A data image (2048-byte sectors) as a track's source.
// An image file of whole sectors of `mode` as a track's source.
bool sectorSource(const fs::path& file, bool temporary, TrackMode mode, TrackSource& src,
                  Failure& f) {
  uint64_t size = 0;
  if (!fileBytes(file, size, f))
    return false;
  if (std::string why; !discs::wholeSectors(file.string(), size, discs::fileSectorBytes(mode), why))
    return refuse(f, TK_ERR_CONVERSION, why);
  src.file = file;
  src.offset = 0;
  src.bytes = size;
  src.fileMode = mode;
  src.temporary = temporary;
  return true;
}

bool imageSource(const fs::path& file, bool temporary, TrackSource& src, Failure& f) {
  return sectorSource(file, temporary, TrackMode::Mode1, src, f);
}

// A physical track's image file as a track's source.
bool externalSource(const Track& t, std::size_t number, TrackSource& src, Failure& f) {
  const volume::ExternalImage& e = *t.external;
  uint64_t size = 0;
  if (!fileBytes(e.file, size, f))
    return false;
  if (e.offset > size)
    return refuse(f, TK_ERR_HOST_PATH, e.file + " is shorter than the track's offset");
  src.file = e.file;
  src.offset = e.offset;
  src.bytes = e.length ? e.length : size - e.offset;
  if (e.offset + src.bytes > size)
    return refuse(f, TK_ERR_HOST_PATH, e.file + " is shorter than " + label(number));
  const bool audio = t.kind() == TrackKind::Audio;
  const bool mode2 =
      t.kind() == TrackKind::Xa || t.kind() == TrackKind::VideoCd || t.kind() == TrackKind::Cdi;
  if (e.imageMode == 2)
    return refuse(f, TK_ERR_FS_UNSUPPORTED,
                  label(number) + ": scrambled sectors are not written; give the plain image");
  if (audio && e.sectorSize == 2352)
    src.fileMode = TrackMode::Audio;
  else if (!audio && e.sectorSize == 2048)
    src.fileMode = TrackMode::Mode1;
  else if (!audio && e.sectorSize == 2336)
    src.fileMode = TrackMode::Mode2;
  else if (!audio && e.sectorSize == 2352)
    src.fileMode = mode2 ? TrackMode::Mode2Raw : TrackMode::Mode1Raw;
  else
    return refuse(f, TK_ERR_FS_UNSUPPORTED,
                  label(number) + ": sectors of " + std::to_string(e.sectorSize) +
                      " bytes are not written for a track of type " + std::to_string(t.type));
  // Audio as data: a volume saved before the track was checked may name a
  // file that is no image.
  if (std::string why;
      !discs::wholeSectors(e.file, src.bytes, discs::fileSectorBytes(src.fileMode), why))
    return refuse(f, TK_ERR_CONVERSION, why);
  return true;
}

// The kind of project a volume with a UDF track is, in the words the
// program's project types use ("Data CD - ISO/UDF", "Mixed Mode CD").
std::string udfProjectName(const volume::Volume& vol, const Track& t, discs::Medium medium) {
  const bool withAudio = std::any_of(vol.tracks.begin(), vol.tracks.end(),
                                     [](const Track& o) { return o.kind() == TrackKind::Audio; });
  if (medium == discs::Medium::CD && withAudio)
    return "Mixed Mode CD";
  switch (t.type) {
    case TK_TRACK_VIDEO_ISO_UDF:
      return vol.dvdAudio ? "DVD Audio - ISO/UDF" : "DVD Video - ISO/UDF";
    case TK_TRACK_DVDVIDEO_HYBRID:
      return "WMV-HD / DVD-VIDEO";
    case TK_TRACK_DVD_PURE_UDF:
      return "WMV-HD";
    default:
      break;
  }
  const char* disc = medium == discs::Medium::CD      ? "CD"
                     : medium == discs::Medium::DVD   ? "DVD"
                     : medium == discs::Medium::HDDVD ? "HD DVD"
                                                      : "Blu-ray";
  const bool iso = t.fs.iso9660 && t.type != TK_TRACK_DATA_UDF;
  return std::string("Data ") + disc + (iso ? " - ISO/UDF" : " - UDF");
}

// Why a data track cannot be laid out away from the disc's first sector:
// its UDF file system describes the disc from sector 0 (the anchor at
// sector 256, the partition behind it), which no project type's tracks
// have anywhere else.
std::string notMovable(const volume::Volume& vol, const Track& t, discs::Medium medium,
                       bool laterSession) {
  if (!t.fs.udf && !volume::hasUdf(t.type))
    return {};
  return "a " + udfProjectName(vol, t, medium) +
         " project's UDF file system is written only at the start of a blank disc, " +
         (laterSession ? "not as a later session" : "not behind another track");
}

uint64_t largestFile(const image::ImageNode& n) {
  uint64_t most = n.isDirectory() ? 0 : n.size;
  for (const auto& c : n.children)
    most = std::max(most, largestFile(*c));
  return most;
}

}  // namespace

uint32_t estimateVolume(const volume::Volume& v) {
  return volume::volumeSectors(v);
}

bool planVolume(volume::OpenVolume& v, const VolumePlanInput& in, JobRun& run, SessionPlan& plan,
                Failure& f) {
  volume::Volume& vol = v.vol;
  if (vol.tracks.empty())
    return refuse(f, TK_ERR_NO_TRACK, "the volume " + vol.name + " has no track to write");
  EngineJobContext& ctx = *run.device().ctx;
  const std::size_t count = vol.tracks.size();

  // The volume's tree holds the earlier session's files as the session was
  // made (on-disc entries); the writer reads that session again to keep
  // them where they lie.
  image::IsoSessionLayout continued;
  if (vol.append && vol.append->importTrack) {
    const discs::DiscTrack* t = in.disc ? in.disc->track(vol.append->importTrack) : nullptr;
    if (!t || t->mode != TrackMode::Mode1)
      return refuse(f, TK_ERR_DISC_CHANGED,
                    "the disc no longer holds data track " +
                        std::to_string(vol.append->importTrack) + " that the session continues");
    continued.earlier = {t->start, discSectors(run), dataTracks(*in.disc)};
  }

  ctx.setState(kStateConverting);
  // The gap before track `number` (from 2).
  auto pregapOf = [&vol](std::size_t number) -> uint32_t {
    const Track& t = vol.tracks[number - 1];
    return t.external                     ? t.external->pregap
           : t.kind() == TrackKind::Audio ? t.params.PauseFrames
                                          : kDataPregap;
  };
  uint32_t at = in.start;
  for (std::size_t i = 0; i < count; ++i) {
    Track& t = vol.tracks[i];
    const std::size_t number = i + 1;
    const bool audio = t.kind() == TrackKind::Audio;
    TrackSource src;
    if (i > 0)
      src.pregap = pregapOf(number);
    const uint32_t trackStart = at + src.pregap;
    ctx.setPhase(static_cast<int>(i * 100 / count), static_cast<int>((i + 1) * 100 / count));
    auto progress = [&ctx, number](int percent) {
      ctx.setProgress(static_cast<uint32_t>(number), percent, percent);
      return !ctx.stopRequested();
    };
    const bool xa = volume::writtenAsXa(t);
    const fs::path target =
        in.staging / discs::trackFileName(static_cast<uint32_t>(number), audio ? TrackMode::Audio
                                                                         : volume::writtenAsMode2(t)
                                                                             ? TrackMode::Mode2Raw
                                                                             : TrackMode::Mode1);
    const bool reuse =
        in.usePhysicalImages && !t.physicalImage.empty() && fs::is_regular_file(t.physicalImage);
    if (t.external) {
      if (!externalSource(t, number, src, f))
        return false;
    } else if (audio) {
      if (reuse) {
        if (!waveSource(t.physicalImage, false, src, f))
          return false;
      } else if (const std::string wave = cdWaveOf(vol, t); !wave.empty()) {
        if (!waveSource(wave, false, src, f))
          return false;
      } else {
        // The conversion records its image in the track; the volume keeps the
        // one it had, this image is the job's.
        const std::string kept = t.physicalImage;
        const bool ok = volume::convertTrack(v, number, target.string(), kStaged, progress, f);
        t.physicalImage = kept;
        if (!ok || !waveSource(target, true, src, f))
          return false;
      }
    } else if (volume::isMpegTrack(t)) {
      // Form 2 sectors exist on CDs only; their headers are the disc's own
      // addresses, so the track is made for where it lies.
      if (in.disc->medium != discs::Medium::CD)
        return refuse(f, TK_ERR_FS_UNSUPPORTED,
                      label(number) + ": an MPEG track's mode 2 form 2 sectors go to CDs only");
      if (!volume::writeMpegTrack(vol, t, number, target, kStaged, trackStart, progress, f) ||
          !sectorSource(target, true, TrackMode::Mode2Raw, src, f))
        return false;
    } else if (xa && !t.external) {
      // An XA image's addresses and sector headers are the disc's own, so one
      // made earlier is taken only where it was made for.
      if (continued.earlier.read)
        return refuse(f, TK_ERR_FS_UNSUPPORTED,
                      label(number) +
                          ": a session that takes over the disc's files is written "
                          "as a mode 1 track, not as CD-ROM XA");
      // A medium without mode 2 (DVD and beyond) takes the user data alone.
      const bool cd = in.disc->medium == discs::Medium::CD;
      if (reuse && trackStart == 0 && cd && !volume::carriesVideoCd(vol, t)) {
        if (!sectorSource(t.physicalImage, false, TrackMode::Mode2Raw, src, f))
          return false;
      } else if (!cd) {
        const fs::path data =
            in.staging / discs::trackFileName(static_cast<uint32_t>(number), TrackMode::Mode1);
        if (!volume::writeXaImage(vol, t, data, kStaged, trackStart, volume::XaSectors::UserData,
                                  progress, f, pregapOf) ||
            !imageSource(data, true, src, f))
          return false;
      } else if (!volume::writeXaImage(vol, t, target, kStaged, trackStart,
                                       volume::XaSectors::Form1, progress, f, pregapOf) ||
                 !sectorSource(target, true, TrackMode::Mode2Raw, src, f)) {
        return false;
      }
    } else if (trackStart == 0 && !continued.earlier.read) {
      if (reuse) {
        if (!imageSource(t.physicalImage, false, src, f))
          return false;
      } else {
        const std::string kept = t.physicalImage;
        const bool ok = volume::convertTrack(v, number, target.string(), kStaged, progress, f);
        t.physicalImage = kept;
        if (!ok || !imageSource(target, true, src, f))
          return false;
      }
    } else {
      // The ISO/UDF bridge also begins a later session: readers find its
      // UDF anchor at the session's sector 256 as they find its ISO 9660
      // descriptors at its sector 16. Anywhere else UDF cannot be.
      const bool bridgeSession = trackStart == in.start && in.start != 0 && t.fs.iso9660 &&
                                 t.fs.udf && t.type != TK_TRACK_VIDEO_ISO_UDF &&
                                 t.type != TK_TRACK_DVDVIDEO_HYBRID;
      if (!bridgeSession)
        if (std::string why = notMovable(vol, t, in.disc->medium, in.start != 0); !why.empty())
          return refuse(f, TK_ERR_FS_UNSUPPORTED, label(number) + ": " + why);
      image::ImageNode root;
      image::ImageOptions options;
      if (!volume::buildImageTree(vol, t, root, options, f))
        return false;
      if (largestFile(root) > kLargestSingleExtent)
        options.isoLevel = 3;
      options.startSector = trackStart;
      options.existing = kStaged;
      image::Progress bytes = [&](uint64_t done, uint64_t total) {
        return progress(total ? static_cast<int>(done * 100 / total) : 0);
      };
      bool written = false;
      bool stopped = false;
      std::string why;
      if (bridgeSession) {
        image::ImageError error;
        written = image::writeBridgeSession(root, options, continued.earlier, target, bytes, error);
        stopped = error.code == TK_ERR_INTERRUPTED;
        why = error.text;
      } else {
        image::IsoWriteResult result;
        written = image::writeIsoImage(root, options, continued, target, bytes, result);
        stopped = result.failure == image::IsoWriteError::Cancelled;
        why = result.error;
      }
      // Only the first data track continues the earlier session.
      continued.earlier = {};
      if (!written)
        return refuse(f, stopped ? TK_ERR_INTERRUPTED : TK_ERR_CONVERSION,
                      label(number) + ": " + why);
      if (!imageSource(target, true, src, f))
        return false;
    }
    if (ctx.stopRequested())
      return refuse(f, TK_ERR_INTERRUPTED, "stopped on request while the images were made");
    src.control = controlBits(t.params.TrackControl);
    src.isrc = text(t.params.ISRC);
    at = trackStart + src.sectors();
    plan.tracks.push_back(std::move(src));
  }
  plan.catalog = text(vol.params.MediaCatalogCode);
  if (vol.cdText && vol.cdText->Enabled)
    plan.cdText =
        cdtext::fromBlock(*vol.cdText).tracksBetween(1, static_cast<uint32_t>(plan.tracks.size()));
  ctx.setPhase(0, 100);
  return true;
}

}  // namespace keln::tk::jobs
