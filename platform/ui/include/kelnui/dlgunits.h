#pragma once
// Dialog units. A template's sizes are in dialog units; they become pixels
// through the dialog font's average character size: horizontal units are a
// quarter of the average character width, vertical units an eighth of the
// character height. The dialog font is Liberation Sans at 8 points, sized in
// pixels as at 96 dots per inch, so layouts are the same on every machine.
#include <QFont>
#include <QRect>

namespace ui {

struct BaseUnits {
  int cx = 0;  // average character width, pixels
  int cy = 0;  // character height, pixels
};

// The dialog font at the given point size (8 for every template here).
QFont DialogFont(int pointSize = 8);

// Average character width as the width of the 52 letters A-Z a-z over 26,
// halved and rounded up; height is the font's height.
BaseUnits DialogBaseUnits(const QFont& font);

// Rounds to nearest, halves away from zero.
int MulDiv(int a, int b, int c);

inline int DluToPixelsX(int dlu, BaseUnits b) {
  return MulDiv(dlu, b.cx, 4);
}
inline int DluToPixelsY(int dlu, BaseUnits b) {
  return MulDiv(dlu, b.cy, 8);
}
QRect DluToPixels(int x, int y, int cx, int cy, BaseUnits b);

}  // namespace ui
