#pragma once
// Physical images of a volume's virtual tracks. A data track becomes an ISO
// 9660 image with Joliet and Rock Ridge as its file systems ask (El Torito
// when it has a boot image, level 3 for files of 4 GiB and more), a UDF
// image when UDF is its only file system, or a bridge of both when it has
// ISO 9660 and UDF; UDF in the track's revision, 1.02 for video tracks. An
// audio track becomes CD audio in a WAV file. A CD-ROM XA track becomes an
// ISO 9660 image (with Joliet when asked) whose records carry XA attributes
// in place of Rock Ridge, as mode 2 form 1 sectors of 2352 bytes (trackNN.bin,
// MODE2/2352 in the sheet). A volume's images go to the folder
// "NAME.images" beside its volume file (track01.iso, track02.wav, ...) with
// the CUE sheet "NAME.cue" that ties them together. Every file is written
// under a temporary name and renamed when complete; a file the user has at
// one of those names is replaced only with the caller's word (`existing`).
// The steps on the way to an image go to a scratch folder of the
// conversion's own (makeScratchFolder), never to a name beside the image.

#include "core/errorrecord.h"
#include "image/imagetree.h"
#include "volume/openvolume.h"
#include "volume/videocd.h"

#include <kelnaw32/temporaryfolder.h>
#include <kelnaw32/userfile.h>

#include <functional>
#include <string>

namespace keln::tk::volume {

// Makes `scratch` a new folder of the conversion's own beside `target`, under
// a name of the program's temporary form (".keln-scratch-PID-RANDOM", made
// by mkdir, so no file or link already there is ever taken for it), noted
// for the start-up sweep of leftovers and removed with all it holds when
// `scratch` goes. It lies on the file system the image goes to, which the
// scratch images, as large as the image, need room on. TK_ERR_FILE_IO naming
// the folder when it cannot be made.
[[nodiscard]] bool makeScratchFolder(const std::filesystem::path& target,
                                     keln::TemporaryFolder& scratch, Failure& f);

// The folder a volume's images go to by default.
std::filesystem::path imageFolder(const OpenVolume& v);
// What the volume's image folder is made for, in its mark: the volume's
// name as its file has it.
std::string imageOwner(const OpenVolume& v);
// Makes `folder` for images when it is missing: the volume's image folder
// as the program's own for this volume (deleting the volume takes along
// what the conversions wrote there, and the folder once nothing else is
// left), any other with the folders above it. False with `why`.
[[nodiscard]] bool makeFolderFor(const OpenVolume& v, const std::filesystem::path& folder,
                                 std::string& why);
// Records `file`, just written, as the volume's when it lies in the
// volume's image folder.
void noteWrittenImage(const OpenVolume& v, const std::filesystem::path& file);

// The image tree and options of a virtual data track, its sources measured
// anew: a source that is gone or unreadable fails with a text that names it.
[[nodiscard]] bool buildImageTree(const Volume& vol, const Track& t, image::ImageNode& root,
                                  image::ImageOptions& options, Failure& f);

// Writes the image of the CD-ROM XA track `t` to `target`, the first sector
// being the disc's sector `startSector` (its ISO 9660 addresses and sector
// headers count from there). A Video CD's data track gets the disc's
// structure (volume/videocd.h), the tracks after it each behind the gap
// `gap` gives.
[[nodiscard]] bool writeXaImage(const Volume& vol, const Track& t,
                                const std::filesystem::path& target, keln::Existing existing,
                                uint32_t startSector, XaSectors sectors,
                                const ConversionProgress& progress, Failure& f,
                                const TrackGap& gap = {});

// Writes the image of the MPEG track `t` (track `number`) to `target` as
// raw mode 2 sectors behind `pregap` empty ones, the first being the disc's
// sector `startSector`. Its
// one file is checked first as a stream the disc takes: a Video CD when the
// volume's first MPEG track has MPEG-1 video, an SVCD otherwise; in PAL (25
// frames a second) or NTSC. A track without exactly one file, a file FFmpeg
// cannot read or a stream the disc does not take fails with
// TK_ERR_VIDEO_STREAM and a text naming the file and the fault.
[[nodiscard]] bool writeMpegTrack(const Volume& vol, const Track& t, std::size_t number,
                                  const std::filesystem::path& target, keln::Existing existing,
                                  uint32_t startSector, const ConversionProgress& progress,
                                  Failure& f, uint32_t pregap = 0);

// The file name of track `number`'s image: trackNN.iso, .bin or .wav.
std::string imageFileName(const Track& t, std::size_t number);

// Converts track `number` (from 1) to `target` (empty: the default name in
// the image folder). The track remembers the file written. An MPEG track's
// image holds its sectors where the volume's images put them laid end to
// end, behind a 2-second gap when it is not the first track (the CUE sheet's
// INDEX 00); the images of the tracks before it are measured, and an earlier
// track without one is written to a scratch folder to measure it. A file at
// `target` is replaced only when `existing` says so; otherwise the conversion
// fails with TK_ERR_FILE_EXISTS naming it and the file stays as it was.
[[nodiscard]] bool convertTrack(OpenVolume& v, std::size_t number, const std::string& target,
                                keln::Existing existing, const ConversionProgress& progress,
                                Failure& f);
// Converts every virtual track into `folder` (empty: the image folder) and
// writes the CUE sheet; external images stay where they are. Files at the
// names of the images, the sheet and the CD-Text packs as convertTrack says.
[[nodiscard]] bool convertVolume(OpenVolume& v, const std::string& folder, keln::Existing existing,
                                 const ConversionProgress& progress, Failure& f);
// The CUE sheet of the volume's images as convertVolume lays them out: each
// virtual track's image by its plain name (imageFileName) beside the sheet,
// an external image by its own path; `cdTextFile` names the CD-Text pack file
// beside it (none when empty).
std::string cueSheet(const Volume& vol, const std::string& cdTextFile = {});

}  // namespace keln::tk::volume
