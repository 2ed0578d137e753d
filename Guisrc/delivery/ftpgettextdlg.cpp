/*
 * Builds its dialog from a template registered during static initialisation and keeps one text in
 * m_text. The text is cut with CutUtf8 to kFtpTextBytes both when it is set and when it is read
 * back on OK, and the edit box is limited to the same count. Cancel clears the text, so a caller
 * that reads GetText afterwards gets it empty.
 */
#include <delivery/ftpgettextdlg.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/commonids.h>
#include <delivery/deliveryids.h>
#include <delivery/ftpprofile.h>

namespace delivery {

const int CFTPGetTextDlg::IDD = IDD_FTP_GET_TEXT;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CFTPGetTextDlg::IDD,
    "",
    220,
    68,
    ui::DS_CENTER,
    8,
    {
        {Ctl::Static, IDC_FTPTEXT_PROMPT, "", 7, 7, 206, 10, ui::SS_NOPREFIX},
        {Ctl::Edit, IDC_FTPTEXT_TEXT, "", 7, 21, 206, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
        {Ctl::Button, ui::IDOK, "OK", 53, 45, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON,
         app::IDS_OK},
        {Ctl::Button, ui::IDCANCEL, "Cancel", 117, 45, 50, 14, ui::WS_TABSTOP, app::IDS_CANCEL},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CFTPGetTextDlg::CFTPGetTextDlg(std::string caption, std::string prompt, ui::Wnd* parent)
    : ui::Dialog(IDD, parent), m_caption(std::move(caption)), m_prompt(std::move(prompt)) {}

void CFTPGetTextDlg::SetText(const std::string& text) {
  m_text = CutUtf8(text, kFtpTextBytes);
}

// The caption and the prompt are applied here because the template's own texts for them are empty.
bool CFTPGetTextDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  SetWindowText(m_caption);
  SetDlgItemText(IDC_FTPTEXT_PROMPT, m_prompt);
  LimitText(IDC_FTPTEXT_TEXT, static_cast<int>(kFtpTextBytes));
  SetDlgItemText(IDC_FTPTEXT_TEXT, m_text);
  return true;
}

void CFTPGetTextDlg::OnOK() {
  m_text = CutUtf8(GetDlgItemText(IDC_FTPTEXT_TEXT), kFtpTextBytes);
  EndDialog(ui::IDOK);
}

void CFTPGetTextDlg::OnCancel() {
  m_text.clear();
  EndDialog(ui::IDCANCEL);
}

}  // namespace delivery
