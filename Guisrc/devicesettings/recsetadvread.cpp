#include <devicesettings/recsetadvread.h>

#include <kelnui/dlgtemplate.h>

#include <devicesettings/devicesettingsids.h>

namespace devicesettings {

const int CRecSetAdvRead::IDD = IDD_RECSET_ADVREAD;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CRecSetAdvRead::IDD,
    "Adv. Read Settings",
    250,
    150,
    ui::DS_CHILD,
    8,
    {
        {Ctl::CheckBox, IDC_RECREAD_SCAN, "Scan all track &index points before copying", 8, 10, 236,
         10, ui::WS_TABSTOP, IDS_SCAN_INDEXES},
        {Ctl::CheckBox, IDC_RECREAD_ATIME,
         "&Verify absolute CD time in subcode during index scanning", 18, 24, 226, 10,
         ui::WS_TABSTOP, IDS_SCAN_CHECK_ATIME},
        {Ctl::CheckBox, IDC_RECREAD_CRC, "Check &CRC on subcode data during index scanning", 18, 38,
         226, 10, ui::WS_TABSTOP, IDS_SCAN_CHECK_CRC},
        {Ctl::CheckBox, IDC_RECREAD_POSTGAP, "Correct &postgap if smaller than 150 sectors", 8, 56,
         236, 10, ui::WS_TABSTOP, IDS_CORRECT_POSTGAP},
        {Ctl::Static, IDC_RECREAD_RETRIES_LABEL, "&Read retries when C2 read error occurs:", 8, 76,
         160, 10, 0, IDS_C2_RETRIES},
        {Ctl::Edit, IDC_RECREAD_RETRIES, "", 170, 74, 40, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_NUMBER},
        {Ctl::UpDown, IDC_RECREAD_RETRIES_SPIN, "", 210, 74, 11, 12,
         ui::UDS_ALIGNRIGHT | ui::UDS_AUTOBUDDY | ui::UDS_ARROWKEYS | ui::UDS_SETBUDDYINT},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CRecSetAdvRead::CRecSetAdvRead() : app::CKelnPropertyPage(IDD) {}

bool CRecSetAdvRead::OnInitDialog() {
  Spin(IDC_RECREAD_RETRIES_SPIN).SetRange(kC2RetriesRange.lo, kC2RetriesRange.hi);
  return app::CKelnPropertyPage::OnInitDialog();
}

void CRecSetAdvRead::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Check(dx, IDC_RECREAD_SCAN, values_.scanIndexes);
  ui::DDX_Check(dx, IDC_RECREAD_ATIME, values_.checkATime);
  ui::DDX_Check(dx, IDC_RECREAD_CRC, values_.checkCRC);
  ui::DDX_Check(dx, IDC_RECREAD_POSTGAP, values_.correctPostgap);
  ui::DDX_Text(dx, IDC_RECREAD_RETRIES, values_.c2Retries);
  ui::DDV_MinMaxInt(dx, values_.c2Retries, kC2RetriesRange.lo, kC2RetriesRange.hi);
}

}  // namespace devicesettings
