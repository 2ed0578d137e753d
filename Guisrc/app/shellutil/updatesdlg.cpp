/*
 * Defines the product-information dialog: a template registered by its IDD lays out the icon
 * place, the title, the links and two groups, and OnInitDialog fills those controls once the base
 * dialog has built them. Texts come from string resources and fixed product texts. Four labels
 * become links through SetHyperlink. The icon place shows the application's window icon, rendered
 * to fit the place.
 */
#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/settings/stringresources.h>
#include <app/shellutil/hyperlink.h>
#include <app/shellutil/productinfo.h>
#include <app/shellutil/shellutilids.h>
#include <app/shellutil/updatesdlg.h>
#include <kelnui/dlgtemplate.h>
#include <resource/strings.h>

#include <QApplication>
#include <QIcon>

namespace app {

const int CKelnUpdatesDlg::IDD = IDD_UPDATES;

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
        {Ctl::Icon, IDC_PROGRAM_ICON, "", 7, 7, 20, 20, 0},
        {Ctl::Static, IDC_UPDATES_TITLE, "", 38, 9, 232, 10, ui::SS_NOPREFIX},
        {Ctl::Static, IDC_UPDATES_UPDATE_LINK, "", 38, 23, 232, 10, ui::SS_NOPREFIX},
        {Ctl::Static, IDC_HOME_PAGE_LINK, "", 38, 35, 232, 10, ui::SS_NOPREFIX | ui::WS_HIDDEN},
        {Ctl::GroupBox, IDC_UPDATES_PRODUCT_GROUP, "", 7, 48, 263, 74, 0},
        {Ctl::Static, IDC_UPDATES_PRODUCT_INTRO, "", 14, 59, 249, 18, ui::SS_NOPREFIX,
         IDS_PRODUCT_INTRO},
        {Ctl::Static, IDC_UPDATES_PRODUCT_LIST, "", 14, 78, 249, 28, ui::SS_NOPREFIX},
        {Ctl::Static, IDC_UPDATES_PRODUCT_LINK, "", 14, 108, 120, 10, ui::SS_NOPREFIX},
        {Ctl::GroupBox, IDC_UPDATES_DEVKIT_GROUP, "Development kits", 7, 126, 263, 66, 0,
         IDS_DEVKIT_GROUP},
        {Ctl::Static, IDC_UPDATES_DEVKIT_INTRO, "", 14, 137, 249, 10, ui::SS_NOPREFIX},
        {Ctl::Static, IDC_UPDATES_DEVKIT_LIST, "", 14, 149, 249, 20, ui::SS_NOPREFIX},
        {Ctl::Static, IDC_UPDATES_DEVKIT_LINK, "", 14, 176, 120, 10, ui::SS_NOPREFIX},
        {Ctl::Button, ui::IDOK, "Close", 220, 198, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON,
         IDS_CLOSE},
    },
    IDS_UPDATES_CAPTION};
// The registration is a namespace-scope object, so it is built with the program's statics and the
// template can be found by IDD when the dialog opens; the scripted test services look it up by the
// same IDD.
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CKelnUpdatesDlg::CKelnUpdatesDlg(ui::Wnd* parent) : ui::Dialog(IDD, parent) {}

bool CKelnUpdatesDlg::OnInitDialog() {
  // The base runs first so that the controls built from the template exist before any text or
  // picture is set on them.
  ui::Dialog::OnInitDialog();
  // A missing title resource leaves the title label empty rather than failing the dialog.
  SetDlgItemText(IDC_UPDATES_TITLE, LoadStringResource(res::IDS_APP_TITLE).value_or(""));
  SetDlgItemText(IDC_UPDATES_PRODUCT_GROUP, kProductGroupTitle);
  SetDlgItemText(IDC_UPDATES_PRODUCT_LIST, kProductList);
  SetDlgItemText(IDC_UPDATES_DEVKIT_INTRO, kDevKitIntro);
  SetDlgItemText(IDC_UPDATES_DEVKIT_LIST, kDevKitList);
  // One "click here" text serves both the product link and the development-kit link.
  const std::string clickHere = UiText(IDS_CLICK_HERE);
  // The home-page link is filled even though its template entry carries WS_HIDDEN, so the label
  // holds a working link while staying out of sight.
  SetHyperlink(*this, IDC_HOME_PAGE_LINK, UiText(IDS_HOME_PAGE), kHomePageUrl);
  SetHyperlink(*this, IDC_UPDATES_UPDATE_LINK, kUpdateLinkText, kUpdatePageUrl);
  SetHyperlink(*this, IDC_UPDATES_PRODUCT_LINK, clickHere, kProductPageUrl);
  SetHyperlink(*this, IDC_UPDATES_DEVKIT_LINK, clickHere, kDevKitPageUrl);
  // A null window icon or a missing place leaves the icon control as the template made it;
  // otherwise the icon is drawn at no more than the place's current size, so a 96x96 icon fits the
  // smaller place.
  const QIcon icon = QApplication::windowIcon();
  if (QWidget* place = GetDlgItem(IDC_PROGRAM_ICON); place && !icon.isNull())
    SetDlgItemPixmap(IDC_PROGRAM_ICON, icon.pixmap(place->size()));
  return true;
}

}  // namespace app
