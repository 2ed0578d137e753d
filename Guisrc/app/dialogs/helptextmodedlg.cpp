/*
 * Two check boxes, tied to show_ and change_ through DoDataExchange, act as one choice between two
 * options. A click on either box reads its state, sets the other field to the opposite and writes
 * both back with UpdateData(false). OnInitDialog resets the choice to showing, so every run starts
 * there.
 */
#include <app/dialogs/helptextmodedlg.h>

#include <kelnui/dlgtemplate.h>

#include <app/dialogs/dialogids.h>

namespace app {

const int CHelpTextModeDlg::IDD = IDD_HELP_TEXT_MODE;

namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CHelpTextModeDlg::IDD,
    "Help text mode",
    150,
    66,
    0,
    8,
    {
        {Ctl::CheckBox, IDC_HELPMODE_SHOW, "Show Helptext", 10, 10, 130, 10, ui::WS_TABSTOP},
        {Ctl::CheckBox, IDC_HELPMODE_CHANGE, "Change Helptext", 10, 24, 130, 10, ui::WS_TABSTOP},
        {Ctl::Button, ui::IDOK, "OK", 50, 44, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CHelpTextModeDlg::CHelpTextModeDlg(ui::Wnd* parent) : ui::Dialog(IDD, parent) {
  On(ui::BN_CLICKED, IDC_HELPMODE_CHANGE, [this] {
    change_ = IsDlgButtonChecked(IDC_HELPMODE_CHANGE);
    // Unchecking Change turns Show on, so after any click exactly one box is checked.
    show_ = change_ ? 0 : 1;
    (void)UpdateData(false);  // filling the controls refuses nothing
  });
  On(ui::BN_CLICKED, IDC_HELPMODE_SHOW, [this] {
    show_ = IsDlgButtonChecked(IDC_HELPMODE_SHOW);
    // Same rule as above: unchecking Show turns Change on.
    change_ = show_ ? 0 : 1;
    (void)UpdateData(false);  // filling the controls refuses nothing
  });
}

bool CHelpTextModeDlg::OnInitDialog() {
  show_ = 1;
  change_ = 0;
  (void)UpdateData(false);  // filling the controls refuses nothing
  return true;
}

void CHelpTextModeDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Check(dx, IDC_HELPMODE_SHOW, show_);
  ui::DDX_Check(dx, IDC_HELPMODE_CHANGE, change_);
}

}  // namespace app
