/*
 * Fills and reads the drop-down lists of the CD and DVD mastering pages. TapeInfoOf fetches the
 * unit's flag words. FillTapeList turns the flag word a list reads into values through
 * TapeListValues, stores each value as its item's data and selects the current value.
 * PickedTapeValue reads the chosen value back.
 */
#include <devicesettings/tapelists.h>

#include <kelnapi/tape.h>

#include <string>

#include <app/common/apptexts.h>

namespace devicesettings {

TapeUnitInfo_t TapeInfoOf(const CTape* tape) {
  TapeUnitInfo_t info{};
  // A closed unit offers nothing: its record stays empty, and so do the lists.
  if (tape && !tape->mf_GetInfo(&info, 0x1000))
    info = TapeUnitInfo_t{};
  return info;
}

void FillTapeList(ui::Dialog& page, int id, TapeList list, const TapeUnitInfo_t& info,
                  uint32_t current) {
  uint32_t flags = info.SectorSizeFlags;
  // Strategies read the capability flags, factors the blocking-factor flags and size lists the
  // sector-size flags.
  if (list == TapeList::CDStrategy || list == TapeList::DVDStrategy)
    flags = info.CapabilityFlags;
  else if (list == TapeList::CDMode1Factor || list == TapeList::CDMode2Factor ||
           list == TapeList::DVDMode1Factor)
    flags = info.BlockFactorFlags;
  const bool strategy = list == TapeList::CDStrategy || list == TapeList::DVDStrategy;
  ui::ComboBox combo = page.Combo(id);
  combo.ResetContent();
  int selected = -1;
  for (uint32_t value : TapeListValues(list, flags)) {
    const int i =
        combo.AddString(strategy ? app::UiText(StrategyTextId(value)) : std::to_string(value));
    combo.SetItemData(i, value);
    if (value == current)
      selected = i;
  }
  // A selection of -1 clears the list when the current value is not offered; PickedTapeValue then
  // returns the kept value.
  combo.SetCurSel(selected);
  page.EnableDlgItem(id, combo.GetCount() > 1);
}

uint32_t PickedTapeValue(ui::Dialog& page, int id, uint32_t kept) {
  ui::ComboBox combo = page.Combo(id);
  const int sel = combo.GetCurSel();
  return sel < 0 ? kept : static_cast<uint32_t>(combo.GetItemData(sel));
}

}  // namespace devicesettings
