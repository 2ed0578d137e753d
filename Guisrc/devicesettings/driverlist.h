#pragma once
// The driver lists of the interface pages: each item's text and the
// interface kind it stands for.
#include <cstdint>
#include <vector>

#include <kelnui/controls.h>

namespace devicesettings {

struct DriverChoice {
  int textId;
  uint16_t kind;
};

// The recorder's driver page: double and cyclic buffering.
const std::vector<DriverChoice>& RecorderDrivers();
// The disk and tape pages: the null device and double buffering.
const std::vector<DriverChoice>& NullOrDoubleDrivers();

// Fills the list and selects the item of `kind`; returns its index, or -1
// when no item stands for the kind (nothing is selected then).
int FillDriverList(ui::ComboBox list, const std::vector<DriverChoice>& choices, uint16_t kind);
// The kind of the selected item, or `kept` with none selected.
uint16_t SelectedDriverKind(ui::ComboBox list, uint16_t kept);

}  // namespace devicesettings
