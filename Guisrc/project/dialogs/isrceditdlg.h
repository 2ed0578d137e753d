#pragma once
// CISRCEditDlg: the ISRC of an audio track, at most twelve characters of
// printable ASCII; whether the code is valid is the engine's decision.
#include <kelnui/dialog.h>

#include <string>

namespace project {

class CISRCEditDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_ISRC_EDIT

  CISRCEditDlg(int trackNumber, const std::string& isrc, ui::Wnd* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

  const std::string& GetISRC() const { return isrc_; }

 private:
  std::string isrc_;
  std::string prompt_;
  int trackNumber_;
};

}  // namespace project
