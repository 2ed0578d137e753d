#pragma once
// FillSpeedCombo: a recorder's speed list in a combo box, each entry's data
// the speed; 3 stands for 2.4x.
#include <cstdint>

class QComboBox;

namespace devicesettings {

// One entry per speed up to the first 0 (at most 64); selects the entry of
// the current speed, else the last; a box with at most one entry is
// disabled.
void FillSpeedCombo(QComboBox* combo, const uint16_t* speeds, uint16_t current);

}  // namespace devicesettings
