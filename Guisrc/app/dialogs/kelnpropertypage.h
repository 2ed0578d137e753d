#pragma once
// CKelnPropertyPage: base of the settings pages; F1 over a control shows
// its help text. Pages have no help mode of their own (the sheet has).
#include <kelnui/propertysheet.h>

#include <app/dialogs/contexthelp.h>

namespace app {

class CKelnPropertyPage : public ui::PropertyPage {
 public:
  static constexpr int kDefaultTemplateId = 1505;

  CKelnPropertyPage() : CKelnPropertyPage(kDefaultTemplateId) {}
  explicit CKelnPropertyPage(int templateId) : ui::PropertyPage(templateId) {}
  explicit CKelnPropertyPage(const ui::DialogTemplate& t) : ui::PropertyPage(t) {}

  bool OnHelpInfo(const ui::HelpInfo& info) override { return help_.OnHelpInfo(info); }
  ContextHelp& Help() { return help_; }

 private:
  ContextHelp help_;
};

}  // namespace app
