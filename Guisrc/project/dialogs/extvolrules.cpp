/*
 * Tables and mappings for the external image dialog: the track-type rows, the two-way map between
 * sector sizes and combo rows, and the enable matrix by medium. SectorSizeRowFor and
 * SectorChoiceOfRow invert each other on rows 0 to 2 and on 2353 and the scrambled row. Plain 2352
 * maps to row 3, and row 4 has no size of its own.
 */
#include <project/dialogs/extvolrules.h>

#include <array>

#include <project/model/externalimage.h>

namespace project {

namespace {

// The codes are TKTrackType values, as ExtTrackTypeRow states.
constexpr std::array<ExtTrackTypeRow, 4> kTrackTypes{{
    {"MODE1", 1},
    {"XA", 110},
    {"CDI", 150},
    {"DA", 200},
}};

}  // namespace

std::span<const ExtTrackTypeRow> ExtTrackTypeRows() {
  return kTrackTypes;
}

int SectorSizeRowFor(int32_t sectorSize) {
  switch (sectorSize) {
    case 2048:
      return 0;
    case 2336:
      return 1;
    case 2340:
      return 2;
    case 2352:
      return 3;
    case 2353:
      return kSectorRowScrambled;
    default:
      return -1;
  }
}

SectorChoice SectorChoiceOfRow(int row) {
  switch (row) {
    case 0:
      return {2048, 0, 0};
    case 1:
      return {2336, 0, 0};
    case 2:
      return {2340, 0, 0};
    case kSectorRowEccEdc:
      return {2352, 1, 0};
    case kSectorRowScrambled:
      return {2352, 0, 1};
    default:
      // Every row not listed, row 3 among them, gives plain 2352 with neither flag.
      return {2352, 0, 0};
  }
}

ExtVolEnables ExtVolEnableMatrix(int32_t medium, int32_t bdLayers, int32_t hddvdLayers,
                                 int32_t dvdLayers) {
  ExtVolEnables e;
  // Any medium not listed, such as none, leaves every control disabled.
  switch (medium) {
    case EXT_MEDIUM_BD:
      e.bdLayers = true;
      e.bdBreak = bdLayers == 1;
      break;
    case EXT_MEDIUM_HDDVD:
      e.hddvdLayers = true;
      e.hddvdBreak = hddvdLayers == 1;
      break;
    case EXT_MEDIUM_DVD:
      e.dvdLayers = true;
      // Both dual-layer paths, OTP (1) and PTP (2), enable the DVD break; single (0) does not.
      e.dvdBreak = dvdLayers == 1 || dvdLayers == 2;
      break;
    case EXT_MEDIUM_CD:
      e.cd = true;
      break;
    default:
      break;
  }
  return e;
}

}  // namespace project
