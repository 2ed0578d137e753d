#pragma once
// CExtVolInfoDlg: the format of a foreign image file, preset with what the
// document guessed: the medium and its layers and DVD layer break, and for
// a CD the track type, sector size and pregap. OK needs a medium.

#include <string>

#include <app/dialogs/kelndialog.h>
#include <project/model/externalimage.h>

namespace project {

class CExtVolInfoDlg : public app::CKelnDialog {
 public:
  static const int IDD;  // IDD_EXT_VOL_INFO

  explicit CExtVolInfoDlg(const ExtVolInfo& preset, ui::Wnd* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  void OnOK() override;

  const ExtVolInfo& Info() const { return info_; }

 private:
  void UpdateControlStates();
  void OnChoiceClicked();
  void OnSelchangeTrackType();
  void OnSelchangeSectorSize();
  void OnSelchangeDVDImageType();
  void OnChangeDVDLayerBreak();

  ExtVolInfo info_;
};

}  // namespace project
