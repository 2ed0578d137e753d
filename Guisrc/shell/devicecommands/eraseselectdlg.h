#pragma once
// CEraseSelectDlg: asks whether a recorder's disc is erased completely (1)
// or quickly (2, the answer unless the user picks the total erase).
#include <kelnui/dialog.h>

#include <string>

namespace shell {

class CEraseSelectDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_ERASE_SELECT
  enum Choice { kFullErase = 1, kQuickErase = 2 };

  CEraseSelectDlg(const std::string& deviceName, ui::Wnd* parent = nullptr);
  int Choice() const { return choice_; }

  bool OnInitDialog() override;

 private:
  int choice_ = kQuickErase;
  std::string deviceName_;
};

}  // namespace shell
