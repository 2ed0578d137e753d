/*
 * Builds and registers the template of a modal dialog that asks which kind of track to create,
 * with a question icon beside the prompt. The caller passes the preset choice and whether the XA
 * and audio buttons are hidden. OnInitDialog hides those buttons after the base initialization,
 * and DoDataExchange binds the radio group to choice_, which Choice() returns once the dialog has
 * closed.
 */
#include <project/dialogs/createnewtrackdlg.h>

#include <kelnui/dlgtemplate.h>

#include <QApplication>
#include <QPixmap>
#include <QStyle>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <project/dialogs/projectdialogids.h>
#include <project/model/projectmodelids.h>

namespace project {

const int CCreateNewTrackDlg::IDD = IDD_CREATE_NEW_TRACK;

namespace {

using ui::Ctl;

// The five radio buttons form one group that starts at ISO, which carries WS_GROUP. DDX_Radio
// counts that group in template order, so the choice runs from 0 at ISO to 4 at DA.
const ui::DialogTemplate kTemplate{
    CCreateNewTrackDlg::IDD,
    "Create new track",
    190,
    134,
    ui::DS_CENTER,
    8,
    {
        {Ctl::Icon, -1, "", 7, 7, 20, 20, 0},
        {Ctl::Static, IDC_NEWTRACK_PROMPT, "Select the type of track to be ceated:", 34, 12, 149,
         10, 0},
        {Ctl::RadioButton, IDC_NEWTRACK_ISO, "&ISO", 34, 30, 140, 10,
         ui::WS_GROUP | ui::WS_TABSTOP},
        {Ctl::RadioButton, IDC_NEWTRACK_ISO_UDF, "I&SO / UDF", 34, 44, 140, 10, 0},
        {Ctl::RadioButton, IDC_NEWTRACK_UDF, "&UDF", 34, 58, 140, 10, 0},
        {Ctl::RadioButton, IDC_NEWTRACK_XA, "&XA", 34, 72, 140, 10, 0},
        {Ctl::RadioButton, IDC_NEWTRACK_DA, "DA (&Audio)", 34, 86, 140, 10, 0},
        {Ctl::Button, ui::IDOK, "&OK", 40, 110, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON,
         app::IDS_OK_MNEMONIC},
        {Ctl::Button, ui::IDCANCEL, "&Cancel", 100, 110, 50, 14, ui::WS_TABSTOP,
         app::IDS_CANCEL_MNEMONIC},
    },
    IDS_CREATE_NEW_TRACK};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CCreateNewTrackDlg::CCreateNewTrackDlg(bool cdOnlyKindsHidden, int choice, ui::Wnd* parent)
    : ui::Dialog(IDD, parent), cdOnlyKindsHidden_(cdOnlyKindsHidden), choice_(choice) {}

bool CCreateNewTrackDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  // The icon control has id -1 in the template. Its pixmap is sized from the control's 20 by 20
  // dialog units, converted to pixels.
  SetDlgItemPixmap(-1, QApplication::style()
                           ->standardIcon(QStyle::SP_MessageBoxQuestion)
                           .pixmap(DluX(20), DluY(20)));
  // Hidden buttons stay in the radio group, so the indexes of ISO, ISO/UDF and UDF do not move.
  if (cdOnlyKindsHidden_) {
    ShowDlgItem(IDC_NEWTRACK_XA, false);
    ShowDlgItem(IDC_NEWTRACK_DA, false);
  }
  return true;
}

void CCreateNewTrackDlg::DoDataExchange(ui::DataExchange& dx) {
  // The index is counted from IDC_NEWTRACK_ISO: with UDF checked, a save sets choice_ to 2.
  ui::DDX_Radio(dx, IDC_NEWTRACK_ISO, choice_);
}

}  // namespace project
