#pragma once
// CCDROMSettingsDlg: the read settings of one recorder: read retries on a
// C2 error (0 to 1000), index scanning with its checks and postgap
// correction. They are the recorder's engine defaults: OK writes the
// defaults only, neither the open recorder's parameters nor the settings
// file. Defaults that cannot be read leave OK disabled; defaults the engine
// refuses keep the dialog open; both are told with the engine's text.
#include <kelntk32/records.h>

#include <app/dialogs/kelndialog.h>
#include <devicesettings/recsetrules.h>

class CRecorder;

namespace devicesettings {

class CCDROMSettingsDlg : public app::CKelnDialog {
 public:
  static const int IDD;  // IDD_CDROM_SETTINGS

  explicit CCDROMSettingsDlg(CRecorder* recorder, ui::Wnd* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  void ShowEngineRefusal(int textId, const TKError_t& err);

  CRecorder* recorder_;
  SCSIParams_t interface_{};
  MediumChangerParams_t changer_{};
  RecParamsEx_t params_{};
  CopyReadSettings values_;
};

}  // namespace devicesettings
