#pragma once
// How a message box fits what it shows: no run of characters without a
// blank grows wider than the box may be (a 300-character name in an
// engine's reason), and the box is as wide as its caption needs in the
// window manager's title bar.
#include <QFontMetrics>
#include <QString>

namespace ui {

// The widest a run of characters between blanks may be in a message box,
// in pixels; wider runs are cut (ElideLongWords).
inline constexpr int kMessageWordLimit = 400;

// `text` with every run of characters between blanks that is wider than
// `limit` pixels in `metrics` cut in its middle to an ellipsis, so that it
// fits and keeps both its ends: a quoted name its closing quote, a
// sentence its full stop. Blanks and line breaks stay as they are.
QString ElideLongWords(const QString& text, const QFontMetrics& metrics, int limit);

// The width a window needs for `caption` to show whole in a title bar that
// draws it with `titleFont`: the text, and the title bar's icon, buttons
// and margins beside it.
int CaptionFitWidth(const QString& caption, const QFontMetrics& titleFont);

}  // namespace ui
