/*
 * Fills the information records from an open volume and stores the volume parameters a caller
 * hands over. Both fill functions zero the whole record first, so every field they leave alone
 * reads as 0.
 */
#include "volume/volumeinfo.h"

#include "core/textfield.h"

#include <cstring>

namespace keln::tk::volume {

void fillVolumeInfo(const OpenVolume& v, CurVolumeInfo_t& out) {
  std::memset(&out, 0, sizeof out);
  copyField(out.VolumeName, v.vol.name);
  out.VolumeKind = volumeKind(v.vol);
  out.VolumeFlags = volumeFlags(v.vol);
  out.SessionNumber = v.vol.session;
  out.SessionStartSector = v.vol.append ? v.vol.append->startSector : 0;
  out.MaxSize = v.vol.capacity;
  // Counts the audio pauses as well as the tracks, while MaxSize is the capacity as stored.
  out.VolumeSize = volumeSectors(v.vol);
  out.TrackCount = static_cast<uint16_t>(v.vol.tracks.size());
}

void fillTrackDirectory(const Volume& v, TKTDirInfo_t& out) {
  std::memset(&out, 0, sizeof out);
  out.TrackCount = static_cast<uint16_t>(v.tracks.size());
  // Track numbers in the directory count from 1, in the volume's order.
  for (std::size_t i = 0; i < v.tracks.size(); ++i) {
    TKTDirEntry_t& e = out.Tracks[i];
    e.TrackNumber = static_cast<uint16_t>(i + 1);
    e.TrackSize = trackSectors(v, v.tracks[i]);
    e.TrackType = v.tracks[i].type;
  }
}

// Terminates both texts and zeroes Reserved2095, so nothing the caller left in that area is kept
// with the volume.
void storeVolumeParams(Volume& v, const CurVolumeParamsEx_t& p) {
  v.params = p;
  tidyField(v.params.MediaCatalogCode);
  tidyField(v.params.DVDManufacturingInfo);
  std::memset(v.params.Reserved2095, 0, sizeof v.params.Reserved2095);
}

}  // namespace keln::tk::volume
