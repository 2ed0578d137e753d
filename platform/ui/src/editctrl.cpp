/*
 * EditCtrl drives a control whose widget should be a QLineEdit: each method looks it up through
 * edit() and does nothing, or returns empty text or zero, when the widget is of another kind. The
 * byte limit lives on an EditValidator attached to the line edit, made on first need.
 * SetEditReadOnly serves both line and plain text edits, and paints a read-only field in the
 * window colour.
 */
#include <kelnui/editctrl.h>

#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>

#include "dialogwindow.h"

namespace ui {

namespace {
QLineEdit* edit(const CtrlHandle& h) {
  return qobject_cast<QLineEdit*>(h.widget());
}
}  // namespace

void EditCtrl::LimitText(int maxBytes) {
  QLineEdit* e = edit(*this);
  if (!e)
    return;
  // An EditValidator already on the edit is reused, so a later call only changes its limit; a
  // validator of any other type gets replaced by a new EditValidator.
  auto* v = const_cast<EditValidator*>(dynamic_cast<const EditValidator*>(e->validator()));
  if (!v) {
    v = new EditValidator(e);
    e->setValidator(v);
  }
  v->maxBytes = maxBytes;
}

void EditCtrl::SetReadOnly(bool readOnly) {
  SetEditReadOnly(widget(), readOnly);
}

void SetEditReadOnly(QWidget* edit, bool readOnly) {
  auto* line = qobject_cast<QLineEdit*>(edit);
  auto* text = qobject_cast<QPlainTextEdit*>(edit);
  if (line)
    line->setReadOnly(readOnly);
  else if (text)
    text->setReadOnly(readOnly);
  else
    return;
  if (!readOnly) {
    // Back to what the parent gives, the field's white included.
    edit->setPalette(QPalette());
    return;
  }
  // Read-only: Base takes the Window colour in all three colour groups, so the field shows the
  // dialog's face instead of its white.
  QPalette face = edit->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    face.setColor(group, QPalette::Base, face.color(group, QPalette::Window));
  edit->setPalette(face);
}

std::string EditCtrl::GetWindowText() const {
  QLineEdit* e = edit(*this);
  return e ? e->text().toStdString() : std::string();
}

void EditCtrl::SetWindowText(const std::string& text) {
  if (QLineEdit* e = edit(*this))
    e->setText(QString::fromStdString(text));
}

void EditCtrl::SetSel(int start, int end) {
  QLineEdit* e = edit(*this);
  if (!e)
    return;
  const int length = static_cast<int>(e->text().size());
  start = std::clamp(start, 0, length);
  // A negative end means the end of the text: on "hello", SetSel(2, -1) gives start 2, end 5, a
  // selection of 3 characters.
  end = end < 0 ? length : std::clamp(end, 0, length);
  e->setSelection(start, end - start);
}

void EditCtrl::GetSel(int* start, int* end) const {
  QLineEdit* e = edit(*this);
  // With no selection, both ends report the cursor position, an empty range at the caret.
  const int a = e ? (e->hasSelectedText() ? e->selectionStart() : e->cursorPosition()) : 0;
  const int b = e ? (e->hasSelectedText() ? e->selectionEnd() : e->cursorPosition()) : 0;
  if (start)
    *start = a;
  if (end)
    *end = b;
}

void EditCtrl::ReplaceSel(const std::string& text) {
  if (QLineEdit* e = edit(*this))
    e->insert(QString::fromStdString(text));
}

void EditCtrl::Clear() {
  // QLineEdit::del() would remove the character after the cursor when nothing is selected; the
  // guard makes Clear touch only a selection.
  if (QLineEdit* e = edit(*this); e && e->hasSelectedText())
    e->del();
}

}  // namespace ui
