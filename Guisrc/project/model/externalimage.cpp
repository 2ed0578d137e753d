/*
 * Presets the external-image dialog from the format guess, then turns the user's answer into a
 * wrapper plan, a layer break in the volume parameters and a short description.
 * PlanExternalWrapper runs before ApplyLayerBreak and changes the answer in place.
 */
#include <project/model/externalimage.h>

#include <project/model/projectrules.h>

#include <strings.h>

#include <cstdio>

namespace project {

namespace {

constexpr uint32_t kBDLayerBreak = 11826176;
constexpr uint32_t kHDDVDLayerBreak = 7361600;
constexpr uint32_t kDVDLayerBreak = 2084960;
constexpr uint32_t kDefaultPregap = 150;

// DVDOptions: bit 0 parallel track path, 0x10 a layer break is set.
constexpr uint32_t kDvdOptionParallel = 0x1;
constexpr uint32_t kDvdOptionLayerBreak = 0x10;

}  // namespace

bool IsCueSheetName(const std::string& path) {
  constexpr size_t kExt = 4;
  return path.size() > kExt && strcasecmp(path.c_str() + path.size() - kExt, ".cue") == 0;
}

ExtVolInfo PresetExtVolInfo(const std::string& imagePath, const ExtImageGuess& guess) {
  ExtVolInfo v;
  v.fileName = imagePath;
  v.trackType = guess.trackType;
  v.sectorSize = guess.sectorSize;
  // Without a detection the stored sector size alone picks the type: 2048 gives type 1, 2336 or
  // 2340 gives 110, and anything else, 0 included, becomes 2352 with type 200.
  if (!guess.detected) {
    if (guess.sectorSize == 2048) {
      v.trackType = 1;
    } else if (guess.sectorSize == 2336 || guess.sectorSize == 2340) {
      v.trackType = 110;
    } else {
      v.sectorSize = 2352;
      v.trackType = 200;
    }
  }
  // Every medium starts single-layer with its default break; only the flag tests below make one
  // medium dual.
  v.bdLayers = v.hddvdLayers = v.dvdLayers = 0;
  v.bdLayerBreak = kBDLayerBreak;
  v.hddvdLayerBreak = kHDDVDLayerBreak;
  v.dvdLayerBreak = kDVDLayerBreak;
  const uint32_t f = guess.mediaFlags;
  // The bits are tested in this order and the first set one wins, so flags 0x1001 give BD, not
  // DVD, and no known bit gives CD.
  if (f & 0x1000) {
    v.medium = EXT_MEDIUM_BD;
  } else if (f & 0x2000) {
    v.medium = EXT_MEDIUM_BD;
    v.bdLayers = 1;
  } else if (f & 0x10) {
    v.medium = EXT_MEDIUM_HDDVD;
  } else if (f & 0x20) {
    v.medium = EXT_MEDIUM_HDDVD;
    v.hddvdLayers = 1;
  } else if (f & 0x1) {
    v.medium = EXT_MEDIUM_DVD;
  } else if (f & 0x2) {
    v.medium = EXT_MEDIUM_DVD;
    v.dvdLayers = 1;
  } else {
    v.medium = EXT_MEDIUM_CD;
  }
  v.pregapIncluded = 0;
  v.pregapSize = kDefaultPregap;
  return v;
}

ExtWrapperPlan PlanExternalWrapper(ExtVolInfo& a) {
  // The caller's ExtVolInfo keeps these forced values after the call.
  if (a.medium != EXT_MEDIUM_CD) {
    a.pregapIncluded = 0;
    a.pregapSize = kDefaultPregap;
    a.trackType = 1;
    a.scrambled = 0;
    a.eccEdc = 0;
    a.sectorSize = 2048;
  }
  if (a.medium != EXT_MEDIUM_DVD)
    a.dvdVideo = 0;

  ExtWrapperPlan p;
  switch (a.medium) {
    case EXT_MEDIUM_BD:
      p.dualLayer = a.bdLayers == 1;
      p.mediumName = p.dualLayer ? "BluRay DL" : "BluRay";
      p.volumeFlags = p.dualLayer ? 0x2000 : 0x1000;
      break;
    case EXT_MEDIUM_HDDVD:
      p.dualLayer = a.hddvdLayers == 1;
      p.mediumName = p.dualLayer ? "HDDVD DL" : "HDDVD";
      p.volumeFlags = p.dualLayer ? 0x20 : 0x10;
      break;
    case EXT_MEDIUM_DVD:
      // Both DVD dual choices, opposite and parallel track path, count as dual layer.
      p.dualLayer = a.dvdLayers == 1 || a.dvdLayers == 2;
      p.mediumName = p.dualLayer ? "DVD DL" : "DVD";
      p.volumeFlags = p.dualLayer ? 2 : 1;
      if (a.dvdVideo)
        p.mediumName += " Video";
      break;
    default:
      p.mediumName = "CD";
      p.capacity = 80;
      break;
  }
  p.trackType = a.trackType;
  p.sectorSize = a.sectorSize;
  const int32_t pregap = static_cast<int32_t>(a.pregapSize);
  // The sign carries pregapIncluded: 150 frames not included gives -150.
  p.pregap = a.pregapIncluded ? pregap : -pregap;
  // Scrambled wins when ECC/EDC is set too.
  p.trackMode = a.scrambled ? 2 : (a.eccEdc ? 1 : 0);
  return p;
}

bool ApplyLayerBreak(const ExtVolInfo& a, CurVolumeParamsEx_t& params) {
  switch (a.medium) {
    case EXT_MEDIUM_BD:
      if (a.bdLayers != 1)
        return false;
      // Integer division drops any remainder: the BD default 11826176 gives 369568, and the DVD
      // default 2084960 divided by 16 gives 130310.
      params.BDLayerBreak = a.bdLayerBreak / 32;
      break;
    case EXT_MEDIUM_HDDVD:
      if (a.hddvdLayers != 1)
        return false;
      params.HDDVDLayerBreak = a.hddvdLayerBreak / 32;
      break;
    case EXT_MEDIUM_DVD:
      if (a.dvdLayers != 1 && a.dvdLayers != 2)
        return false;
      params.DVD9Layer2SplitOffset = a.dvdLayerBreak / 16;
      // Value 2 sets the parallel bit and value 1 clears it, so a bit left in params from before
      // does not stay.
      if (a.dvdLayers == 2)
        params.DVDOptions |= kDvdOptionParallel;
      else
        params.DVDOptions &= ~kDvdOptionParallel;
      break;
    default:
      return false;
  }
  params.DVDOptions |= kDvdOptionLayerBreak;
  return true;
}

std::string ExternalImageDescription(const ExtWrapperPlan& plan) {
  char text[512];
  // The 512-byte buffer cuts off an overlong medium or type name instead of overflowing.
  std::snprintf(text, sizeof text, "Disc type:  %s\nTrack type:  %s\nSector size:  %d",
                plan.mediumName.c_str(), VolumeTypeName(plan.trackType).c_str(), plan.sectorSize);
  return text;
}

}  // namespace project
