#include <devicesettings/cdromsettingsdlg.h>

#include <kelnapi/recorder.h>
#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <devicesettings/devicesettingsids.h>

namespace devicesettings {

const int CCDROMSettingsDlg::IDD = IDD_CDROM_SETTINGS;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CCDROMSettingsDlg::IDD,
    "CD-ROM Settings",
    250,
    120,
    ui::DS_CENTER,
    8,
    {
        {Ctl::CheckBox, IDC_CDROMSET_SCAN, "Scan all track &index points before copying", 8, 8, 236,
         10, ui::WS_TABSTOP, IDS_SCAN_INDEXES},
        {Ctl::CheckBox, IDC_CDROMSET_ATIME,
         "&Verify absolute CD time in subcode during index scanning", 18, 22, 226, 10,
         ui::WS_TABSTOP, IDS_SCAN_CHECK_ATIME},
        {Ctl::CheckBox, IDC_CDROMSET_CRC, "Check &CRC on subcode data during index scanning", 18,
         36, 226, 10, ui::WS_TABSTOP, IDS_SCAN_CHECK_CRC},
        {Ctl::CheckBox, IDC_CDROMSET_POSTGAP, "Correct &postgap if smaller than 150 sectors", 8, 54,
         236, 10, ui::WS_TABSTOP, IDS_CORRECT_POSTGAP},
        {Ctl::Static, IDC_CDROMSET_RETRIES_LABEL, "&Read retries when C2 read error occurs:", 8, 74,
         160, 10, 0, IDS_C2_RETRIES},
        {Ctl::Edit, IDC_CDROMSET_RETRIES, "", 170, 72, 40, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_NUMBER},
        {Ctl::UpDown, IDC_CDROMSET_RETRIES_SPIN, "", 210, 72, 11, 12,
         ui::UDS_ALIGNRIGHT | ui::UDS_AUTOBUDDY | ui::UDS_ARROWKEYS | ui::UDS_SETBUDDYINT},
        {Ctl::Button, ui::IDOK, "OK", 70, 98, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON},
        {Ctl::Button, ui::IDCANCEL, "Cancel", 130, 98, 50, 14, ui::WS_TABSTOP},
    },
    IDS_CDROM_SETTINGS};
const ui::TemplateRegistration kRegistration(kTemplate);

// The recorder's own command mode.
constexpr uint16_t kOwnMode = 4096;

}  // namespace

CCDROMSettingsDlg::CCDROMSettingsDlg(CRecorder* recorder, ui::Wnd* parent)
    : app::CKelnDialog(IDD, parent), recorder_(recorder) {
  params_.Interface = &interface_;
  params_.MediumChanger = &changer_;
}

bool CCDROMSettingsDlg::OnInitDialog() {
  TKError_t err{};
  if (recorder_)
    recorder_->mf_GetDefaults(&params_, &err, kOwnMode);
  values_ = CopyReadSettings::From(params_);
  Spin(IDC_CDROMSET_RETRIES_SPIN).SetRange(kC2RetriesRange.lo, kC2RetriesRange.hi);
  return app::CKelnDialog::OnInitDialog();
}

void CCDROMSettingsDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, IDC_CDROMSET_RETRIES, values_.c2Retries);
  ui::DDV_MinMaxInt(dx, values_.c2Retries, kC2RetriesRange.lo, kC2RetriesRange.hi);
  ui::DDX_Check(dx, IDC_CDROMSET_POSTGAP, values_.correctPostgap);
  ui::DDX_Check(dx, IDC_CDROMSET_SCAN, values_.scanIndexes);
  ui::DDX_Check(dx, IDC_CDROMSET_ATIME, values_.checkATime);
  ui::DDX_Check(dx, IDC_CDROMSET_CRC, values_.checkCRC);
}

void CCDROMSettingsDlg::OnOK() {
  if (!UpdateData(true))
    return;
  values_.StoreInto(params_);
  TKError_t err{};
  if (recorder_)
    recorder_->mf_SetDefaults(&params_, &err, kOwnMode);
  EndDialog(ui::IDOK);
}

}  // namespace devicesettings
