/*
 * Pure rules of the tape sheet: which pages to show, the flag-bit tables behind the lists, the
 * strategy texts and the cutting of customer texts.
 */
#include <devicesettings/tapesetrules.h>

#include <kelnaw32/utf8.h>

#include <devicesettings/devicesettingsids.h>

namespace devicesettings {

std::vector<TapeSetPage> TapeSheetPages(bool useCurrentParams, bool showCD, bool showDVD,
                                        bool showSCSI) {
  // Without current parameters only the interface is edited, so the show flags are ignored.
  if (!useCurrentParams)
    return {TapeSetPage::SCSI};
  std::vector<TapeSetPage> pages;
  if (showCD)
    pages.push_back(TapeSetPage::CD);
  if (showDVD)
    pages.push_back(TapeSetPage::DVD);
  pages.push_back(TapeSetPage::General);
  pages.push_back(TapeSetPage::Customer);
  if (showSCSI)
    pages.push_back(TapeSetPage::SCSI);
  return pages;
}

namespace {

// Each pair is a flag bit and the value it allows. CD and DVD use separate bit ranges, for example
// bits 4 to 7 for CD strategies and bits 20 to 23 for DVD strategies.
std::vector<FlagChoice> ChoicesOf(TapeList list) {
  switch (list) {
    case TapeList::CDStrategy:
      return {{4, 1}, {5, 2}, {6, 3}, {7, 4}};
    case TapeList::CDMode1Size:
      return {{0, 2048}, {1, 2352}};
    case TapeList::CDMode2Size:
      return {{4, 2336}, {5, 2352}};
    case TapeList::CDMode1Factor:
      return {{0, 4}, {1, 6}, {2, 8}, {3, 16}};
    case TapeList::CDMode2Factor:
      return {{4, 4}, {5, 6}, {6, 8}, {7, 16}};
    case TapeList::DVDStrategy:
      return {{20, 1}, {21, 2}, {22, 3}, {23, 4}};
    case TapeList::DVDMode1Size:
      return {{16, 2048}, {17, 2352}};
    case TapeList::DVDMode1Factor:
      return {{16, 4}, {17, 6}, {18, 8}, {19, 16}};
  }
  return {};
}

}  // namespace

std::vector<uint32_t> TapeListValues(TapeList list, uint32_t flags) {
  std::vector<uint32_t> values;
  for (const FlagChoice& c : ChoicesOf(list)) {
    // Example: CDStrategy with flags 0x40 has only bit 6 set, which allows value 3.
    if (flags & (1u << c.bit))
      values.push_back(c.value);
  }
  return values;
}

int StrategyTextId(uint32_t strategy) {
  switch (strategy) {
    case 1:
      return IDS_STRATEGY_TAPES;
    case 2:
      return IDS_STRATEGY_FILES;
    case 3:
      return IDS_STRATEGY_SAME_TYPE;
    // Every value other than 1 to 3, including 4 and 0, maps to the contiguous text.
    default:
      return IDS_STRATEGY_CONTIGUOUS;
  }
}

std::string CustomerText(const std::string& text) {
  std::string kept;
  for (char c : text) {
    if (c != '\r' && c != '\n')
      kept += c;
  }
  // Line breaks are removed first, so the byte limit counts only the bytes that are kept.
  keln::utf8Cut(kept, kCustomerTextBytes);
  return kept;
}

}  // namespace devicesettings
