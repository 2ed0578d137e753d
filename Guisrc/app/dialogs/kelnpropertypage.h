#pragma once
// CKelnPropertyPage: base of the settings pages; F1 over a control shows
// its help text. Pages have no help mode of their own (the sheet has).
#include <kelnui/propertysheet.h>
#include <resource/dialogs.h>

#include <app/dialogs/contexthelp.h>

namespace app {

class CKelnPropertyPage : public ui::PropertyPage {
 public:
  CKelnPropertyPage() : CKelnPropertyPage(res::IDD_RECSET_ADVANCED) {}
  explicit CKelnPropertyPage(int templateId) : ui::PropertyPage(templateId) {}

  bool OnHelpInfo(const ui::HelpInfo& info) override { return help_.OnHelpInfo(info); }
  ContextHelp& Help() { return help_; }

 private:
  ContextHelp help_;
};

}  // namespace app
