#pragma once
// The width a closed combo box gives its text, in pixels: an entry whose
// text is wider shows cut.
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace ui::testing {

inline int ComboTextRoom(const QComboBox& box) {
  QStyleOptionComboBox option;
  option.initFrom(&box);
  return box.style()
      ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box)
      .width();
}

}  // namespace ui::testing
