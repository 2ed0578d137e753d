/*
 * Lays out the Run Command dialog in dialog units and registers it, so the dialog base can build
 * it by IDD; the edit line reaches command_ through data exchange.
 */
#include <shell/frame/runcommanddlg.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/commonids.h>
#include <shell/frame/frameids.h>

namespace shell {

const int CRunCommandDlg::IDD = IDD_RUN_COMMAND;

namespace {

using ui::Ctl;

// Captions and labels are UI texts 497, 498, 86 and 84.
const ui::DialogTemplate kTemplate{
    CRunCommandDlg::IDD,
    "Run Keln Command",
    250,
    74,
    ui::DS_CENTER,
    8,
    {
        {Ctl::GroupBox, -1, "", 7, 4, 236, 44, 0},
        {Ctl::Icon, -1, "", 14, 16, 20, 20, 0},
        {Ctl::Static, IDC_RUNCMD_PROMPT, "Please enter a Keln command:", 42, 14, 194, 10, 0,
         IDS_RUNCMD_PROMPT},
        {Ctl::Edit, IDC_RUNCMD_LINE, "", 42, 27, 194, 13,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
        {Ctl::Button, ui::IDOK, "&Execute", 131, 54, 54, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON,
         IDS_EXECUTE},
        {Ctl::Button, ui::IDCANCEL, "&Cancel", 189, 54, 54, 14, ui::WS_TABSTOP,
         app::IDS_CANCEL_MNEMONIC},
    },
    IDS_RUNCMD_CAPTION};
// A namespace-scope object, so the template is registered before any CRunCommandDlg is made.
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CRunCommandDlg::CRunCommandDlg(ui::Wnd* parent) : ui::Dialog(IDD, parent) {}

// The edit line IDC_RUNCMD_LINE is exchanged with command_, which GetCommand hands out.
void CRunCommandDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, IDC_RUNCMD_LINE, command_);
}

}  // namespace shell
