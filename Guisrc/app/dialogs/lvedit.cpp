/*
 * Key handling decides whether an edit is accepted and then hands the focus back to the parent,
 * and the resulting loss of focus sends the single end notice. TakeCellEdit copies the row,
 * column, accepted flag and text out of the editor before releasing it. The ShortcutOverride
 * handling settles, per the delete-key flag, whether an unmodified Delete stays in the editor or
 * goes to the owner's shortcuts.
 */
#include <app/dialogs/lvedit.h>

#include <kelnui/messages.h>

#include <QKeyEvent>

namespace app {

CLVEdit::CLVEdit(ui::Wnd* notify, const std::string& text, int item, int subItem, bool deleteKey,
                 QWidget* parent)
    : QLineEdit(parent), notify_(notify), item_(item), subItem_(subItem), deleteKey_(deleteKey) {
  if (parent)
    setFont(parent->font());
  setText(QString::fromStdString(text));
}

std::string CLVEdit::GetText() const {
  return text().toStdString();
}

void CLVEdit::DeleteAtCaret() {
  // With nothing selected, one character is selected from the caret so that del() removes exactly
  // that character; with the caret at 3 in "abc.txt", the period goes.
  if (!hasSelectedText())
    setSelection(cursorPosition(), 1);
  del();
}

void CLVEdit::Release() {
  hide();
  deleteLater();
}

std::optional<CellEdit> TakeCellEdit(QPointer<CLVEdit>& editor) {
  CLVEdit* ended = editor.data();
  // The owner's pointer is cleared before the release, so it never points at an editor already
  // scheduled for deletion.
  editor.clear();
  if (!ended)
    return std::nullopt;
  CellEdit edit{ended->GetItem(), ended->GetSubItem(), ended->IsAccepted(), ended->GetText()};
  ended->Release();
  return edit;
}

bool CLVEdit::event(QEvent* e) {
  // Without the flag Delete is left to the owner's shortcuts.
  if (e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Only an unmodified Delete is decided here: accepting the override makes Qt deliver it as a
    // key press, and ignoring it lets a shortcut take it. Returning true skips QLineEdit's own
    // handling of the override.
    if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier) {
      if (deleteKey_)
        e->accept();
      else
        e->ignore();
      return true;
    }
  }
  return QLineEdit::event(e);
}

void CLVEdit::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Delete:
      if (deleteKey_ && e->modifiers() == Qt::NoModifier) {
        DeleteAtCaret();
        return;
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter does not end the edit itself; moving the focus away runs focusOutEvent, which sends
      // the notice, and accepted_ stays true.
      if (parentWidget())
        parentWidget()->setFocus();
      else
        clearFocus();
      return;
    case Qt::Key_Escape:
      // This is cleared before the focus moves, because the owner reads IsAccepted while it
      // handles the notice sent from focusOutEvent.
      accepted_ = false;
      if (parentWidget())
        parentWidget()->setFocus();
      else
        clearFocus();
      return;
    default:
      break;
  }
  QLineEdit::keyPressEvent(e);
}

void CLVEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // ended_ limits each editor to one notice, even if it loses the focus again, for example when
  // Release hides it.
  if (ended_)
    return;
  ended_ = true;
  if (notify_)
    notify_->SendMessage(ui::WM_CELLEDIT_DONE, 0, 0);
}

}  // namespace app
