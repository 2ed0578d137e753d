/*
 * Lays out the about box as a dialog template registered when the program starts, and fills it
 * when it opens. Fixed texts go straight into their controls, while the version and build lines
 * are kept in members and reach their controls through data exchange. The dialog also sets a
 * hyperlink to the home page, the program icon, and a logo drawn from the start-up picture,
 * falling back to the icon.
 */
#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/common/product.h>
#include <app/shellutil/aboutdlg.h>
#include <app/shellutil/hyperlink.h>
#include <app/shellutil/productinfo.h>
#include <app/shellutil/shellutilids.h>
#include <kelnui/dataexchange.h>
#include <kelnui/dlgtemplate.h>

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <cstdlib>

#include <app/common/dib.h>
#include <app/dialogs/dlgdib.h>

namespace app {

const int CAboutDlg::IDD = IDD_ABOUT;

namespace {

using ui::Ctl;

// Dialog id, caption, a 354 by 195 size, centred; each control has a kind, an id, a text, an x, y,
// width and height, and a style, and the Close button also has a text id.
const ui::DialogTemplate kTemplate{
    CAboutDlg::IDD,
    "About KELN",
    354,
    195,
    ui::DS_CENTER,
    8,
    {
        {Ctl::Icon, IDC_PROGRAM_ICON, "", 9, 9, 20, 20, 0},
        {Ctl::Static, IDC_ABOUT_VERSION, "", 82, 8, 203, 8, ui::SS_NOPREFIX},
        {Ctl::Static, IDC_ABOUT_BUILD, "", 82, 20, 203, 8, ui::SS_NOPREFIX},
        {Ctl::Static, IDC_ABOUT_RIGHTS, "", 82, 32, 203, 8, ui::SS_NOPREFIX},
        {Ctl::Static, IDC_HOME_PAGE_LINK, "", 82, 46, 170, 8, ui::SS_NOPREFIX},
        {Ctl::Static, IDC_ABOUT_WARNING, "", 82, 62, 263, 29, ui::SS_NOPREFIX},
        {Ctl::Static, IDC_ABOUT_CREDIT_AUDIO, "", 82, 101, 263, 15, ui::SS_NOPREFIX},
        {Ctl::Icon, IDC_ABOUT_LOGO, "", 9, 123, 59, 24, 0},
        {Ctl::Static, IDC_ABOUT_CREDIT_DDP, "", 82, 122, 263, 45, ui::SS_NOPREFIX},
        {Ctl::Button, ui::IDOK, "Close", 297, 173, 48, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON,
         IDS_CLOSE},
    },
    IDS_ABOUT_CAPTION};
// Registers the template with the dialog system during static initialisation, before any about box
// is created.
const ui::TemplateRegistration kRegistration(kTemplate);

// The program's logo, its start-up picture, fitted into `size` with its
// proportions kept; the program's icon where the picture cannot be read.
QPixmap LogoPixmap(QSize size) {
  // Transparent so the margins left by fitting stay clear.
  QPixmap logo(size);
  logo.fill(Qt::transparent);
  const HDIB dib = DibReadFile(CDlgDIB::DefaultPicturePath());
  if (dib) {
    // A DIB's height is negative when its rows are stored top-down, so its absolute value is the
    // picture's height.
    const QRect source(0, 0, DibWidth(*dib), std::abs(DibHeight(*dib)));
    const QSize fitted = source.size().scaled(size, Qt::KeepAspectRatio);
    // Centres the fitted picture: a 200 by 100 picture in a 100 by 100 place is fitted to 100 by
    // 50 and drawn from (0, 25).
    const QRect target(
        QPoint((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted);
    QPainter p(&logo);
    // An empty picture or a failed paint falls through to the icon.
    if (!source.isEmpty() && DibPaint(p, target, dib.get(), source, nullptr))
      return logo;
  }
  return QApplication::windowIcon().pixmap(size);
}

}  // namespace

// Example: version "V", build 7, date D and time T give "Build V.7, D (T)".
std::string BuildLine(const std::string& version, int buildNumber, const std::string& date,
                      const std::string& time) {
  return "Build " + version + "." + std::to_string(buildNumber) + ", " + date + " (" + time + ")";
}

CAboutDlg::CAboutDlg(ui::Wnd* parent) : CKelnDialog(IDD, parent) {}

// The members are set before the base OnInitDialog is called, because that is the call that copies
// them into their controls.
bool CAboutDlg::OnInitDialog() {
  SetDlgItemText(IDC_ABOUT_RIGHTS, kRightsNotice);
  SetDlgItemText(IDC_ABOUT_CREDIT_AUDIO, kAudioCodingCredit);
  SetDlgItemText(IDC_ABOUT_CREDIT_DDP, kDdpCredit);
  SetDlgItemText(IDC_ABOUT_WARNING, UiText(IDS_LEGAL_WARNING1) + " " + UiText(IDS_LEGAL_WARNING2));
  versionLine_ = kProductName;
  // __DATE__ and __TIME__ are the time this file was compiled.
  buildLine_ = BuildLine(kVersionText, kBuildNumber, __DATE__, __TIME__);
  SetHyperlink(*this, IDC_HOME_PAGE_LINK, kHomePageUrl, kHomePageUrl);
  CKelnDialog::OnInitDialog();  // the version and build lines into their controls
  const QIcon icon = QApplication::windowIcon();
  // The icon is set only when the control exists and the application has a window icon.
  if (QWidget* place = GetDlgItem(IDC_PROGRAM_ICON); place && !icon.isNull()) {
    // The icon's place grows to the icon, as an icon static does: in its
    // smaller template size only the icon's top left corner showed.
    const QPixmap picture = icon.pixmap(96, 96);
    // expandedTo keeps the larger width and the larger height, so the place grows and never
    // shrinks.
    place->resize(place->size().expandedTo(picture.deviceIndependentSize().toSize()));
    SetDlgItemPixmap(IDC_PROGRAM_ICON, picture);
  }
  if (QWidget* logo = GetDlgItem(IDC_ABOUT_LOGO))
    SetDlgItemPixmap(IDC_ABOUT_LOGO, LogoPixmap(logo->size()));
  return true;
}

// The direction of the exchange is set by dx; here it fills the two controls from the members.
void CAboutDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, IDC_ABOUT_BUILD, buildLine_);
  ui::DDX_Text(dx, IDC_ABOUT_VERSION, versionLine_);
}

}  // namespace app
