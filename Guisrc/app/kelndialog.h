#pragma once
// CKelnDialog: base of the program's dialogs with context help by control
// id: F1 over a control, or the Help button (ID_HELP) and then a click on a
// control, shows the control's help text in a popup at the mouse.
#include <kelnui/dialog.h>

#include "contexthelp.h"

namespace app {

class CKelnDialog : public ui::Dialog {
 public:
  explicit CKelnDialog(int templateId, ui::Wnd* parent = nullptr);
  explicit CKelnDialog(const ui::DialogTemplate& t, ui::Wnd* parent = nullptr);

  bool OnHelpInfo(const ui::HelpInfo& info) override { return help_.OnHelpInfo(info); }
  void OnLButtonUp(QPoint screenPos) override { help_.OnLButtonUp(*this, screenPos); }
  void OnHelp() { help_.StartHelpMode(*this); }

  ContextHelp& Help() { return help_; }

 private:
  ContextHelp help_;
};

}  // namespace app
