#pragma once
// What a label or a tip shows of its text: Qt renders a text in rich text
// format, or one in the automatic format that looks like markup, as what its
// markup makes (`530 <h1>big</h1>` shows "530 big" in large letters).
#include <QString>
#include <QTextDocument>

namespace uitest {

// The markup of a server's reply, as hostile peers send it.
inline const char* const kMarkupReply = "530 <img src=x><h1>big</h1> & more";

inline QString shownText(const QString& text, Qt::TextFormat format) {
  const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
  if (!rich)
    return text;
  QTextDocument document;
  document.setHtml(text);
  return document.toPlainText();
}

}  // namespace uitest
