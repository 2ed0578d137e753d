/*
 * Driver choices are tables of a text id and an interface kind. FillDriverList puts each kind into
 * its item's data, and SelectedDriverKind reads it back.
 */
#include <devicesettings/driverlist.h>

#include <app/common/apptexts.h>
#include <devicesettings/devicesettingsids.h>

namespace devicesettings {

const std::vector<DriverChoice>& RecorderDrivers() {
  static const std::vector<DriverChoice> choices = {{IDS_DRIVER_DOUBLE, 1}, {IDS_DRIVER_CYCLIC, 2}};
  return choices;
}

const std::vector<DriverChoice>& NullOrDoubleDrivers() {
  static const std::vector<DriverChoice> choices = {{IDS_DRIVER_NULL, 0}, {IDS_DRIVER_DOUBLE, 1}};
  return choices;
}

// Example: kind 2 with NullOrDoubleDrivers matches no item, so the function returns -1 and nothing
// is selected. SelectedDriverKind then returns `kept`, and the unknown kind survives a store.
int FillDriverList(ui::ComboBox list, const std::vector<DriverChoice>& choices, uint16_t kind) {
  list.ResetContent();
  int selected = -1;
  for (const DriverChoice& c : choices) {
    const int i = list.AddString(app::UiText(c.textId));
    list.SetItemData(i, c.kind);
    if (c.kind == kind)
      selected = i;
  }
  list.SetCurSel(selected);
  return selected;
}

uint16_t SelectedDriverKind(ui::ComboBox list, uint16_t kept) {
  const int sel = list.GetCurSel();
  return sel < 0 ? kept : static_cast<uint16_t>(list.GetItemData(sel));
}

}  // namespace devicesettings
