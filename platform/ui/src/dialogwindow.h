#pragma once
// Internal: the QDialog behind a Dialog. It turns Qt's events into the
// dialog's hooks and keeps Qt's own dialog key handling out of the way.
#include <QDialog>
#include <QValidator>

namespace ui {

class Dialog;

class DialogWindow : public QDialog {
 public:
  DialogWindow(Dialog& owner, QWidget* parent, Qt::WindowFlags flags);
  // The dialog lets go of its window before deleting it (or leaving it to be
  // deleted later): from then on no event reaches the dialog.
  void orphan() { owner_ = nullptr; }

  void accept() override;
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Dialog* owner_;
};

// Typing rules of an edit: digits only (ES_NUMBER) and a byte limit.
class EditValidator : public QValidator {
 public:
  explicit EditValidator(QObject* parent) : QValidator(parent) {}
  bool digitsOnly = false;
  int maxBytes = -1;
  State validate(QString& input, int& pos) const override;
};

// EM_SETREADONLY for a one-line or multi-line edit: typing is refused, and
// the edit shows the dialog's face instead of the white of a field that
// takes typing, as a read-only edit looks on Windows.
void SetEditReadOnly(QWidget* edit, bool readOnly);

// The text a control was given, before '&' prefixes were turned into looks.
inline constexpr const char* kTextProperty = "winText";
// Marks a static control made with SS_NOPREFIX: every text it is given,
// also by the program later, shows its '&' as it is.
inline constexpr const char* kNoPrefixProperty = "kelnNoPrefix";
// Marks the dropped list of a combo box, whose showing and hiding notify.
inline constexpr const char* kComboPopupProperty = "kelnComboPopup";

}  // namespace ui
