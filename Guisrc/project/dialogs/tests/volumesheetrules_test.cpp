// The volume property sheet's rules: pages by medium, sizes, the catalogue
// code and the DVD settings' way into and out of the record.
#include <gtest/gtest.h>

#include <cstring>

#include <project/dialogs/volumesheetrules.h>
#include <project/model/projectrules.h>

namespace project {
namespace {

// No medium and CD both give the CD page, DVD gives the DVD page, and HD DVD and BD get no
// settings page at all.
TEST(VolumeSheetRules, SettingsPageByMedium) {
  const struct {
    int32_t medium;
    VolumeSettingsPage page;
  } cases[] = {
      {MEDIUM_NONE, VolumeSettingsPage::CD}, {MEDIUM_CD, VolumeSettingsPage::CD},
      {MEDIUM_DVD, VolumeSettingsPage::DVD}, {MEDIUM_HDDVD, VolumeSettingsPage::None},
      {MEDIUM_BD, VolumeSettingsPage::None},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VolumeSettingsPageFor(c.medium), c.page) << c.medium;
}

// The expected texts show megabytes as sectors divided by 512 with the remainder dropped: 332800
// gives 650, 1000 gives 1, and 0x90000000 is 2415919104 sectors, past the signed 32-bit range, yet
// printed as a positive count.
TEST(VolumeSheetRules, SizesAreUnsignedAndFreeSpaceNeverWraps) {
  const std::string format = "%d MB (%d sectors)";
  const struct {
    const char* name;
    uint32_t max, used;
    const char* maxText;
    const char* freeText;
  } cases[] = {
      {"650 MB with 100 MB used", 332800, 51200, "650 MB (332800 sectors)",
       "550 MB (281600 sectors)"},
      {"overfull: no free space", 1000, 1024, "1 MB (1000 sectors)", "0 MB (0 sectors)"},
      {"full", 512, 512, "1 MB (512 sectors)", "0 MB (0 sectors)"},
      {"past 2^31 sectors", 0x90000000u, 0, "4718592 MB (2415919104 sectors)",
       "4718592 MB (2415919104 sectors)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SectorSizeText(format, c.max), c.maxText);
    // Free space is max minus used clamped at 0, so 1000 sectors with 1024 used gives 0 rather
    // than a wrapped unsigned value.
    EXPECT_EQ(SectorSizeText(format, FreeSectors(c.max, c.used)), c.freeText);
  }
  // Session number 0 is shown as 1; other numbers show as they are.
  EXPECT_EQ(ShownSessionNumber(0), 1u);
  EXPECT_EQ(ShownSessionNumber(3), 3u);
}

// Only the empty code or exactly thirteen digits pass; twelve or fourteen digits, a letter or a
// space are refused.
TEST(VolumeSheetRules, CatalogCodeIsThirteenDigitsOrNone) {
  const struct {
    const char* code;
    bool ok;
  } cases[] = {
      {"", true},
      {"0123456789012", true},
      {"012345678901", false},
      {"01234567890123", false},
      {"01234567890a2", false},
      {"0123456 89012", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsCatalogCode(c.code), c.ok) << '"' << c.code << '"';
}

// Fills every byte of the record with i * 37 + 11, wrapping at 256, so a field that a load and
// store drops or zeroes shows up in the comparison; the manufacturing text is terminated so it
// reads as a bounded string.
CurVolumeParamsEx_t patterned() {
  CurVolumeParamsEx_t p;
  auto* bytes = reinterpret_cast<unsigned char*>(&p);
  for (std::size_t i = 0; i < sizeof p; ++i)
    bytes[i] = static_cast<unsigned char>(i * 37 + 11);
  p.DVDManufacturingInfo[sizeof p.DVDManufacturingInfo - 1] = '\0';
  return p;
}

// Loading and storing unchanged gives back every byte, the split points
// and the layer breaks of the larger media included, whatever their size.
TEST(VolumeSheetRules, DvdSettingsComeBackByteForByte) {
  CurVolumeParamsEx_t p = patterned();
  // A split offset near the top of the 32-bit range checks that large values come back unchanged.
  p.DVD18Side2Layer2SplitOffset = 0xFFFFFFF0u;
  const CurVolumeParamsEx_t before = p;
  StoreDvdSettings(LoadDvdSettings(p), p);
  EXPECT_EQ(std::memcmp(&before, &p, sizeof p), 0);
}

TEST(VolumeSheetRules, DvdStoreChangesOnlyThePagesFields) {
  CurVolumeParamsEx_t p = patterned();
  // Bit 0 of DVDOptions is clear here, so the loaded parallel track path is false; the other bits
  // must survive the store.
  p.DVDOptions = 0xA5A5A5A4u;
  DvdSettings s = LoadDvdSettings(p);
  EXPECT_FALSE(s.parallelTrackPath);
  s.parallelTrackPath = true;
  s.dvd9LayerBreak = 2086912;
  s.copyright = 0xB0;
  const CurVolumeParamsEx_t before = p;
  StoreDvdSettings(s, p);
  EXPECT_EQ(uint32_t{p.DVDOptions}, 0xA5A5A5A5u) << "bit 0 set, the other bits kept";
  // The layer break is stored in units of 16: 2086912 becomes 130432.
  EXPECT_EQ(uint32_t{p.DVD9Layer2SplitOffset}, 2086912u / 16);
  EXPECT_EQ(uint32_t{p.DVDCopyrightInfo}, 0xB0);
  EXPECT_EQ(uint32_t{p.HDDVDLayerBreak}, uint32_t{before.HDDVDLayerBreak});
  EXPECT_EQ(uint32_t{p.BDLayerBreak}, uint32_t{before.BDLayerBreak});
  EXPECT_EQ(uint32_t{p.WriteMethod}, uint32_t{before.WriteMethod});
  EXPECT_EQ(std::memcmp(p.MediaCatalogCode, before.MediaCatalogCode, sizeof p.MediaCatalogCode), 0);
  s.parallelTrackPath = false;
  StoreDvdSettings(s, p);
  EXPECT_EQ(uint32_t{p.DVDOptions}, 0xA5A5A5A4u);
}

// The manufacturing text fills its field at most, cut between characters.
TEST(VolumeSheetRules, ManufacturingTextIsCutOnACharacter) {
  CurVolumeParamsEx_t p{};
  DvdSettings s;
  // The first é would not fit whole before the field's terminating byte, so the text is cut after
  // the 2046 single-byte characters rather than inside that character.
  s.manufacturingInfo = std::string(2046, 'a') + "\xC3\xA9\xC3\xA9";  // 2046 + two 2-byte é
  StoreDvdSettings(s, p);
  EXPECT_EQ(std::string(p.DVDManufacturingInfo), std::string(2046, 'a'));
  EXPECT_EQ(p.DVDManufacturingInfo[sizeof p.DVDManufacturingInfo - 1], '\0');
}

TEST(VolumeSheetRules, LayerBreakOnlyOnDualLayerDvd) {
  // Only 0x810 of the four values passes; 0x804 shares the 0x800 bit but lacks 0x10.
  EXPECT_TRUE(LayerBreakChangeable(0x810));
  EXPECT_FALSE(LayerBreakChangeable(0x10));
  EXPECT_FALSE(LayerBreakChangeable(0x800));
  EXPECT_FALSE(LayerBreakChangeable(0x804)) << "a dual-layer HD DVD";
}

}  // namespace
}  // namespace project
