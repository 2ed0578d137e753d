/*
 * Backs the General page of the mastering sheet. Load turns five fields of the tape parameter
 * record into int members, DoDataExchange ties each member to one check box, and Store writes them
 * back as 0 or 1. The dialog layout comes from a static template, registered by a namespace-scope
 * object under the page's IDD. Without tape options, OnInitDialog hides the verify, unload and
 * IDENT.TXT boxes before the base class runs, but their members still take part in Load, Store and
 * the exchange.
 */
#include <devicesettings/tapegeneralset.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <devicesettings/devicesettingsids.h>

namespace devicesettings {

const int CTapeGeneralSet::IDD = IDD_TAPE_GENERAL;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CTapeGeneralSet::IDD,
    "General",
    260,
    190,
    ui::DS_CHILD,
    8,
    {
        {Ctl::CheckBox, IDC_TAPEGEN_CHECKSUM, "Generate DDP checksum", 8, 10, 240, 10,
         ui::WS_TABSTOP, IDS_TAPEGEN_CHECKSUM},
        {Ctl::CheckBox, IDC_TAPEGEN_LOG, "Generate log file", 8, 26, 240, 10, ui::WS_TABSTOP,
         IDS_TAPEGEN_LOG},
        {Ctl::CheckBox, IDC_TAPEGEN_VERIFY, "&Verify tape after writing", 8, 42, 240, 10,
         ui::WS_TABSTOP, IDS_TAPEGEN_VERIFY},
        {Ctl::CheckBox, IDC_TAPEGEN_UNLOAD, "&Unload tape after writing", 8, 58, 240, 10,
         ui::WS_TABSTOP, IDS_TAPEGEN_UNLOAD},
        {Ctl::CheckBox, IDC_TAPEGEN_IDENT, "Write IDENT.TXT files to tape (use only for audio)", 8,
         74, 240, 10, ui::WS_TABSTOP},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CTapeGeneralSet::CTapeGeneralSet(bool tapeOptions)
    : app::CKelnPropertyPage(IDD), tapeOptions_(tapeOptions) {
  SetTitle(app::UiText(IDS_TAPEGEN_TAB));
}

// Any nonzero field counts as set, so a record value of 2 loads as checked and is stored back as
// 1.
void CTapeGeneralSet::Load(const TKTapeParams_t& p) {
  ident_ = p.WriteIdentTxtOnTape != 0;
  verify_ = p.VerifyAfterWrite != 0;
  unload_ = p.UnloadAfterWrite != 0;
  checksum_ = p.AddDDPChecksum != 0;
  log_ = p.GenerateLog != 0;
}

void CTapeGeneralSet::Store(TKTapeParams_t& p) const {
  p.WriteIdentTxtOnTape = ident_ ? 1 : 0;
  p.VerifyAfterWrite = verify_ ? 1 : 0;
  p.UnloadAfterWrite = unload_ ? 1 : 0;
  p.AddDDPChecksum = checksum_ ? 1 : 0;
  p.GenerateLog = log_ ? 1 : 0;
  // Cleared on every store, whatever the record held; no box on this page edits it.
  p.UsePhysicalImageFiles = 0;
}

bool CTapeGeneralSet::OnInitDialog() {
  // The boxes are both hidden and disabled, so they can neither be seen nor reached by keyboard.
  if (!tapeOptions_) {
    for (int id : {IDC_TAPEGEN_VERIFY, IDC_TAPEGEN_UNLOAD, IDC_TAPEGEN_IDENT}) {
      ShowDlgItem(id, false);
      EnableDlgItem(id, false);
    }
  }
  return app::CKelnPropertyPage::OnInitDialog();
}

void CTapeGeneralSet::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Check(dx, IDC_TAPEGEN_CHECKSUM, checksum_);
  ui::DDX_Check(dx, IDC_TAPEGEN_LOG, log_);
  ui::DDX_Check(dx, IDC_TAPEGEN_VERIFY, verify_);
  ui::DDX_Check(dx, IDC_TAPEGEN_UNLOAD, unload_);
  ui::DDX_Check(dx, IDC_TAPEGEN_IDENT, ident_);
}

}  // namespace devicesettings
