/*
 * Adds each row's text with its data, skips rows the combo refuses, and selects the row whose data
 * equals current; on duplicate data the last one wins.
 */
#include <project/dialogs/datacombo.h>

namespace project {

void FillDataCombo(ui::ComboBox combo, std::initializer_list<std::pair<std::string, int>> rows,
                   int current) {
  for (const auto& [text, data] : rows) {
    const int row = combo.AddString(text);
    if (row < 0)
      continue;
    combo.SetItemData(row, data);
    if (data == current)
      combo.SetCurSel(row);
  }
}

}  // namespace project
