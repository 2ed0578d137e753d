/*
 * Fills a Qt combo box from a zero-ended speed list, showing 3 as "2.4" and keeping each speed as
 * the item's data.
 */
#include <devicesettings/speedcombo.h>

#include <QComboBox>

#include <string>

namespace devicesettings {

void FillSpeedCombo(QComboBox* combo, const uint16_t* speeds, uint16_t current) {
  if (!combo)
    return;
  constexpr int kMaxSpeeds = 64;
  // This stays -1 unless an entry equals current: with {4, 8, 16} and current 12 the last item,
  // 16, is selected.
  int selected = -1;
  for (int i = 0; speeds && i < kMaxSpeeds && speeds[i] != 0; ++i) {
    const uint16_t speed = speeds[i];
    const std::string text = speed == 3 ? "2.4" : std::to_string(speed);
    combo->addItem(QString::fromStdString(text), QVariant(static_cast<int>(speed)));
    if (speed == current)
      selected = combo->count() - 1;
  }
  if (selected < 0)
    selected = combo->count() - 1;
  combo->setCurrentIndex(selected);
  // A null or empty list leaves no items, so the box is disabled.
  combo->setEnabled(combo->count() > 1);
}

}  // namespace devicesettings
