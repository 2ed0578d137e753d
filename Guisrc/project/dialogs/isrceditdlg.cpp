/*
 * Lets the user edit one track's ISRC. The constructor keeps the track number and the starting
 * code. OnInitDialog builds the prompt from the track number and limits the field to printable
 * ASCII of at most kIsrcLength characters. It also starts from an empty code when IsIsrcText
 * refuses the given one. DoDataExchange carries the code and the prompt between the members and
 * the controls, and GetISRC answers the code as last exchanged.
 */
#include <project/dialogs/isrceditdlg.h>

#include <kelnui/dlgtemplate.h>

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <app/common/apptexts.h>
#include <project/dialogs/projectdialogids.h>
#include <project/dialogs/smalldialogrules.h>

namespace project {

const int CISRCEditDlg::IDD = IDD_ISRC_EDIT;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CISRCEditDlg::IDD,
    "[Edit ISRC]",
    146,
    73,
    ui::DS_CENTER,
    8,
    {
        {Ctl::Static, IDC_ISRC_PROMPT, "[Please enter a valid ISRC:]", 7, 7, 132, 19,
         ui::SS_CENTERIMAGE},
        {Ctl::Edit, IDC_ISRC_CODE, "", 19, 29, 107, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
        {Ctl::Button, ui::IDOK, "OK", 19, 52, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON},
        {Ctl::Button, ui::IDCANCEL, "Cancel", 76, 52, 50, 14, ui::WS_TABSTOP},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

// Only keeps the values; nothing reaches the controls until OnInitDialog.
CISRCEditDlg::CISRCEditDlg(int trackNumber, const std::string& isrc, ui::Wnd* parent)
    : ui::Dialog(IDD, parent), isrc_(isrc), trackNumber_(trackNumber) {}

bool CISRCEditDlg::OnInitDialog() {
  SetWindowText(app::UiText(IDS_ISRC_CAPTION));
  prompt_ = app::FillNumber(app::UiText(IDS_ISRC_PROMPT), trackNumber_);
  // Printable ASCII only: an ISRC is letters and digits, and the track's
  // record keeps twelve bytes.
  if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(IDC_ISRC_CODE)))
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QString("[\\x20-\\x7e]{0,%1}").arg(kIsrcLength)), edit));
  // A code that IsIsrcText refuses is not shown at all: the field starts empty.
  if (!IsIsrcText(isrc_))
    isrc_.clear();
  // Runs after prompt_ and isrc_ are settled; focus and selection come after it.
  ui::Dialog::OnInitDialog();
  GotoDlgCtrl(IDC_ISRC_CODE);
  SelectAllText(IDC_ISRC_CODE);
  // False because GotoDlgCtrl has already put the focus in the field.
  return false;
}

void CISRCEditDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, IDC_ISRC_CODE, isrc_);
  // Repeats the validator's length limit on the way back, so isrc_ never holds more than
  // kIsrcLength characters.
  ui::DDV_MaxChars(dx, isrc_, kIsrcLength);
  ui::DDX_Text(dx, IDC_ISRC_PROMPT, prompt_);
}

}  // namespace project
