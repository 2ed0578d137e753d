#pragma once
// The external-image dialog's rows and rules: track types, sector sizes
// (with the ECC/EDC and scrambled variants of 2352) and which controls a
// medium and layer choice enables. No widgets.
#include <cstdint>
#include <span>

namespace project {

struct ExtTrackTypeRow {
  const char* text;
  int32_t type;  // TKTrackType
};
std::span<const ExtTrackTypeRow> ExtTrackTypeRows();

// Sector-size rows 0-5: 2048, 2336, 2340, 2352, 2352 ECC/EDC, 2352 scrambled.
inline constexpr int kSectorRowEccEdc = 4;
inline constexpr int kSectorRowScrambled = 5;
// The row preselected for a sector size (2353 stands for scrambled 2352);
// -1 for none.
int SectorSizeRowFor(int32_t sectorSize);

struct SectorChoice {
  int32_t sectorSize = 0;
  int32_t eccEdc = 0;
  int32_t scrambled = 0;
};
SectorChoice SectorChoiceOfRow(int row);

// What a medium (ExtMedium) and its layer choices enable.
struct ExtVolEnables {
  bool bdLayers = false, bdBreak = false;
  bool hddvdLayers = false, hddvdBreak = false;
  bool dvdLayers = false, dvdBreak = false;  // dvdLayers also the image type
  bool cd = false;
};
ExtVolEnables ExtVolEnableMatrix(int32_t medium, int32_t bdLayers, int32_t hddvdLayers,
                                 int32_t dvdLayers);

// The largest pregap the dialog takes: a minute of frames, so that the
// negated pregap of an image without one stays a valid int.
inline constexpr uint32_t kMaxExtPregap = 4500;

}  // namespace project
