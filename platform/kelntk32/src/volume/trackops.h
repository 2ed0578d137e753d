#pragma once
// The track calls on an open volume: making, selecting and deleting tracks,
// their information and parameters, their file systems and boot image. Each
// returns false with `f` filled; a refused call changes nothing unless its
// comment says otherwise. The caller holds the volume's lock.

#include "core/errorrecord.h"
#include "volume/openvolume.h"

#include <kelntk32/records.h>

#include <string>

namespace keln::tk::volume {

// A new virtual track of `type` at `position` (from 1; 0 appends), with its
// parameters from the generator's. It becomes the selected track. The
// CD-Text entries of the tracks behind it move with them (cdtextentries.h).
[[nodiscard]] bool newVirtualTrack(OpenVolume& v, const GenParams_t& gen, int writeKind,
                                   uint32_t options, int32_t type, uint16_t position, Failure& f);
// A new physical track over the host image file `spec.file`, appended. Its
// length (0 in `spec`: the rest of the file behind the offset) is measured.
[[nodiscard]] bool newExternalTrack(OpenVolume& v, const GenParams_t& gen, int32_t type,
                                    ExternalImage spec, Failure& f);
[[nodiscard]] bool selectTrack(OpenVolume& v, uint16_t number, Failure& f);
// Deletes a track with its CD-Text entry; the image file a conversion wrote
// for it goes too, an external image file never. An image that stays (a
// link on its way, a failure) leaves `left` saying which and why.
[[nodiscard]] bool deleteTrack(OpenVolume& v, uint16_t number, Failure& f, std::string& left);

// The selected track, or false with TK_ERR_NO_TRACK.
[[nodiscard]] bool selectedTrack(OpenVolume& v, Track*& out, Failure& f);

void fillTrackInfo(const OpenVolume& v, const Track& t, CurTrackInfo_t& out);
// Takes the parameters. Values that are not valid (an ISRC that is not 12
// characters of the ISRC form, a pause outside 150-225 frames for track 1 or
// 0-4500 for another audio track, a name handling outside 1-7, a nesting
// level of 0) keep their old values while the others are taken; the call
// then fails and names them.
[[nodiscard]] bool setTrackParams(OpenVolume& v, const TrackParams_t& p, Failure& f);
// The file systems the selected data track is written with: ISO 9660, Joliet
// and UDF, each nonzero for on.
[[nodiscard]] bool setActiveFileSystems(OpenVolume& v, int iso9660, int joliet, int udf,
                                        Failure& f);
// Makes the host file the selected data track's El Torito boot image; the
// media type 0 (no emulation) to 4 (hard disk) decides the sizes it takes.
[[nodiscard]] bool importBootImage(OpenVolume& v, const std::string& hostFile, int32_t mediaType,
                                   Failure& f);

// The track parameters a new track of `type` takes from the generator's.
TrackParams_t paramsFromGenerator(const GenParams_t& gen, int32_t type);
// True for a valid ISRC: CC OOO YY NNNNN (country letters, owner letters or
// digits, year and number digits).
[[nodiscard]] bool validIsrc(std::string_view isrc);

}  // namespace keln::tk::volume
