#pragma once
// CKelnPropertyPage: base of the settings pages; F1 over a control shows
// its help text. Pages have no help mode of their own (the sheet has).
#include <kelnui/propertysheet.h>

#include <app/dialogs/contexthelp.h>
#include <app/dialogs/dialogids.h>

namespace app {

class CKelnPropertyPage : public ui::PropertyPage {
 public:
  CKelnPropertyPage() : CKelnPropertyPage(IDD_RECSET_ADVANCED) {}
  explicit CKelnPropertyPage(int templateId) : ui::PropertyPage(templateId) {}

  bool OnHelpInfo(const ui::HelpInfo& info) override { return help_.OnHelpInfo(info); }
  ContextHelp& Help() { return help_; }

 private:
  ContextHelp help_;
};

}  // namespace app
