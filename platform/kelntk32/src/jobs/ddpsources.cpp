/*
 * Builds the ddp::DdpSource that a DDP image set or tape is made from, taking it from a held
 * volume, an external image plan or the tracks read from a recorder's disc, and turns a set back
 * into the ImagePlan a recorder writes. A volume source needs holdVolumeForSet first, which checks
 * the medium and the session, then volumeSource, which plans the volume's tracks into the job's
 * staging folder under the volume's lock. A disc source needs checkDiscForSet to fill the layout
 * before discSource reads each track into a folder. Every step reports through refuse into the
 * Failure and returns false on the first failure.
 */
#include "jobs/ddpsources.h"

#include "core/textfield.h"
#include "ddp/setwriter.h"
#include "jobs/volumeplan.h"
#include "jobs/writechecks.h"
#include "volume/volume.h"

#include <kelnaw32/ownfile.h>
#include <kelntk32/errors.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace keln::tk::jobs {

namespace fs = std::filesystem;
using discs::TrackMode;

namespace {

// The sectors a CD set describes (99:59:74) and a DVD layer holds.
constexpr uint64_t kCdSetSectors = 450000;
constexpr uint64_t kDvdLayerSectors = 2295104;

template <std::size_t N>
std::string text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// A copy of `pieces` in the job's folder, for the recorder to take.
bool stage(JobRun& run, const std::string& name, const std::vector<ddp::Piece>& pieces,
           fs::path& out, Failure& f) {
  fs::path folder;
  if (!run.staging(folder, f))
    return false;
  out = folder / name;
  EngineJobContext& ctx = run.ctx();
  // The callback answers whether to go on, and gives false once the job is asked to stop.
  return ddp::writePieces(
      pieces, out, [&](uint64_t) { return !ctx.stopRequested(); }, nullptr, f);
}

// The source of the volume `v`, whose lock the caller holds.
bool convertedVolume(JobRun& run, volume::OpenVolume& v, bool usePhysicalImages,
                     ddp::DdpSource& out, Failure& f) {
  fs::path staging;
  if (!run.staging(staging, f))
    return false;
  SessionPlan plan;
  // The plan's images go to the job's staging folder, fetched just above.
  const VolumePlanInput in{nullptr, 0, usePhysicalImages, staging};
  if (!planVolume(v, in, run, plan, f))
    return false;
  const volume::Volume& vol = v.vol;
  const uint32_t flags = volume::volumeFlags(vol);
  // Reset first, so no field of an earlier source survives into this one.
  out = ddp::DdpSource{};
  out.medium = mediumOfVolumeFlags(flags);
  // The tracks and CD-Text are moved out of the plan, which is not used after this.
  out.tracks = std::move(plan.tracks);
  out.catalog = plan.catalog;
  out.cdText = std::move(plan.cdText);
  const CurVolumeParamsEx_t& p = vol.params;
  out.twoLayers = (flags & volume::kVolDualLayer) != 0;
  // The stored offset is scaled by 16, so an offset of 1000 gives a layer break of 16000.
  out.layerBreak = p.DVD9Layer2SplitOffset * 16;
  out.parallelPath = (p.DVDOptions & 1) != 0;
  // Any bit of 0xF0000 in the volume's options marks a small disc.
  out.smallDisc = (vol.options & 0xF0000) != 0;
  out.partVersion = p.DVDPart1Version;
  // Linear density goes in the high nibble and track density in the low one, so linear 1 and track
  // 2 give 0x12. When both are 0 the source keeps its default density.
  if (p.DVDLinearDensity || p.DVDTrackDensity)
    out.density = static_cast<uint8_t>((p.DVDLinearDensity << 4) | (p.DVDTrackDensity & 0x0F));
  return true;
}

}  // namespace

bool holdVolumeForSet(JobRun& run, const std::string& name, TKHandle handle, HeldVolume& held,
                      std::string& volumeName, Failure& f) {
  // A handle names the volume by itself, so only a call without one needs a name.
  if (!handle && name.empty())
    return refuse(f, TK_ERR_INVALID_ARGUMENT, "the volume name is empty");
  if (!holdVolume(run, name, handle, held, f))
    return false;
  // The checks run under the volume's lock, so a busy or closed volume fails here before any
  // check.
  return held.with(f, [&](volume::OpenVolume& v) {
    volumeName = v.vol.name;
    // A volume made to append to a disc through an imported track cannot be a set's source.
    if (v.vol.append && v.vol.append->importTrack)
      return refuse(
          f, TK_ERR_FS_UNSUPPORTED,
          "the volume " + v.vol.name +
              " continues a disc's session (tk_session); it is written to that disc only");
    const Medium m = mediumOfVolumeFlags(volume::volumeFlags(v.vol));
    if (m != Medium::CD && m != Medium::DVD)
      return refuse(f, TK_ERR_WRONG_MEDIUM,
                    "the volume " + v.vol.name + " is for " +
                        (m == Medium::BD ? "Blu-ray discs" : "HD DVDs") +
                        "; DDP image sets and tapes master CDs and DVDs");
    return true;
  });
}

