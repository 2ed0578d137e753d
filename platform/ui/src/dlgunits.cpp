/*
 * Converts font points and dialog units to pixels. The dialog font is sized for 96 dpi, its base
 * units come from the average letter width and the line height, and MulDiv does the rounding for
 * the scaling.
 */
#include <kelnui/dlgunits.h>

#include <QFontMetrics>

#include <cstdlib>

namespace ui {

QFont DialogFont(int pointSize) {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setStyleHint(QFont::SansSerif);
  // Point size at 96 dpi, rounded as the system rounds a font height.
  f.setPixelSize(MulDiv(pointSize, 96, 72));
  return f;
}

BaseUnits DialogBaseUnits(const QFont& font) {
  QFontMetrics fm(font);
  int width =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // width/26 is twice the average width of the 52 letters, and adding 1 before halving rounds it:
  // 312 pixels gives (12+1)/2 = 6.
  return BaseUnits{(width / 26 + 1) / 2, fm.height()};
}

// Computes a*b/c in 64 bits, rounded to nearest with halves away from zero: MulDiv(8,96,72) is 11
// and MulDiv(-5,1,2) is -3. A zero divisor gives -1.
int MulDiv(int a, int b, int c) {
  if (c == 0)
    return -1;
  long long p = static_cast<long long>(a) * b;
  long long half = std::llabs(c) / 2;
  long long q = (p >= 0) == (c > 0) ? (std::llabs(p) + half) / std::llabs(c)
                                    : -((std::llabs(p) + half) / std::llabs(c));
  return static_cast<int>(q);
}

QRect DluToPixels(int x, int y, int cx, int cy, BaseUnits b) {
  return QRect(DluToPixelsX(x, b), DluToPixelsY(y, b), DluToPixelsX(cx, b), DluToPixelsY(cy, b));
}

}  // namespace ui
