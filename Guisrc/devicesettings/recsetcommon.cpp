/*
 * Builds and registers the Common page's dialog template, then moves four recorder parameters
 * between a RecParamsEx_t record and the page. Load copies them into fields, data exchange moves
 * them between those fields and the controls, and Store writes them back. When showCopies_ is
 * false, the copies label, edit and spin are hidden, and the count is neither exchanged nor
 * range-checked, so Store writes back the value Load read.
 */
#include <devicesettings/recsetcommon.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/recsetrules.h>

namespace devicesettings {

const int CRecSetCommon::IDD = IDD_RECSET_COMMON;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CRecSetCommon::IDD,
    "Common",
    250,
    150,
    ui::DS_CHILD,
    8,
    {
        {Ctl::CheckBox, IDC_RECCOMMON_OVERBURN, "Allow writing &beyond the disc capacity", 8, 10,
         230, 10, ui::WS_TABSTOP, IDS_RECCOMMON_OVERBURN},
        {Ctl::CheckBox, IDC_RECCOMMON_PHYSICAL, "Use &physical image for writing", 8, 26, 230, 10,
         ui::WS_TABSTOP, IDS_RECCOMMON_PHYSICAL},
        {Ctl::CheckBox, IDC_RECCOMMON_VERIFY, "&Verify the disc after writing", 8, 42, 230, 10,
         ui::WS_TABSTOP, IDS_RECCOMMON_VERIFY},
        {Ctl::Static, IDC_RECCOMMON_COPIES_LABEL, "&Nr of copies (for jukebox only)", 8, 62, 120,
         10, 0},
        {Ctl::Edit, IDC_RECCOMMON_COPIES, "", 130, 60, 40, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_NUMBER},
        {Ctl::UpDown, IDC_RECCOMMON_COPIES_SPIN, "", 170, 60, 11, 12,
         ui::UDS_ALIGNRIGHT | ui::UDS_AUTOBUDDY | ui::UDS_ARROWKEYS | ui::UDS_SETBUDDYINT},
    }};
// A static object, built when the program starts, so the template is registered before any page is
// created with IDD.
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CRecSetCommon::CRecSetCommon(bool showCopies)
    : app::CKelnPropertyPage(IDD), showCopies_(showCopies) {
  SetTitle(app::UiText(IDS_RECCOMMON_TAB));
}

void CRecSetCommon::Load(const RecParamsEx_t& params) {
  copies_ = params.NrOfCopies;
  overburn_ = params.AllowDiscOverflow != 0;
  // Only bit 0 of ImageOptions is read here; for example, options 0x5 give physical_ 1.
  physical_ = params.ImageOptions & 1;
  verify_ = params.VerifyAfterWrite != 0;
}

void CRecSetCommon::Store(RecParamsEx_t& params) const {
  // Narrowed to 16 bits; while the field is shown, the DDV check keeps it within kCopiesRange.
  params.NrOfCopies = static_cast<uint16_t>(copies_);
  params.AllowDiscOverflow = overburn_ ? 1 : 0;
  // Clears bit 0 and sets it from the check box, so 0x6 with physical_ set becomes 0x7 and the
  // other bits stay.
  params.ImageOptions = (params.ImageOptions & ~1u) | (physical_ ? 1u : 0u);
  params.VerifyAfterWrite = verify_ ? 1 : 0;
}

bool CRecSetCommon::OnInitDialog() {
  // The spin gets the same limits that DoDataExchange checks the typed count against.
  Spin(IDC_RECCOMMON_COPIES_SPIN).SetRange(kCopiesRange.lo, kCopiesRange.hi);
  // The label, edit and spin are shown or hidden together.
  for (int id : {IDC_RECCOMMON_COPIES_LABEL, IDC_RECCOMMON_COPIES, IDC_RECCOMMON_COPIES_SPIN})
    ShowDlgItem(id, showCopies_);
  return app::CKelnPropertyPage::OnInitDialog();
}

void CRecSetCommon::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Check(dx, IDC_RECCOMMON_OVERBURN, overburn_);
  ui::DDX_Check(dx, IDC_RECCOMMON_PHYSICAL, physical_);
  ui::DDX_Check(dx, IDC_RECCOMMON_VERIFY, verify_);
  // Hidden, the count is neither shown nor checked.
  if (!showCopies_)
    return;
  ui::DDX_Text(dx, IDC_RECCOMMON_COPIES, copies_);
  // The count is range-checked only after it has been read from a visible field.
  ui::DDV_MinMaxInt(dx, copies_, kCopiesRange.lo, kCopiesRange.hi);
}

}  // namespace devicesettings
