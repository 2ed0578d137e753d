#pragma once
// Fills a combo box with rows of text and item data, selecting the row
// whose data equals `current` (none when no row does).
#include <kelnui/controls.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace project {

void FillDataCombo(ui::ComboBox combo, std::initializer_list<std::pair<std::string, int>> rows,
                   int current);

}  // namespace project
