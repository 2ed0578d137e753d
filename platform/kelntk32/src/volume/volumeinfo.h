#pragma once
// The information records of an open volume.

#include "volume/openvolume.h"

#include <kelntk32/records.h>

namespace keln::tk::volume {

void fillVolumeInfo(const OpenVolume& v, CurVolumeInfo_t& out);
void fillTrackDirectory(const Volume& v, TKTDirInfo_t& out);
// Takes the volume parameters; texts are taken terminated.
void storeVolumeParams(Volume& v, const CurVolumeParamsEx_t& p);

}  // namespace keln::tk::volume