bool volumeSource(JobRun& run, HeldVolume& held, bool usePhysicalImages, ddp::DdpSource& out,
                  Failure& f) {
  // The lock is held for the whole conversion, so the volume cannot change while its tracks are
  // planned.
  return held.with(
      f, [&](volume::OpenVolume& v) { return convertedVolume(run, v, usePhysicalImages, out, f); });
}

bool planExternal(const fs::path& file, uint16_t kind, ImagePlan& out, Failure& f) {
  // Track lists and Bin/Cue files are read as cue sheets, and every other kind is a plain image of
  // that track type.
  return kind == kKindTrackList || kind == kKindBinCue ? planCueImage(file, out, f)
                                                       : planPlainImage(file, kind, out, f);
}

bool imageSource(const ImagePlan& image, std::optional<uint32_t> descrFlags, ddp::DdpSource& out,
                 Failure& f) {
  if (image.sessions.size() != 1)
    return refuse(f, TK_ERR_FS_UNSUPPORTED,
                  "the image holds " + std::to_string(image.sessions.size()) +
                      " sessions; a DDP set describes one");
  out = ddp::DdpSource{};
  // The sector count is only used when neither the description nor the image names the medium.
  const uint64_t sectors = image.sectors();
  if (descrFlags) {
    const uint32_t m = *descrFlags;
    // Bits are tested BD first, then HD DVD, then DVD, and a word with none of them is a CD.
    out.medium = (m & 0x100000) ? Medium::BD
                 : (m & 0x2000) ? Medium::HDDVD
                 : (m & 0x1000) ? Medium::DVD
                                : Medium::CD;
    // Only this branch and the sector fallback set twoLayers, so an image that names its own
    // medium keeps the default.
    out.twoLayers = (m & 0x10000) != 0;
  } else if (image.medium) {
    out.medium = *image.medium;
  } else {
    // A data image says nothing of its medium: what a CD cannot hold is a DVD.
    out.medium = sectors + ddp::kLeadPregap >= kCdSetSectors ? Medium::DVD : Medium::CD;
    // An image larger than one layer's 2295104 sectors needs two layers.
    out.twoLayers = sectors > kDvdLayerSectors;
  }
  out.tracks = image.sessions.front().tracks;
  out.catalog = image.catalog;
  out.cdText = image.cdText;
  return true;
}

bool checkDiscForSet(JobRun& run, std::size_t index, discs::DiscLayout& disc, Failure& f) {
  JobDevice& d = run.device(index);
  // The layout is read before any check, and `disc` keeps it for discSource.
  if (!d.drive->layout(disc, f))
    return false;
  if (disc.tracks.empty())
    return refuse(f, TK_ERR_DISC_EMPTY, "the disc in " + d.name + " holds no track");
  if (disc.medium != Medium::CD && disc.medium != Medium::DVD)
    return refuse(f, TK_ERR_WRONG_MEDIUM,
                  "DDP image sets are made of CDs and DVDs; " + discText(d, disc) + " is neither");
  if (disc.sessions.size() > 1)
    return refuse(f, TK_ERR_FS_UNSUPPORTED,
                  discText(d, disc) + " holds " + std::to_string(disc.sessions.size()) +
                      " sessions; a DDP set describes one");
  return true;
}

