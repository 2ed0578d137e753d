#pragma once
// CAboutDlg: the about box of the About command: product name, build,
// rights notice, legal warning, credits and a link to the home page. It
// shows and changes nothing else.
#include <app/dialogs/kelndialog.h>

#include <string>

namespace app {

class CAboutDlg : public CKelnDialog {
 public:
  static const int IDD;  // IDD_ABOUT
  explicit CAboutDlg(ui::Wnd* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  std::string versionLine_;
  std::string buildLine_;
};

}  // namespace app
