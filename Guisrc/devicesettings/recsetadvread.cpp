/*
 * The copy-reading page of the settings sheet, built from the shared copy-read controls under its
 * own ids. It loads and stores its values through CopyReadSettings, whose inline Load and Store
 * the sheet calls around the modal run.
 */
#include <devicesettings/recsetadvread.h>

#include <kelnui/dlgtemplate.h>

#include <devicesettings/copyreadcontrols.h>
#include <devicesettings/devicesettingsids.h>

namespace devicesettings {

const int CRecSetAdvRead::IDD = IDD_RECSET_ADVREAD;

namespace {

const CopyReadIds kIds{IDC_RECREAD_SCAN,        IDC_RECREAD_ATIME,         IDC_RECREAD_CRC,
                       IDC_RECREAD_POSTGAP,     IDC_RECREAD_RETRIES_LABEL, IDC_RECREAD_RETRIES,
                       IDC_RECREAD_RETRIES_SPIN};

const ui::DialogTemplate kTemplate{
    CRecSetAdvRead::IDD, "Adv. Read Settings", 250, 150, ui::DS_CHILD, 8, CopyReadControls(kIds)};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CRecSetAdvRead::CRecSetAdvRead() : app::CKelnPropertyPage(IDD) {}

bool CRecSetAdvRead::OnInitDialog() {
  // The same C2 retry bounds as ExchangeCopyRead, so the spin and the validation agree.
  Spin(IDC_RECREAD_RETRIES_SPIN).SetRange(kC2RetriesRange.lo, kC2RetriesRange.hi);
  return app::CKelnPropertyPage::OnInitDialog();
}

void CRecSetAdvRead::DoDataExchange(ui::DataExchange& dx) {
  ExchangeCopyRead(dx, kIds, values_);
}

}  // namespace devicesettings
