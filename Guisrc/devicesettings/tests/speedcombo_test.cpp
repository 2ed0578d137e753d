// The speed list of a combo box.
#include <gtest/gtest.h>

#include <QComboBox>

#include <string>
#include <vector>

#include <devicesettings/speedcombo.h>

namespace devicesettings {
namespace {

TEST(FillSpeedCombo, EntriesSelectionAndEnabling) {
  struct Case {
    std::vector<uint16_t> speeds;  // zero-terminated below
    uint16_t current;
    std::vector<std::string> texts;
    int selected;
    bool enabled;
  };
  // Seventy equal speeds, more than the 64 entries the last check expects the combo to keep.
  std::vector<uint16_t> many(70, 8);
  // An unlisted current speed, such as 10 among 4, 8 and 16, selects the higher neighbour at index
  // 2; a single speed is shown but disabled; an empty list gives no entries and no selection.
  const Case cases[] = {
      {{1, 2, 3, 4}, 3, {"1", "2", "2.4", "4"}, 2, true},
      {{4, 8, 16}, 10, {"4", "8", "16"}, 2, true},
      {{16}, 16, {"16"}, 0, false},
      {{}, 4, {}, -1, false},
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> list = c.speeds;
    // FillSpeedCombo gets only a pointer, so the zero end marker must be stored in the vector
    // itself.
    list.push_back(0);
    QComboBox combo;
    FillSpeedCombo(&combo, list.data(), c.current);
    std::vector<std::string> texts;
    for (int i = 0; i < combo.count(); ++i)
      texts.push_back(combo.itemText(i).toStdString());
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(combo.currentIndex(), c.selected);
    EXPECT_EQ(combo.isEnabled(), c.enabled);
    if (c.selected >= 0) {
      // The item data keeps the raw speed even where the text differs: in the first case, "2.4"
      // carries 3.
      EXPECT_EQ(combo.itemData(c.selected).toInt(), c.speeds[static_cast<size_t>(c.selected)]);
    }
  }
  many.push_back(0);
  QComboBox combo;
  FillSpeedCombo(&combo, many.data(), 8);
  EXPECT_EQ(combo.count(), 64);
}

}  // namespace
}  // namespace devicesettings
