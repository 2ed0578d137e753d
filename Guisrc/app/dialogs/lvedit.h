#pragma once
// CLVEdit: the editor a list lays over one cell to edit its text in place.
// Enter keeps the text and Esc drops it, both by giving the focus back to
// the list; any loss of the focus ends the edit and tells the notify window
// with WM_CELLEDIT_DONE (sent, so the owner handles it at once). The owner
// then reads the row, column, text and whether it was accepted, and lets
// the editor go with Release(), which deletes it once its own focus
// handling has returned. With the delete-key flag the Delete key edits in
// the editor (one character, or the selection) instead of reaching the
// owner's shortcuts.
#include <kelnui/wnd.h>

#include <QLineEdit>
#include <QPointer>

#include <optional>
#include <string>

namespace app {

class CLVEdit : public QLineEdit {
 public:
  // `notify` must outlive the editor's focus.
  CLVEdit(ui::Wnd* notify, const std::string& text, int item, int subItem, bool deleteKey,
          QWidget* parent);

  int GetItem() const { return item_; }
  int GetSubItem() const { return subItem_; }
  bool IsAccepted() const { return accepted_; }
  std::string GetText() const;
  // Deletes the character after the caret, or the selection.
  void DeleteAtCaret();
  // Hides the editor and deletes it when control is back in the event loop.
  void Release();

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  ui::Wnd* notify_;
  int item_;
  int subItem_;
  bool accepted_ = true;
  bool deleteKey_;
  bool ended_ = false;
};

// What an ended edit left behind.
struct CellEdit {
  int row = 0;
  int column = 0;
  bool accepted = false;
  std::string text;
};

// Takes the ended edit from the owner's `editor` (set to null) and releases
// the editor; nothing when no edit was open, or when the editor went with
// the list it lay over. Owners hold their editor guarded: the list, and the
// editor with it, may be deleted before the owner.
std::optional<CellEdit> TakeCellEdit(QPointer<CLVEdit>& editor);

}  // namespace app
