#include <app/common/apptexts.h>
#include <app/settings/stringresources.h>
#include <app/shellutil/hyperlink.h>
#include <app/shellutil/productinfo.h>
#include <app/shellutil/updatesdlg.h>
#include <kelnui/dlgtemplate.h>
#include <resource/controls.h>
#include <resource/strings.h>
#include <resource/texts.h>

namespace app {
namespace {

using ui::Ctl;

const ui::DialogTemplate kTemplate{
    CKelnUpdatesDlg::IDD,
    "KELN Product Updates",
    277,
    218,
    ui::DS_CENTER,
    8,
    {
        {Ctl::Icon, -1, "", 7, 7, 20, 20, 0},
        {Ctl::Static, res::IDC_UPDATES_TITLE, "", 38, 9, 232, 10, ui::SS_NOPREFIX},
        {Ctl::Static, res::IDC_UPDATES_UPDATE_LINK, "", 38, 23, 232, 10, ui::SS_NOPREFIX},
        {Ctl::Static, res::IDC_HOME_PAGE_LINK, "", 38, 35, 232, 10,
         ui::SS_NOPREFIX | ui::WS_HIDDEN},
        {Ctl::GroupBox, res::IDC_UPDATES_PRODUCT_GROUP, "", 7, 48, 263, 74, 0},
        {Ctl::Static, res::IDC_UPDATES_PRODUCT_INTRO, "", 14, 59, 249, 18, ui::SS_NOPREFIX,
         res::IDS_PRODUCT_INTRO},
        {Ctl::Static, res::IDC_UPDATES_PRODUCT_LIST, "", 14, 78, 249, 28, ui::SS_NOPREFIX},
        {Ctl::Static, res::IDC_UPDATES_PRODUCT_LINK, "", 14, 108, 120, 10, ui::SS_NOPREFIX},
        {Ctl::GroupBox, res::IDC_UPDATES_DEVKIT_GROUP, "Development kits", 7, 126, 263, 66, 0,
         res::IDS_DEVKIT_GROUP},
        {Ctl::Static, res::IDC_UPDATES_DEVKIT_INTRO, "", 14, 137, 249, 10, ui::SS_NOPREFIX},
        {Ctl::Static, res::IDC_UPDATES_DEVKIT_LIST, "", 14, 149, 249, 20, ui::SS_NOPREFIX},
        {Ctl::Static, res::IDC_UPDATES_DEVKIT_LINK, "", 14, 176, 120, 10, ui::SS_NOPREFIX},
        {Ctl::Button, ui::IDOK, "Close", 220, 198, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON,
         res::IDS_CLOSE},
    },
    res::IDS_UPDATES_CAPTION};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CKelnUpdatesDlg::CKelnUpdatesDlg(ui::Wnd* parent) : ui::Dialog(IDD, parent) {}

bool CKelnUpdatesDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  SetDlgItemText(res::IDC_UPDATES_TITLE, LoadStringResource(res::IDS_APP_TITLE).value_or(""));
  SetDlgItemText(res::IDC_UPDATES_PRODUCT_GROUP, kProductGroupTitle);
  SetDlgItemText(res::IDC_UPDATES_PRODUCT_LIST, kProductList);
  SetDlgItemText(res::IDC_UPDATES_DEVKIT_INTRO, kDevKitIntro);
  SetDlgItemText(res::IDC_UPDATES_DEVKIT_LIST, kDevKitList);
  const std::string clickHere = UiText(res::IDS_CLICK_HERE);
  SetHyperlink(*this, res::IDC_HOME_PAGE_LINK, UiText(res::IDS_HOME_PAGE), kHomePageUrl);
  SetHyperlink(*this, res::IDC_UPDATES_UPDATE_LINK, kUpdateLinkText, kUpdatePageUrl);
  SetHyperlink(*this, res::IDC_UPDATES_PRODUCT_LINK, clickHere, kProductPageUrl);
  SetHyperlink(*this, res::IDC_UPDATES_DEVKIT_LINK, clickHere, kDevKitPageUrl);
  return true;
}

}  // namespace app
