#pragma once
// CKelnUpdatesDlg: the product-information dialog of the Updates command:
// the application's title, a link to the update page and two groups that
// point to the maker's other products and development kits.
#include <kelnui/dialog.h>

namespace app {

class CKelnUpdatesDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_UPDATES
  explicit CKelnUpdatesDlg(ui::Wnd* parent = nullptr);

 protected:
  bool OnInitDialog() override;
};

}  // namespace app
