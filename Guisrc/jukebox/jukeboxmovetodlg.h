#pragma once
// CJukeboxMoveToDlg: the pop-up list of move targets of a jukebox, placed
// on the mouse cursor: the mailbox first (chosen at start), then every
// empty drive and every empty slot of the record it is given.
#include <kelntk32/records.h>

#include <app/dialogs/kelndialog.h>

namespace jukebox {

class CJukeboxMoveToDlg : public app::CKelnDialog {
 public:
  static const int IDD;  // IDD_JUKEBOX_MOVE_TO

  // The record stays the caller's and must outlive the dialog.
  explicit CJukeboxMoveToDlg(const JukeInfo_t* info, ui::Wnd* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnShowWindow(bool show) override;

  // The element chosen; -1 when none was.
  int Chosen() const { return chosen_; }

 private:
  void OnTargetChosen();
  int CurrentElement();

  const JukeInfo_t* info_;
  int chosen_ = -1;
};

}  // namespace jukebox
