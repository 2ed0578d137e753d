#pragma once
// CCreateNewTrackDlg: the file-system kind of a new track: ISO, ISO/UDF,
// UDF, and on a CD also XA and audio.
#include <kelnui/dialog.h>

namespace project {

class CCreateNewTrackDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_CREATE_NEW_TRACK

  CCreateNewTrackDlg(bool cdOnlyKindsHidden, int choice, ui::Wnd* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

  // 0 ISO, 1 ISO/UDF, 2 UDF, 3 XA, 4 DA.
  int Choice() const { return choice_; }

 private:
  bool cdOnlyKindsHidden_;
  int choice_;
};

}  // namespace project
