#pragma once
// CKelnPropertySheet: base of the program's property sheets, with F1 help,
// the Help button's help mode and the help-mode click.
#include <kelnui/propertysheet.h>

#include <string>

#include "contexthelp.h"

namespace app {

class CKelnPropertySheet : public ui::PropertySheet {
 public:
  // Caption by UI text number, or as text.
  explicit CKelnPropertySheet(int captionTextId, ui::Wnd* parent = nullptr, int selectPage = 0);
  explicit CKelnPropertySheet(const std::string& caption, ui::Wnd* parent = nullptr,
                              int selectPage = 0);

  bool OnHelpInfo(const ui::HelpInfo& info) override { return help_.OnHelpInfo(info); }
  void OnLButtonUp(QPoint screenPos) override { help_.OnLButtonUp(*this, screenPos); }
  void OnHelp() { help_.StartHelpMode(*this); }

  ContextHelp& Help() { return help_; }

 private:
  ContextHelp help_;
};

}  // namespace app
