#pragma once
// CNewPrjPrefUDFPage: the wizard's UDF options: the track method and the
// UDF versions of data and video tracks.
#include <app/dialogs/kelndialog.h>

#include <project/dialogs/newprojectrecords.h>

namespace project {

class CNewPrjPrefUDFPage : public app::CKelnDialog {
 public:
  static const int IDD;  // IDD_NEWPRJ_UDF

  explicit CNewPrjPrefUDFPage(const NewPrjUDFSettings_t& settings, ui::Wnd* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

  void SetVideoMode(bool video);
  void FillTrackMethods(bool video, bool fixedAllowed);
  // Selects the method (row 0 when the list lacks it); the list is enabled
  // exactly without offline formatting.
  void SelectTrackMethod(int method, bool offlineFormatting);
  void GetSettings(NewPrjUDFSettings_t& out) const { out = s_; }

 private:
  void FillVersions(bool packetWriting);
  void OnTrackMethodChanged();

  NewPrjUDFSettings_t s_;
};

}  // namespace project
