/*
 * Holds the functions behind the volume sheet that use no widgets. They choose a medium's settings
 * page, format sizes and session numbers for the information page, check the catalogue code, and
 * convert between the parameter record and DvdSettings. Loading multiplies each split offset by
 * 16, and storing shifts it back by 4, so a loaded value that is stored unchanged comes back
 * exactly.
 */
#include <project/dialogs/volumesheetrules.h>

#include <kelnaw32/kelnaw32.h>

#include <cctype>
#include <cstring>

#include <app/common/textformat.h>

namespace project {

VolumeSettingsPage VolumeSettingsPageFor(int32_t mediaClass) {
  switch (mediaClass) {
    case MEDIUM_HDDVD:
    case MEDIUM_BD:
      return VolumeSettingsPage::None;
    case MEDIUM_DVD:
      return VolumeSettingsPage::DVD;
    default:
      // Every other medium class, including one this switch does not know, gets the CD page.
      return VolumeSettingsPage::CD;
  }
}

std::string SectorSizeText(const std::string& format, uint32_t sectors) {
  // The counts go in as unsigned numbers, so no count of 2^31 sectors or
  // more shows as negative.
  return app::FormatText(format, {sectors >> 9, sectors});
}

uint32_t ShownSessionNumber(uint16_t session) {
  return session == 0 ? 1 : session;
}

bool IsCatalogCode(const std::string& code) {
  // An empty code is accepted, meaning no code.
  if (code.empty())
    return true;
  if (code.size() != static_cast<std::size_t>(kCatalogCodeLength))
    return false;
  // Each character is read as unsigned char, because isdigit is undefined for negative values. For
  // example, "12345678901a3" fails here.
  for (unsigned char c : code)
    if (!std::isdigit(c))
      return false;
  return true;
}

DvdSettings LoadDvdSettings(const CurVolumeParamsEx_t& p) {
  DvdSettings s;
  s.bookVersion = p.DVDPart1Version;
  s.linearDensity = p.DVDLinearDensity;
  s.trackDensity = p.DVDTrackDensity;
  s.readoutRate = p.DVDMinimalReadoutRate;
  s.copyright = p.DVDCopyrightInfo;
  // Only bit 0 of DVDOptions is read. The other bits stay in the record, and StoreDvdSettings
  // leaves them there.
  s.parallelTrackPath = (p.DVDOptions & 1u) != 0;
  s.manufacturingInfo.assign(p.DVDManufacturingInfo,
                             strnlen(p.DVDManufacturingInfo, sizeof p.DVDManufacturingInfo));
  // The value is widened to 64 bits before the multiply, so 0x10000000 units becomes 0x100000000
  // sectors without wrapping.
  s.dvd9LayerBreak = uint64_t{p.DVD9Layer2SplitOffset} * 16u;
  s.dvd10Side2Split = uint64_t{p.DVD10Side2SplitOffset} * 16u;
  s.dvd18Side1Layer2Split = uint64_t{p.DVD18Side1Layer2SplitOffset} * 16u;
  s.dvd18Side2Layer1Split = uint64_t{p.DVD18Side2Layer1SplitOffset} * 16u;
  s.dvd18Side2Layer2Split = uint64_t{p.DVD18Side2Layer2SplitOffset} * 16u;
  return s;
}

void StoreDvdSettings(const DvdSettings& s, CurVolumeParamsEx_t& p) {
  p.DVDPart1Version = s.bookVersion;
  p.DVDLinearDensity = s.linearDensity;
  p.DVDTrackDensity = s.trackDensity;
  p.DVDMinimalReadoutRate = s.readoutRate;
  p.DVDCopyrightInfo = s.copyright;
  // DVDOptions goes through a uint32_t local so that tc_flag_to_flag can work on it through a
  // pointer.
  uint32_t options = p.DVDOptions;
  tc_flag_to_flag(&options, 1u, s.parallelTrackPath ? 1u : 0u, 1u);
  p.DVDOptions = options;
  // A value loaded from the record divides back exactly; the page only
  // takes layer breaks that are multiples of 16 sectors.
  p.DVD9Layer2SplitOffset = static_cast<uint32_t>(s.dvd9LayerBreak >> 4);
  p.DVD10Side2SplitOffset = static_cast<uint32_t>(s.dvd10Side2Split >> 4);
  p.DVD18Side1Layer2SplitOffset = static_cast<uint32_t>(s.dvd18Side1Layer2Split >> 4);
  p.DVD18Side2Layer1SplitOffset = static_cast<uint32_t>(s.dvd18Side2Layer1Split >> 4);
  p.DVD18Side2Layer2SplitOffset = static_cast<uint32_t>(s.dvd18Side2Layer2Split >> 4);
  st_strcpy(p.DVDManufacturingInfo, s.manufacturingInfo.c_str(), sizeof p.DVDManufacturingInfo - 1);
}

void SetDvdCode(DvdSettings& s, DvdCode which, uint8_t code) {
  switch (which) {
    case DvdCode::BookVersion:
      s.bookVersion = code;
      break;
    case DvdCode::LinearDensity:
      s.linearDensity = code;
      break;
    case DvdCode::TrackDensity:
      s.trackDensity = code;
      break;
    case DvdCode::ReadoutRate:
      s.readoutRate = code;
      break;
    case DvdCode::Copyright:
      s.copyright = code;
      break;
    case DvdCode::TrackPath:
      // Any nonzero code counts as parallel, which matches the data 1 given to the parallel item.
      s.parallelTrackPath = code != 0;
      break;
  }
}

bool LayerBreakChangeable(uint32_t volumeFlags) {
  // Both bits must be set. Flags holding only 0x10, or only 0x800, give false.
  return (volumeFlags & 0x10u) && (volumeFlags & 0x800u);
}

}  // namespace project
