#pragma once
// CHelpTextModeDlg: with the developer switch on, F1 asks whether to show
// the control's help text or to change it (CHelpTextInputDlg). The two
// boxes exclude each other; showing is the default.
#include <kelnui/dialog.h>

namespace app {

class CHelpTextModeDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_HELP_TEXT_MODE

  explicit CHelpTextModeDlg(ui::Wnd* parent = nullptr);

  bool Show() const { return show_ != 0; }
  bool Change() const { return change_ != 0; }

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  int show_ = 1;
  int change_ = 0;
};

}  // namespace app
