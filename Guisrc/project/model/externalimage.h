#pragma once
// The rules of wrapping a foreign image file in a volume: what the
// external-image dialog is preset with, what its answer makes of the
// wrapper volume and its track, and where a dual-layer medium's layer
// break goes. No engine calls, no widgets.
#include <kelntk32/records.h>

#include <cstdint>
#include <string>

namespace project {

// The medium choices of the external-image dialog.
enum ExtMedium : int32_t {
  EXT_MEDIUM_NONE = -1,
  EXT_MEDIUM_BD = 0,
  EXT_MEDIUM_HDDVD = 1,
  EXT_MEDIUM_DVD = 2,
  EXT_MEDIUM_CD = 3,
};

// What the external-image dialog shows and answers.
struct ExtVolInfo {
  std::string fileName;
  int32_t medium = EXT_MEDIUM_NONE;
  int32_t bdLayers = -1;     // 0 single, 1 dual
  int32_t hddvdLayers = -1;  // 0 single, 1 dual
  int32_t dvdLayers = -1;    // 0 single, 1 dual (opposite track path), 2 dual (parallel)
  uint32_t bdLayerBreak = 0;
  uint32_t hddvdLayerBreak = 0;
  uint32_t dvdLayerBreak = 0;  // sectors
  int32_t trackType = 0;
  int32_t sectorSize = 0;
  int32_t pregapIncluded = 0;
  uint32_t pregapSize = 0;  // frames
  int32_t scrambled = 0;
  int32_t eccEdc = 0;
  int32_t dvdVideo = 0;
};

// The guess of the image's format, as the toolkit's detection left it.
struct ExtImageGuess {
  bool detected = false;
  int32_t trackType = 0;
  int32_t sectorSize = 0;  // what the detection stored, 0 when nothing
  uint32_t mediaFlags = 0;
};

// The file's name ends in ".cue" (any case): a CUE sheet, which describes
// a Bin/Cue image and is none itself.
bool IsCueSheetName(const std::string& path);

// The dialog's preset for an image file: the guess, or without one a type
// from the sector size the detection left behind.
ExtVolInfo PresetExtVolInfo(const std::string& imagePath, const ExtImageGuess& guess);

// What the dialog's answer makes.
struct ExtWrapperPlan {
  std::string mediumName;    // "DVD DL Video", "BluRay", "CD", ...
  uint32_t volumeFlags = 0;  // tk_newvol's medium options
  uint32_t capacity = 0;     // 80 (minutes) for a CD, else the medium's own
  int32_t trackType = 0;
  int32_t sectorSize = 0;
  int32_t pregap = 0;      // negative: the pregap is not in the image
  uint16_t trackMode = 0;  // 2 scrambled, 1 ECC/EDC, else 0
  bool dualLayer = false;
};

// Applies the medium's rules to the answer (only a CD keeps the dialog's
// track type, sector size, pregap and flags) and plans the wrapper.
ExtWrapperPlan PlanExternalWrapper(ExtVolInfo& answer);

// Writes the layer break of a dual-layer answer into the volume parameters;
// false (nothing changed) for a single-layer medium or a CD.
[[nodiscard]] bool ApplyLayerBreak(const ExtVolInfo& answer, CurVolumeParamsEx_t& params);

// "Disc type:  %s\nTrack type:  %s\nSector size:  %d".
std::string ExternalImageDescription(const ExtWrapperPlan& plan);

}  // namespace project
