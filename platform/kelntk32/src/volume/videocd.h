#pragma once
// The disc structure of Video CDs and SVCDs, written into the data track
// (115) that begins their volume: the folders VCD or SVCD with the disc's
// information, entry points, play-list offsets and play sequence at the
// sectors players read them from, MPEGAV or MPEG2 with one file for each
// MPEG track (its directory record pointing at the track's form 2 sectors),
// SEGMENT with a segment play item for each still picture of the track's own
// SEGMENT folder (ITEM0001.MPG, ... in the names' order, in form 2 sectors
// of the segment area), and the empty CDI and EXT folders. The track's
// other files go beside them. The disc is a Video CD when its first MPEG
// track has MPEG-1 video, an SVCD otherwise.

#include "core/errorrecord.h"
#include "video/mpegprobe.h"
#include "volume/volume.h"

#include <kelnaw32/userfile.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace keln::tk::volume {

// Progress in percent of the running conversion; false asks it to stop.
using ConversionProgress = std::function<bool(int percent)>;
// The sectors of the gap before track `number` (from 2) on the disc being
// made; none when empty.
using TrackGap = std::function<uint32_t(std::size_t number)>;

// How a CD-ROM XA track's image holds its sectors: as mode 2 form 1 sectors
// of 2352 bytes, or (for media without mode 2) as their 2048 bytes of user
// data alone.
enum class XaSectors { Form1, UserData };

// The stream of the MPEG track `t`, its only file, and what FFmpeg finds in
// it; false with `why` for a track without exactly one file or a file
// FFmpeg cannot read.
[[nodiscard]] bool mpegStreamOf(const Volume& vol, const Track& t, std::string& stream,
                                video::MpegFacts& facts, std::string& why);

// Whether an MPEG track of a stream of `streamBytes` fits a CD: no track is
// longer than the longest CD, the rule audio tracks keep too; the reason,
// naming `stream`, when not.
[[nodiscard]] bool mpegTrackFitsACd(const std::string& stream, uint64_t streamBytes,
                                    std::string& why);

// The disc an MPEG stream is for: MPEG-1 video a Video CD, anything else is
// checked as for an SVCD.
int32_t discFor(const video::MpegFacts& facts);

// Whether `t` carries the volume's Video CD structure: a Video CD data track
// (115) that is the volume's first track.
[[nodiscard]] bool carriesVideoCd(const Volume& vol, const Track& t);

// Writes the Video CD data track `t` (see carriesVideoCd) to `target` with
// the disc's structure, its first sector being the disc's `startSector`;
// the MPEG tracks follow it, each after the gap `gap` gives. Every other
// track of the volume must be an MPEG track whose stream FFmpeg reads
// (TK_ERR_FS_UNSUPPORTED, TK_ERR_VIDEO_STREAM); a file of the track where
// the structure puts one of its own, a folder in SEGMENT, or stills in
// `XaSectors::UserData` (which has no form 2 sectors) fail with
// TK_ERR_FS_UNSUPPORTED, a file of SEGMENT that is no still the disc takes
// (video/mpegprobe.h) with TK_ERR_VIDEO_STREAM naming it. A file at `target`
// is replaced only when `existing` says so; the steps on the way (the
// structure's empty placeholder, the ISO 9660 session, the user data of a
// raw track) go to a scratch folder of the conversion's own.
[[nodiscard]] bool writeVideoCdTrack(const Volume& vol, const Track& t,
                                     const std::filesystem::path& target, keln::Existing existing,
                                     uint32_t startSector, XaSectors sectors, const TrackGap& gap,
                                     const ConversionProgress& progress, Failure& f);

}  // namespace keln::tk::volume
