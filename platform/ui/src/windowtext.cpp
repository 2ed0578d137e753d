/*
 * Reads and writes the visible text of a widget according to its kind: label text, line-edit text,
 * button text, or a top-level window's title; any other widget is ignored. A label marked for path
 * ellipsis shows a copy elided in the middle to fit its width. The full text is kept in a
 * property, so WindowTextOf returns it unelided.
 */
#include <kelnui/windowtext.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

namespace ui {

namespace {
constexpr const char* kEllipsisProperty = "kelnPathEllipsis";
constexpr const char* kFullTextProperty = "kelnFullText";
}  // namespace

void SetWindowTextOf(QWidget* w, const std::string& text) {
  if (!w)
    return;
  QString s = QString::fromStdString(text);
  if (auto* l = qobject_cast<QLabel*>(w)) {
    l->setTextFormat(Qt::PlainText);
    l->setProperty(kFullTextProperty, s);
    if (HasPathEllipsis(l)) {
      s = l->fontMetrics().elidedText(s, Qt::ElideMiddle, l->contentsRect().width());
    }
    l->setText(s);
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(s);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->setText(s);
  } else if (w->isWindow()) {
    w->setWindowTitle(s);
  }
}

std::string WindowTextOf(const QWidget* w) {
  if (!w)
    return {};
  if (auto* l = qobject_cast<const QLabel*>(w)) {
    QVariant full = l->property(kFullTextProperty);
    // A label whose text was set directly, not through SetWindowTextOf, has no stored property and
    // answers with its shown text.
    return (full.isValid() ? full.toString() : l->text()).toStdString();
  }
  if (auto* e = qobject_cast<const QLineEdit*>(w))
    return e->text().toStdString();
  if (auto* b = qobject_cast<const QAbstractButton*>(w))
    return b->text().toStdString();
  return w->isWindow() ? w->windowTitle().toStdString() : std::string();
}

bool HasPathEllipsis(const QLabel* label) {
  return label && label->property(kEllipsisProperty).toBool();
}

void SetPathEllipsis(QLabel* label) {
  if (!label)
    return;
  label->setWordWrap(false);
  label->setProperty(kEllipsisProperty, true);
}

}  // namespace ui
