#pragma once
// CKelnPropertySheet: base of the program's property sheets, with F1 help,
// the Help button's help mode and the help-mode click.
#include <kelnui/propertysheet.h>

#include <string>

#include <app/dialogs/contexthelp.h>

namespace app {

class CKelnPropertySheet : public WithContextHelp<ui::PropertySheet> {
 public:
  // Caption by UI text number, or as text.
  explicit CKelnPropertySheet(int captionTextId, ui::Wnd* parent = nullptr, int selectPage = 0);
  explicit CKelnPropertySheet(const std::string& caption, ui::Wnd* parent = nullptr,
                              int selectPage = 0)
      : WithContextHelp<ui::PropertySheet>(caption, parent, selectPage) {}
};

}  // namespace app
