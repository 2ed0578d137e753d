#include <kelnui/messagefit.h>

namespace ui {

namespace {

// What a title bar draws beside its text: the window's icon and the three
// buttons with their gaps, and the margins at both ends.
constexpr int kTitleBarDecoration = 130;

}  // namespace

QString ElideLongWords(const QString& text, const QFontMetrics& metrics, int limit) {
  QString out;
  out.reserve(text.size());
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = start;
    const bool blank = text.at(start).isSpace();
    while (end < text.size() && text.at(end).isSpace() == blank)
      ++end;
    const QString run = text.mid(start, end - start);
    out += !blank && metrics.horizontalAdvance(run) > limit
               ? metrics.elidedText(run, Qt::ElideMiddle, limit)
               : run;
    start = end;
  }
  return out;
}

int CaptionFitWidth(const QString& caption, const QFontMetrics& titleFont) {
  return titleFont.horizontalAdvance(caption) + kTitleBarDecoration;
}

}  // namespace ui
