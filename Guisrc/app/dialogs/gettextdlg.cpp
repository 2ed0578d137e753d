/*
 * Builds the one-line text prompt from a registered template. SetText trims the preset before the
 * dialog runs, OnInitDialog fills the caption, prompt and edit and caps the edit's length, and
 * OnOK or OnCancel store the result that GetText returns. Cancel clears the text, so an empty
 * result comes from either a cancel or an empty entry confirmed with OK.
 */
#include <app/dialogs/gettextdlg.h>

#include <kelnui/dlgtemplate.h>

#include <QLineEdit>

#include <algorithm>

#include <app/dialogs/dialogids.h>

namespace app {

const int CGetTextDlg::IDD = IDD_GET_TEXT;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CGetTextDlg::IDD,
    "",
    220,
    66,
    ui::DS_CENTER,
    8,
    {
        {Ctl::Static, IDC_GETTEXT_PROMPT, "", 7, 7, 206, 18, 0},
        {Ctl::Edit, IDC_GETTEXT_TEXT, "", 7, 26, 206, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
        {Ctl::Button, ui::IDOK, "OK", 53, 45, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON},
        {Ctl::Button, ui::IDCANCEL, "Cancel", 117, 45, 50, 14, ui::WS_TABSTOP},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

// The first `count` characters of a UTF-8 text.
std::string firstCharacters(const std::string& text, int count) {
  // The cut is made on the QString form rather than on bytes, so a two-byte UTF-8 letter such as
  // "é" counts as one toward `count`.
  return QString::fromStdString(text).left(count).toStdString();
}

}  // namespace

CGetTextDlg::CGetTextDlg(const std::string& caption, const std::string& prompt, ui::Wnd* parent)
    : ui::Dialog(IDD, parent), caption_(caption), prompt_(prompt) {}

void CGetTextDlg::SetText(const std::string& text) {
  text_ = firstCharacters(text, kMaxLength);
}

bool CGetTextDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  SetWindowText(caption_);
  SetDlgItemText(IDC_GETTEXT_PROMPT, prompt_);
  SetDlgItemText(IDC_GETTEXT_TEXT, text_);
  if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(IDC_GETTEXT_TEXT)))
    edit->setMaxLength(std::clamp(maxLength_, 0, kMaxLength));
  GotoDlgCtrl(IDC_GETTEXT_TEXT);
  return false;
}

void CGetTextDlg::OnOK() {
  // OK takes whatever the edit holds, including nothing.
  text_ = GetDlgItemText(IDC_GETTEXT_TEXT);
  EndDialog(ui::IDOK);
}

void CGetTextDlg::OnCancel() {
  text_.clear();
  EndDialog(ui::IDCANCEL);
}

}  // namespace app
