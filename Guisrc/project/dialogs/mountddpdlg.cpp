/*
 * Asks which kind of image source to mount. OnInitDialog checks the DDP image button so that one
 * choice is always made. OnOK turns the checked radio button into kind_ (1, 2 or 3) and closes
 * with IDOK. kind_ stays 0 when the dialog is cancelled.
 */
#include <project/dialogs/mountddpdlg.h>

#include <kelnui/dlgtemplate.h>

#include <project/dialogs/projectdialogids.h>

namespace project {

const int CMountDDPDlg::IDD = IDD_MOUNT_DDP;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CMountDDPDlg::IDD,
    "Dialog",
    250,
    123,
    ui::DS_CENTER,
    8,
    {
        {Ctl::GroupBox, -1, "Static", 7, 7, 236, 80, 0},
        {Ctl::RadioButton, IDC_MOUNT_DDP_IMAGE, "DDP Image", 20, 24, 200, 10,
         ui::WS_GROUP | ui::WS_TABSTOP},
        {Ctl::RadioButton, IDC_MOUNT_PHYSICAL, "Physical Image", 20, 42, 200, 10, 0},
        {Ctl::RadioButton, IDC_MOUNT_TAPE, "Tape drive", 20, 60, 200, 10, 0},
        {Ctl::Button, ui::IDOK, "OK", 137, 102, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON},
        {Ctl::Button, ui::IDCANCEL, "Cancel", 193, 102, 50, 14, ui::WS_TABSTOP},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CMountDDPDlg::CMountDDPDlg(ui::Wnd* parent) : ui::Dialog(IDD, parent) {}

bool CMountDDPDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  // The three radio buttons form one group starting at this one, so checking it marks the default.
  CheckDlgButton(IDC_MOUNT_DDP_IMAGE, 1);
  return true;
}

void CMountDDPDlg::OnOK() {
  // The buttons are tested in order; 3 also covers the case where neither of the first two is
  // checked.
  if (IsDlgButtonChecked(IDC_MOUNT_DDP_IMAGE))
    kind_ = 1;
  else if (IsDlgButtonChecked(IDC_MOUNT_PHYSICAL))
    kind_ = 2;
  else
    kind_ = 3;
  EndDialog(ui::IDOK);
}

}  // namespace project
