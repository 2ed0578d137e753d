#pragma once
// CKelnDialog: base of the program's dialogs with context help by control
// id: F1 over a control, or the Help button (ID_HELP) and then a click on a
// control, shows the control's help text in a popup at the mouse.
#include <kelnui/dialog.h>

#include <app/dialogs/contexthelp.h>

namespace app {

class CKelnDialog : public WithContextHelp<ui::Dialog> {
 public:
  explicit CKelnDialog(int templateId, ui::Wnd* parent = nullptr)
      : WithContextHelp<ui::Dialog>(templateId, parent) {}
};

}  // namespace app
