/*
 * Builds and registers the template of the erase dialog: two radio buttons for a total or a quick
 * erase, plus OK and Cancel. When the dialog opens, the module's UI texts replace the template's
 * captions wherever a text exists. Clicking a radio button stores the matching Choice in choice_.
 * The quick button is checked at start, which matches choice_'s initial kQuickErase.
 */
#include <shell/devicecommands/eraseselectdlg.h>

#include <kelnui/dlgtemplate.h>

#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <shell/devicecommands/devicecommandids.h>

namespace shell {

const int CEraseSelectDlg::IDD = IDD_ERASE_SELECT;

namespace {

const ui::DialogTemplate kTemplate{
    CEraseSelectDlg::IDD,
    "Erase disc",
    186,
    70,
    ui::DS_CENTER,
    8,
    {
        {ui::Ctl::RadioButton, IDC_ERASE_FULL, "&Total erase disc", 14, 10, 160, 12,
         ui::WS_TABSTOP | ui::WS_GROUP},
        {ui::Ctl::RadioButton, IDC_ERASE_QUICK, "&Quick erase disc", 14, 26, 160, 12, 0},
        {ui::Ctl::Button, ui::IDOK, "&OK", 36, 48, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON},
        {ui::Ctl::Button, ui::IDCANCEL, "&Cancel", 100, 48, 50, 14, ui::WS_TABSTOP},
    }};
// Registered while this file's namespace-scope objects are initialized, ahead of any call in this
// file.
const ui::TemplateRegistration kRegistration(kTemplate);

// The UI text, or the template's own words when the module has none.
void label(ui::Dialog& dlg, int id, int textId) {
  const std::string text = app::UiText(textId);
  // An empty text leaves the template's caption, so a module without UI texts still shows readable
  // words.
  if (!text.empty())
    dlg.SetDlgItemText(id, text);
}

}  // namespace

CEraseSelectDlg::CEraseSelectDlg(const std::string& deviceName, ui::Wnd* parent)
    : ui::Dialog(IDD, parent), deviceName_(deviceName) {
  // Only these handlers change choice_, so Choice() reports the last radio button clicked, or
  // kQuickErase if none was clicked.
  On(ui::BN_CLICKED, IDC_ERASE_FULL, [this] { choice_ = kFullErase; });
  On(ui::BN_CLICKED, IDC_ERASE_QUICK, [this] { choice_ = kQuickErase; });
}

bool CEraseSelectDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  std::string title = app::UiText(IDS_ERASE_CAPTION);
  // The caption is followed by a space and the device name, so "Erase disc" for device "first"
  // reads "Erase disc first".
  SetWindowText((title.empty() ? std::string("Erase disc") : title) + " " + deviceName_);
  label(*this, IDC_ERASE_FULL, IDS_ERASE_FULL);
  label(*this, IDC_ERASE_QUICK, IDS_ERASE_QUICK);
  label(*this, ui::IDOK, app::IDS_OK_MNEMONIC);
  label(*this, ui::IDCANCEL, app::IDS_CANCEL_MNEMONIC);
  CheckRadioButton(IDC_ERASE_FULL, IDC_ERASE_QUICK, IDC_ERASE_QUICK);
  return true;
}

}  // namespace shell
