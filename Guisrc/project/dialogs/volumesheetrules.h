#pragma once
// Rules of the volume property sheet: which pages a medium gets, the sizes
// the information page shows, the catalogue code's form and the DVD
// settings as the DVD page holds them. No widgets.
#include <kelntk32/records.h>

#include <cstdint>
#include <string>

#include <project/model/projectrules.h>  // FreeSectors

namespace project {

// The settings page the sheet shows beside the information page.
enum class VolumeSettingsPage {
  None,  // HD DVD and Blu-ray: the parameters go back exactly as read
  CD,    // the media catalogue code
  DVD,   // the DVD control data, copyright byte, manufacturing text, layer break
};
VolumeSettingsPage VolumeSettingsPageFor(int32_t mediaClass);

// `format` ("%d MB (%d sectors)") filled with whole megabytes of 2048-byte
// sectors and the sector count, both unsigned.
std::string SectorSizeText(const std::string& format, uint32_t sectors);
// The session number shown: 0 is shown as 1.
uint32_t ShownSessionNumber(uint16_t session);

// A media catalogue code is 13 digits, or empty for none.
inline constexpr int kCatalogCodeLength = 13;
bool IsCatalogCode(const std::string& code);

// The DVD page's values: the record's codes, the parallel-track-path bit
// of DVDOptions, the manufacturing text, and every split point in sectors
// (the record keeps units of 16 sectors).
struct DvdSettings {
  uint8_t bookVersion = 0;
  uint8_t linearDensity = 0;
  uint8_t trackDensity = 0;
  uint8_t readoutRate = 0;
  uint8_t copyright = 0;
  bool parallelTrackPath = false;
  std::string manufacturingInfo;
  // 64 bits: every record value times 16 fits, so each comes back exactly.
  uint64_t dvd9LayerBreak = 0;
  uint64_t dvd10Side2Split = 0;
  uint64_t dvd18Side1Layer2Split = 0;
  uint64_t dvd18Side2Layer1Split = 0;
  uint64_t dvd18Side2Layer2Split = 0;
};
DvdSettings LoadDvdSettings(const CurVolumeParamsEx_t& params);
// The settings' lists: SetDvdCode stores a list's chosen code (the track
// path's as parallel when nonzero).
enum class DvdCode { BookVersion, LinearDensity, TrackDensity, ReadoutRate, Copyright, TrackPath };
void SetDvdCode(DvdSettings& s, DvdCode which, uint8_t code);
// Writes the page's values into `params`; the other bits of DVDOptions and
// every field the page does not hold stay as they were. The manufacturing
// text is cut to the field on a character boundary.
void StoreDvdSettings(const DvdSettings& s, CurVolumeParamsEx_t& params);
// The layer break can be changed only on a dual-layer DVD volume.
bool LayerBreakChangeable(uint32_t volumeFlags);

}  // namespace project
