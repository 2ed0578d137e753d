#pragma once
// The lists of the mastering pages: each offers the values the tape unit's
// flag bits allow, selects the current one (none when it is not offered)
// and is fixed with at most one entry.
#include <kelntk32/records.h>

#include <cstdint>

#include <kelnui/dialog.h>

#include <devicesettings/tapesetrules.h>

class CTape;

namespace devicesettings {

// The unit's information; all flags zero when the tape object has none.
TapeUnitInfo_t TapeInfoOf(const CTape* tape);

// Fills the list `id` of the page; strategies show their texts, sizes and
// factors the number.
void FillTapeList(ui::Dialog& page, int id, TapeList list, const TapeUnitInfo_t& info,
                  uint32_t current);
// The value of the list's selected item, or `kept` with none.
uint32_t PickedTapeValue(ui::Dialog& page, int id, uint32_t kept);

}  // namespace devicesettings