bool discSource(JobRun& run, std::size_t index, const discs::DiscLayout& disc,
                const fs::path& staging, ddp::DdpSource& out, Failure& f) {
  JobDevice& d = run.device(index);
  out = ddp::DdpSource{};
  out.medium = disc.medium;
  out.twoLayers = disc.layers == 2;
  out.catalog = disc.catalog;
  d.ctx->setState(kStateReading);
  uint32_t previousEnd = 0;
  for (std::size_t i = 0; i < disc.tracks.size(); ++i) {
    const discs::DiscTrack& t = disc.tracks[i];
    // Each track gets its own file named by its number, so track 3 goes to read3.bin.
    const fs::path file = staging / ("read" + std::to_string(t.number) + ".bin");
    const int fd = keln::openOwnFile(file, keln::OwnOpen::Kept, 0600);
    if (fd < 0)
      return refuse(f, TK_ERR_FILE_IO, file.string() + ": " + std::strerror(errno));
    // The expected size is the track's length in sectors times the bytes a sector of its mode
    // holds.
    const uint64_t bytes = uint64_t{t.length} * discs::discSectorBytes(t.mode);
    const bool read = d.drive->readTrack(t.number, fd, 0, *d.ctx, f);
    // The file is truncated only after a good read, which cuts or zero-pads it to exactly the
    // expected size.
    const bool sized = read && ::ftruncate(fd, static_cast<off_t>(bytes)) == 0;
    ::close(fd);
    if (!read)
      return false;
    if (!sized)
      return refuse(f, TK_ERR_FILE_IO, file.string() + ": " + std::strerror(errno));
    TrackSource src;
    src.file = file;
    src.bytes = bytes;
    src.fileMode = t.mode;
    // The pregap is the gap between the previous track's end and this track's start, and the first
    // track has none. A previous end of 1000 and a start of 1150 give 150.
    src.pregap = i ? t.start - previousEnd : 0;
    src.control = t.control;
    src.isrc = t.isrc;
    // Each read file is marked as made for this job alone.
    src.temporary = true;
    previousEnd = t.end();
    out.tracks.push_back(std::move(src));
  }
  out.cdText = disc.cdText;
  return true;
}

bool setImage(JobRun& run, const ddp::DdpSetInfo& set, bool makeCopies, ImagePlan& out,
              Failure& f) {
  out = ImagePlan{};
  ImageSession session;
  out.catalog = set.catalog;
  // A DVD set becomes one Mode1 track of 2048-byte sectors.
  if (set.medium == Medium::DVD) {
    out.medium = Medium::DVD;
    TrackSource t;
    t.fileMode = TrackMode::Mode1;
    t.bytes = set.dvdSectors * 2048;
    const ddp::SetSegment& first = set.segments.front();
    t.file = first.file;
    // With one segment and no skip, the set's own file is used in place. Without makeCopies the
    // track points at the first segment and only its size counts.
    if ((set.segments.size() > 1 || first.skip != 0) && makeCopies) {
      // The layers (or sectors with copyright bytes) become one image.
      std::vector<ddp::Piece> pieces;
      for (const ddp::SetSegment& s : set.segments)
        pieces.push_back(s.skip ? ddp::sectorsOf(s.file, 0, s.sectors, s.sectorBytes, s.skip, 2048)
                                : ddp::bytesOf(s.file, 0, uint64_t{s.sectors} * 2048));
      if (!stage(run, "dvd.iso", pieces, t.file, f))
        return false;
      t.temporary = true;
    }
    session.tracks.push_back(std::move(t));
    out.sessions.push_back(std::move(session));
    return true;
  }
  out.medium = Medium::CD;
  // The first track's index 1 must sit exactly at the lead pregap.
  if (set.tracks.front().index1 != ddp::kLeadPregap)
    return refuse(f, TK_ERR_FS_UNSUPPORTED,
                  "track 1 of the set starts " + std::to_string(set.tracks.front().index1) +
                      " sectors in; a disc's first track starts after 150");
  for (std::size_t i = 0; i < set.tracks.size(); ++i) {
    const ddp::SetTrack& st = set.tracks[i];
    const ddp::SetSegment* seg = nullptr;
    // This looks for the segment that holds the track's whole span from index 1 to its end, and
    // where several do, the last one found is used.
    for (const ddp::SetSegment& s : set.segments)
      if (s.start <= st.index1 && st.end <= s.end())
        seg = &s;
    TrackSource t;
    t.fileMode = seg->mode;
    // The offset is counted from the segment's start. An index 1 at 300 in a segment starting at
    // 150 with 2352-byte sectors gives 352800.
    t.offset = uint64_t{st.index1 - seg->start} * seg->sectorBytes;
    t.bytes = uint64_t{st.end - st.index1} * seg->sectorBytes;
    t.file = seg->file;
    if (seg->msbAudio && makeCopies) {
      // The disc takes samples least significant byte first.
      const std::vector<ddp::Piece> swapped{ddp::bytesOf(seg->file, t.offset, t.bytes, true)};
      if (!stage(run, "track" + std::to_string(st.number) + ".pcm", swapped, t.file, f))
        return false;
      // The copy holds only this track, so it starts at byte 0.
      t.offset = 0;
      t.temporary = true;
    }
    // The pregap runs from index 0 to index 1, and the first track gets none.
    t.pregap = i ? st.index1 - st.index0 : 0;
    // Only the bits of 0x0B in the set's control are kept.
    t.control = st.control & 0x0B;
    t.isrc = st.isrc;
    session.tracks.push_back(std::move(t));
  }
  if (set.cdText)
    out.cdText = *set.cdText;
  out.sessions.push_back(std::move(session));
  return true;
}

}  // namespace keln::tk::jobs
