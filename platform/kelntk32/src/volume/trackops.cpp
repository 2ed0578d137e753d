/*
 * Creates, selects, deletes and configures the tracks of an open volume. Operations on the
 * selected track first call selectedTrack. Each refusal goes through refuse with an error code and
 * a message, returning false. New tracks take their parameters through paramsFromGenerator and
 * their file systems through defaultFileSystems. Inserting or deleting a track also moves the
 * CD-Text entries so each text stays with its track, and the selection is adjusted afterwards.
 */
#include "volume/trackops.h"

#include "core/textfield.h"
#include "discs/wholesectors.h"
#include "volume/cdtextentries.h"
#include "volume/physical.h"
#include "volume/volumefile.h"

#include <kelnaw32/remover.h>
#include <kelntk32/errors.h>

#include <cctype>
#include <cstring>
#include <system_error>

namespace keln::tk::volume {

namespace fs = std::filesystem;

namespace {

// Both arrays have the same size N, fixed at compile time; tidyField then treats the copy as
// setTrackParams treats the texts it is given.
template <std::size_t N>
void copyText(char (&to)[N], const char (&from)[N]) {
  std::memcpy(to, from, N);
  tidyField(to);
}

ActiveFileSystems defaultFileSystems(int32_t type, uint32_t handling) {
  ActiveFileSystems fs;
  fs.udf = hasUdf(type);
  // Only the two pure UDF types go without ISO 9660.
  fs.iso9660 = type != TK_TRACK_DATA_UDF && type != TK_TRACK_DVD_PURE_UDF;
  // Joliet comes with ISO 9660 for handling 1 and 2, and also for 0 or any value above 7.
  fs.joliet = fs.iso9660 && (handling == 1 || handling == 2 || handling == 0 || handling > 7);
  return fs;
}

// Floppy emulation takes images of exactly the floppy's size.
uint64_t floppyBytes(int32_t mediaType) {
  // Sizes in bytes for media types 1 to 3. Types 0 (no emulation) and 4 (hard disk) give 0, so any
  // nonempty image passes for them.
  switch (mediaType) {
    case 1:
      return 1228800;
    case 2:
      return 1474560;
    case 3:
      return 2949120;
    default:
      return 0;
  }
}

}  // namespace

TrackParams_t paramsFromGenerator(const GenParams_t& gen, int32_t type) {
  TrackParams_t p{};
  copyText(p.SystemIdentifier, gen.SystemIdf);
  copyText(p.PublisherIdentifier, gen.PublisherIdf);
  copyText(p.DataPreparerIdentifier, gen.DataPreparerIdf);
  copyText(p.ApplicationIdentifier, gen.ApplicationIdf);
  copyText(p.CopyrightFileIdentifier, gen.CopyRightFileIdf);
  copyText(p.AbstractFileIdentifier, gen.AbstractFileIdf);
  copyText(p.BibliographicFileIdentifier, gen.BibliographicFileIdf);
  // A nesting level of 0 becomes 8.
  p.MaxDirNestingLevel = gen.MaxDirNestingLevel ? gen.MaxDirNestingLevel : 8;
  // A handling outside 1 to 7 becomes 1, so a new track never holds 0 or a value above 7.
  p.IsoJolietHandling =
      gen.IsoJolietHandling >= 1 && gen.IsoJolietHandling <= 7 ? gen.IsoJolietHandling : 1;
  p.AddRockRidgeInfo = gen.AddRockRidgeInfo;
  p.MakeFilesHidden = gen.MakeFilesHidden;
  p.SpecifyStartSector = gen.SpecifyStartSector;
  p.ArchiveOnly = gen.ArchiveOnly;
  p.ArchiveReset = gen.ArchiveReset;
  p.LoadHiddenFiles = gen.LoadHiddenFiles;
  p.LoadSystemFiles = gen.LoadSystemFiles;
  // Masked to 07777, the permission, set-ID and sticky bits; any higher bits are dropped.
  p.DefaultDirMode = gen.DefaultDirMode & 07777;
  p.DefaultFileMode = gen.DefaultFileMode & 07777;
  p.DefaultUID = gen.DefaultUID;
  p.DefaultGID = gen.DefaultGID;
  // An audio track starts with 150 frames of pause, the lowest that setTrackParams accepts for the
  // first track; other tracks have none.
  p.PauseFrames = type == TK_TRACK_AUDIO ? 150 : 0;
  return p;
}

bool validIsrc(std::string_view isrc) {
  // Twelve characters: two upper-case letters, three upper-case letters or digits, then seven
  // digits. USABC9912345 passes; usabc9912345 does not.
  if (isrc.size() != 12)
    return false;
  for (std::size_t i = 0; i < 12; ++i) {
    unsigned char c = static_cast<unsigned char>(isrc[i]);
    bool ok = i < 2   ? std::isupper(c)
              : i < 5 ? std::isupper(c) || std::isdigit(c)
                      : std::isdigit(c);
    if (!ok)
      return false;
  }
  return true;
}

bool newVirtualTrack(OpenVolume& v, const GenParams_t& gen, int writeKind, uint32_t options,
                     int32_t type, uint16_t position, Failure& f) {
  TrackKind kind;
  if (!trackKindOf(type, kind))
    return refuse(f, TK_ERR_INVALID_ARGUMENT, std::to_string(type) + " is not a track type");
  // writeKind is checked before its cast to uint32_t below, so a negative value is refused rather
  // than wrapped.
  if (writeKind < 0 || writeKind > 2)
    return refuse(f, TK_ERR_INVALID_ARGUMENT,
                  std::to_string(writeKind) +
                      " is not a write kind (0 at once, 1 variable "
                      "packets, 2 fixed packets)");
  Volume& vol = v.vol;
  // The track count is checked before the position, so a full volume is refused whatever position
  // is given.
  if (vol.tracks.size() >= kMaxTracks)
    return refuse(f, TK_ERR_TOO_MANY_TRACKS, "the volume holds 99 tracks already");
  // Position 0 appends; any other position is 1-based, and size + 1 also appends. With 3 tracks, 0
  // or 4 gives 4, and 5 is refused.
  const std::size_t at = position == 0 ? vol.tracks.size() + 1 : position;
  if (at > vol.tracks.size() + 1)
    return refuse(f, TK_ERR_NO_TRACK,
                  "position " + std::to_string(position) + " is past the end of the volume (" +
                      std::to_string(vol.tracks.size()) + " tracks)");
  Track t;
  t.type = type;
  t.writeKind = static_cast<uint32_t>(writeKind);
  t.options = options;
  t.params = paramsFromGenerator(gen, type);
  t.fs = defaultFileSystems(type, t.params.IsoJolietHandling);
  t.udfRevision = gen.UDFVersion;
  // The texts of the tracks behind the new one stay with them.
  if (vol.cdText && at <= vol.tracks.size())
    insertCdTextEntry(*vol.cdText, at);
  // at is 1-based, so the track goes in at index at - 1, and it is then selected.
  vol.tracks.insert(vol.tracks.begin() + static_cast<std::ptrdiff_t>(at - 1), std::move(t));
  v.select(at);
  return true;
}

bool newExternalTrack(OpenVolume& v, const GenParams_t& gen, int32_t type, ExternalImage spec,
                      Failure& f) {
  TrackKind kind;
  if (!trackKindOf(type, kind))
    return refuse(f, TK_ERR_INVALID_ARGUMENT, std::to_string(type) + " is not a track type");
  // Only these four sector sizes are taken.
  if (spec.sectorSize != 2048 && spec.sectorSize != 2336 && spec.sectorSize != 2340 &&
      spec.sectorSize != 2352)
    return refuse(f, TK_ERR_INVALID_ARGUMENT,
                  std::to_string(spec.sectorSize) +
                      " is not a sector size of an image (2048, 2336, 2340 or 2352)");
  if (v.vol.tracks.size() >= kMaxTracks)
    return refuse(f, TK_ERR_TOO_MANY_TRACKS, "the volume holds 99 tracks already");
  std::error_code ec;
  // is_regular_file follows a link, and it gives false with ec set when the file cannot be
  // examined.
  if (!fs::is_regular_file(spec.file, ec))
    return refuse(f, TK_ERR_HOST_PATH, spec.file + ": is not an image file");
  const uint64_t size = fs::file_size(spec.file, ec);
  if (ec)
    return refuse(f, TK_ERR_HOST_PATH, spec.file + ": cannot be read");
  // An offset at or past the end is refused, so rest below is at least one byte.
  if (spec.offset >= size)
    return refuse(f, TK_ERR_INVALID_ARGUMENT,
                  spec.file + ": the offset " + std::to_string(spec.offset) +
                      " lies beyond the file's " + std::to_string(size) + " bytes");
  const uint64_t rest = size - spec.offset;
  // A length of 0 means the rest of the file: a 10000-byte file read from offset 2048 gives 7952.
  if (spec.length == 0)
    spec.length = rest;
  if (spec.length > rest)
    return refuse(f, TK_ERR_INVALID_ARGUMENT,
                  spec.file + ": " + std::to_string(spec.length) + " bytes from offset " +
                      std::to_string(spec.offset) + " run past the file's end");
  // A file that is no image of this sector size (a CUE sheet, a torn copy)
  // would reach the disc as a track of whatever bytes it holds: it is
  // refused here, before any disc is touched, audio as data.
  if (std::string why; !discs::wholeSectors(spec.file, spec.length, spec.sectorSize, why))
    return refuse(f, TK_ERR_INVALID_ARGUMENT, why);
  Track t;
  t.type = type;
  t.params = paramsFromGenerator(gen, type);
  // The pregap in sectors becomes the pause, capped at 65535 to fit the 16-bit field.
  t.params.PauseFrames = static_cast<uint16_t>(std::min<uint32_t>(spec.pregap, UINT16_MAX));
  t.fs = defaultFileSystems(type, t.params.IsoJolietHandling);
  // The stamp is taken after every check has passed, from the file as it is when the track is
  // added.
  spec.stamp = stampOf(spec.file);
  t.external = std::move(spec);
  // An external track is always appended, whatever track is selected.
  v.vol.tracks.push_back(std::move(t));
  v.select(v.vol.tracks.size());
  return true;
}

bool selectTrack(OpenVolume& v, uint16_t number, Failure& f) {
  if (number == 0 || number > v.vol.tracks.size())
    return refuse(f, TK_ERR_NO_TRACK,
                  "the volume has no track " + std::to_string(number) + " (it has " +
                      std::to_string(v.vol.tracks.size()) + ")");
  v.select(number);
  return true;
}

bool deleteTrack(OpenVolume& v, uint16_t number, Failure& f, std::string& left) {
  left.clear();
  std::vector<Track>& tracks = v.vol.tracks;
  if (number == 0 || number > tracks.size())
    return refuse(f, TK_ERR_NO_TRACK,
                  "the volume has no track " + std::to_string(number) + " (it has " +
                      std::to_string(tracks.size()) + ")");
  // The image name is copied before erase destroys the track.
  const std::string image = tracks[number - 1].physicalImage;
  tracks.erase(tracks.begin() + (number - 1));
  if (v.vol.cdText)
    removeCdTextEntry(*v.vol.cdText, number);
  // Only an image the engine wrote into the volume's image folder goes with
  // its track; a file named elsewhere is not the volume's to delete. It is
  // reached from the volume's folder without following a link, so a link in
  // a project handed over cannot lead the delete to a file elsewhere.
  if (!image.empty() && liesIn(image, imageFolder(v))) {
    const fs::path folder = v.file().parent_path();
    const keln::Removal gone = keln::removeFile(
        folder, fs::path(image).lexically_normal().lexically_relative(folder.lexically_normal()));
    // A failed removal does not fail the delete: the track is gone, and left carries the message.
    if (!gone)
      left = "The image of the deleted track " + std::to_string(number) + " stays: " + gone.why();
  }
  // A selection after the deleted track moves down one. A selection of the deleted track moves to
  // the track that took its number, or to the new last one. Deleting track 3 of 3 while it is
  // selected selects 2, and with no tracks left select is given 0.
  if (v.current > number)
    v.select(v.current - 1);
  else if (v.current == number)
    v.select(std::min<std::size_t>(number, tracks.size()));
  return true;
}

bool selectedTrack(OpenVolume& v, Track*& out, Failure& f) {
  out = v.track();
  if (!out)
    return refuse(f, TK_ERR_NO_TRACK, "no track is selected");
  return true;
}

void fillTrackInfo(const OpenVolume& v, const Track& t, CurTrackInfo_t& out) {
  // Zeroed first, so every field not set below, including the file entry of a virtual track, reads
  // 0.
  std::memset(&out, 0, sizeof out);
  out.TrackNumber = static_cast<uint16_t>(v.current);
  out.TrackType = t.type;
  out.MaxSize = v.vol.capacity;
  out.TrackSize = trackSectors(v.vol, t);
  out.TrackFlags = trackFlags(t);
  out.WriteKind = reportedWriteKind(t);
  out.MaxDirectories = 0xFFFF;
  // Rock Ridge is reported only when the track has ISO 9660 and its parameters ask for Rock Ridge.
  out.RockRidge = t.fs.iso9660 && t.params.AddRockRidgeInfo ? 1 : 0;
  std::string folder = t.tree.path(v.folder);
  // The reported folder always ends with a backslash.
  if (folder.back() != '\\')
    folder += '\\';
  copyField(out.CurrentDirectory, folder);
  if (t.external) {
    out.HasFileEntry = 1;
    out.ImageFileFlag = 1;
    copyField(out.FileEntry, t.external->file);
    out.PhysicalImageSectorSize = t.external->sectorSize;
  }
}

bool setTrackParams(OpenVolume& v, const TrackParams_t& p, Failure& f) {
  Track* t = nullptr;
  if (!selectedTrack(v, t, f))
    return false;
  std::string refused;
  // note gathers the refused parameters into one comma-separated list for a single error.
  auto note = [&](const std::string& what) { refused += refused.empty() ? what : ", " + what; };
  TrackParams_t next = p;
  // Texts are taken up to their terminator and the engine's own bytes are
  // zero, as the volume file keeps them.
  tidyField(next.VolumeIdentifier);
  tidyField(next.SystemIdentifier);
  tidyField(next.PublisherIdentifier);
  tidyField(next.DataPreparerIdentifier);
  tidyField(next.ApplicationIdentifier);
  tidyField(next.CopyrightFileIdentifier);
  tidyField(next.AbstractFileIdentifier);
  tidyField(next.BibliographicFileIdentifier);
  tidyField(next.ISRC);
  // The reserved areas are zeroed whatever the caller put there.
  std::memset(next.Reserved1040, 0, sizeof next.Reserved1040);
  std::memset(next.Reserved1102, 0, sizeof next.Reserved1102);
  std::memset(next.Reserved1122, 0, sizeof next.Reserved1122);
  next.DefaultDirMode &= 07777;
  next.DefaultFileMode &= 07777;
  const std::string_view isrc(next.ISRC);
  // An empty ISRC is taken as given; an invalid one keeps the track's previous ISRC.
  if (!isrc.empty() && !validIsrc(isrc)) {
    std::memcpy(next.ISRC, t->params.ISRC, sizeof next.ISRC);
    note("ISRC \"" + std::string(isrc) + "\"");
  }
  if (t->kind() == TrackKind::Audio) {
    const bool first = v.current == 1;
    // The first track's pause must be 150 to 225 frames and any later track's 0 to 4500; a value
    // outside keeps the old pause.
    const uint16_t low = first ? 150 : 0, high = first ? 225 : 4500;
    if (next.PauseFrames < low || next.PauseFrames > high) {
      note("pause " + std::to_string(next.PauseFrames) + " (track " + std::to_string(v.current) +
           " takes " + std::to_string(low) + " to " + std::to_string(high) + " frames)");
      next.PauseFrames = t->params.PauseFrames;
    }
  }
  if (next.IsoJolietHandling < 1 || next.IsoJolietHandling > 7) {
    note("name handling " + std::to_string(next.IsoJolietHandling));
    next.IsoJolietHandling = t->params.IsoJolietHandling;
  }
  // A level of 0 keeps the previous level here, while paramsFromGenerator turns 0 into 8.
  if (next.MaxDirNestingLevel == 0) {
    note("nesting level 0");
    next.MaxDirNestingLevel = t->params.MaxDirNestingLevel;
  }
  // Compared before the assignment, since both sides are equal afterwards.
  const bool handlingChanged = next.IsoJolietHandling != t->params.IsoJolietHandling;
  t->params = next;
  // Joliet is recomputed only when the handling changes, so a choice made through
  // setActiveFileSystems survives other parameter changes.
  if (handlingChanged)
    t->fs.joliet = t->fs.iso9660 && (next.IsoJolietHandling == 1 || next.IsoJolietHandling == 2);
  // The accepted parameters are already stored when this error is returned, so the track has
  // changed even though the call returns false.
  if (!refused.empty())
    return refuse(f, TK_ERR_INVALID_ARGUMENT,
                  "not taken: " + refused + "; the other parameters were taken");
  return true;
}

bool setActiveFileSystems(OpenVolume& v, int iso9660, int joliet, int udf, Failure& f) {
  Track* t = nullptr;
  if (!selectedTrack(v, t, f))
    return false;
  const TrackKind k = t->kind();
  // Audio tracks and physical tracks are refused.
  if (k == TrackKind::Audio || !t->isVirtual())
    return refuse(f, TK_ERR_TRACK_KIND, "only a virtual data track has file systems");
  // Joliet alone is refused. A Joliet request without ISO 9660 is dropped below without an error.
  if (!iso9660 && !udf)
    return refuse(f, TK_ERR_INVALID_ARGUMENT,
                  "a data track needs ISO 9660 or UDF (Joliet comes with ISO 9660)");
  t->fs.iso9660 = iso9660 != 0;
  t->fs.joliet = iso9660 && joliet;
  t->fs.udf = udf != 0;
  return true;
}

bool importBootImage(OpenVolume& v, const std::string& hostFile, int32_t mediaType, Failure& f) {
  Track* t = nullptr;
  if (!selectedTrack(v, t, f))
    return false;
  if (t->kind() == TrackKind::Audio || !t->isVirtual() || !t->fs.iso9660)
    return refuse(f, TK_ERR_TRACK_KIND, "a boot image needs a virtual track with ISO 9660");
  if (mediaType < 0 || mediaType > 4)
    return refuse(f, TK_ERR_INVALID_ARGUMENT,
                  std::to_string(mediaType) +
                      " is not a boot media type (0 none, 1 1.2 MB, 2 1.44 MB, 3 2.88 MB, 4 hard "
                      "disk)");
  std::error_code ec;
  const fs::path file(hostFile);
  if (!fs::is_regular_file(file, ec))
    return refuse(f, TK_ERR_HOST_PATH, hostFile + ": is not a boot image file");
  const uint64_t size = fs::file_size(file, ec);
  if (ec || size == 0)
    return refuse(f, TK_ERR_BOOT_IMAGE, hostFile + ": the boot image is empty or unreadable");
  // want is 0 for types 0 and 4, so only the floppy types check the exact size.
  if (uint64_t want = floppyBytes(mediaType); want && size != want)
    return refuse(f, TK_ERR_BOOT_IMAGE,
                  hostFile + ": a floppy boot image of this media type holds exactly " +
                      std::to_string(want) + " bytes, this one " + std::to_string(size));
  // The source is kept absolute and lexically normalised, so a relative name does not depend on
  // the later working directory. The stamp starts empty and is then taken from that path.
  t->boot = BootImage{fs::absolute(file, ec).lexically_normal().string(), mediaType, {}};
  t->boot->stamp = stampOf(t->boot->source);
  return true;
}

}  // namespace keln::tk::volume
