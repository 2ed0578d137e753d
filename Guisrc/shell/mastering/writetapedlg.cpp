/*
 * Builds the Write Tape dialog from a fixed template and registers it at static initialisation, so
 * the dialog can be created by its IDD. The constructor keeps the tape, the medium kind and the
 * profile, and it routes the DDP settings button to OnDdpSettings. OnDdpSettings opens the tape
 * settings sheet with options derived from these values.
 */
#include <shell/mastering/writetapedlg.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/tapeset.h>
#include <shell/mastering/masteringids.h>

namespace shell {

const int CWriteTapeDlg::IDD = IDD_WRITE_TAPE;

namespace {

const ui::DialogTemplate kTemplate{
    CWriteTapeDlg::IDD,
    "Write Tape",
    220,
    90,
    ui::DS_CENTER,
    8,
    {
        {ui::Ctl::Static, IDC_WRITETAPE_TEXT, "", 10, 10, 200, 44, 0, IDS_WRITE_TAPE_TEXT},
        {ui::Ctl::Button, IDC_WRITETAPE_DDP_SETTINGS, "DDP settings...", 10, 66, 70, 14,
         ui::WS_TABSTOP, IDS_DDP_SETTINGS_BUTTON},
        {ui::Ctl::Button, ui::IDOK, "Write", 96, 66, 55, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON,
         IDS_WRITE_TAPE_BUTTON},
        {ui::Ctl::Button, ui::IDCANCEL, "Cancel", 155, 66, 55, 14, ui::WS_TABSTOP, app::IDS_CANCEL},
    },
    IDS_WRITE_TAPE_CAPTION};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CWriteTapeDlg::CWriteTapeDlg(CTape* tape, bool cdMedium, keln::win::ProfileFile* profile,
                             ui::Wnd* parent)
    : app::CKelnDialog(IDD, parent), tape_(tape), cdMedium_(cdMedium), profile_(profile) {
  On(ui::BN_CLICKED, IDC_WRITETAPE_DDP_SETTINGS, &CWriteTapeDlg::OnDdpSettings);
}

void CWriteTapeDlg::OnDdpSettings() {
  devicesettings::TapeSheetOptions options;
  // Current parameters are used only when there is a tape. A CD medium shows the CD options and
  // any other medium shows the DVD options; SCSI is always hidden.
  options.useCurrentParams = tape_ != nullptr;
  options.showCD = cdMedium_;
  options.showDVD = !cdMedium_;
  options.showSCSI = false;
  options.tapeOptions = true;
  devicesettings::CTapeSet sheet(app::UiText(devicesettings::IDS_MASTERING_SETTINGS), tape_, this,
                                 0, options, profile_);
  (void)sheet.Run();  // the sheet tells the user of every failure itself
}

}  // namespace shell
