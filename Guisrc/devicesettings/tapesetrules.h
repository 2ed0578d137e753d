#pragma once
// Rules of the mastering settings sheet, without widgets or an engine: the
// pages a caller gets, the choices a tape unit's flag bits allow, and the
// customer texts as the record and the settings file keep them.
#include <cstdint>
#include <string>
#include <vector>

namespace devicesettings {

enum class TapeSetPage { CD, DVD, General, Customer, SCSI };

// With the current parameters the CD and DVD pages as asked, the General
// and Customer pages and the SCSI page as asked; on the engine's defaults
// (no tape unit) the SCSI page alone.
std::vector<TapeSetPage> TapeSheetPages(bool useCurrentParams, bool showCD, bool showDVD,
                                        bool showSCSI);

// One choice of a list: the flag bit that allows it and the value it sets.
struct FlagChoice {
  int bit;
  uint32_t value;
};

// The lists of the CD and DVD pages and the flag words they read.
enum class TapeList {
  CDStrategy,     // capability flags
  CDMode1Size,    // sector-size flags
  CDMode2Size,    // sector-size flags
  CDMode1Factor,  // blocking-factor flags
  CDMode2Factor,  // blocking-factor flags
  DVDStrategy,    // capability flags
  DVDMode1Size,   // sector-size flags
  DVDMode1Factor  // blocking-factor flags
};

// The values the list offers for the unit's flag word, in table order.
std::vector<uint32_t> TapeListValues(TapeList list, uint32_t flags);
// The text of a tape file strategy (1 to 4).
int StrategyTextId(uint32_t strategy);

// The bytes a customer text keeps: line breaks removed, then cut to at most
// 99 bytes at a UTF-8 character boundary, so that it fits its 100-byte field
// with the terminating zero.
inline constexpr std::size_t kCustomerTextBytes = 99;
std::string CustomerText(const std::string& text);

}  // namespace devicesettings
