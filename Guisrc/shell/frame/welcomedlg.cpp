/*
 * Builds the welcome window from a registered template, paints a product banner and a disc on a
 * white ground, and sends each button to its action after leaving the window. While the window
 * shows, the main window is disabled. Leave and OnShowWindow(false) both enable it again, so every
 * way of closing gives it back. The check box writes the caller's settings flag as soon as it is
 * clicked, reading the box into showChecked_ through UpdateData. A button whose action is empty is
 * disabled when the window opens, and its handler checks the action again before calling it.
 */
#include <shell/frame/welcomedlg.h>

#include <kelnui/dlgtemplate.h>

#include <QDialog>
#include <QPainter>
#include <QPalette>
#include <QRadialGradient>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include <app/common/commonids.h>
#include <app/common/product.h>
#include <shell/frame/frameids.h>

namespace shell {

const int CWelcomeDlg::IDD = IDD_WELCOME;

namespace {

using ui::Ctl;

// Caption and labels are UI texts 1165, 1167, 1168, 1166, 1164, 1169, 768.
const ui::DialogTemplate kTemplate{
    CWelcomeDlg::IDD,
    "Welcome",
    261,
    174,
    ui::DS_NOCAPTION,
    8,
    {
        {Ctl::Button, IDC_WELCOME_NEW, "&New project", 193, 40, 61, 14, ui::WS_TABSTOP,
         IDS_WELCOME_NEW},
        {Ctl::Button, IDC_WELCOME_OPEN, "&Open project", 193, 60, 61, 14, ui::WS_TABSTOP,
         IDS_WELCOME_OPEN},
        {Ctl::Button, IDC_WELCOME_COPY_DISC, "&Copy Disc", 193, 80, 61, 14, ui::WS_TABSTOP,
         IDS_WELCOME_COPY_DISC},
        {Ctl::Button, IDC_WELCOME_APPEND, "&Append Disc", 193, 100, 61, 14, ui::WS_TABSTOP,
         IDS_WELCOME_APPEND},
        {Ctl::CheckBox, IDC_WELCOME_SHOW_AT_START, "&Show this dialog next time at startup", 13,
         154, 175, 10, ui::WS_TABSTOP, IDS_WELCOME_SHOW_AT_START},
        {Ctl::Button, IDC_WELCOME_CLOSE, "Close", 193, 150, 61, 14, ui::WS_TABSTOP, app::IDS_CLOSE},
    },
    IDS_WELCOME_CAPTION};
// Built during static initialisation, so the template for IDD is registered before any CWelcomeDlg
// is created.
const ui::TemplateRegistration kRegistration(kTemplate);

// The two pictures of the window: the product's name (212 x 76) and a disc
// (300 x 240), drawn rather than loaded so they need no files.
void drawBanner(QPainter& p, const QRect& r) {
  // The gradient runs from the left edge of the band to its right edge, from dark blue to light
  // blue.
  QLinearGradient band(r.topLeft(), r.topRight());
  band.setColorAt(0, QColor(0, 70, 140));
  band.setColorAt(1, QColor(90, 160, 220));
  p.fillRect(r, band);
  QFont font = p.font();
  font.setBold(true);
  font.setPixelSize(30);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(r, Qt::AlignCenter, QString::fromUtf8(app::kProductName));
}

void drawDisc(QPainter& p, const QRect& r) {
  const QPointF centre = QRectF(r).center();
  // The radius is half the smaller side less 8. For the full 300 x 240 box that is 120 - 8 = 112;
  // a clipped box gives a smaller disc.
  const qreal radius = std::min(r.width(), r.height()) / 2.0 - 8;
  QRadialGradient shine(centre, radius);
  shine.setColorAt(0.0, QColor(235, 240, 250));
  shine.setColorAt(0.6, QColor(170, 190, 225));
  shine.setColorAt(1.0, QColor(120, 150, 200));
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(80, 100, 140), 2));
  p.setBrush(shine);
  p.drawEllipse(centre, radius, radius);
  p.setBrush(Qt::white);
  // The white hub is 18% of the radius, about 20 pixels when the radius is 112.
  p.drawEllipse(centre, radius * 0.18, radius * 0.18);
  // Antialiasing is turned off again so later drawing with the same painter is unaffected.
  p.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace

// The dialog has no parent. The main window is kept only so it can be disabled and made the
// transient parent.
CWelcomeDlg::CWelcomeDlg(WelcomeActions actions, bool* showAtStartup, ui::Wnd* mainWindow)
    : ui::Dialog(IDD, nullptr),
      actions_(std::move(actions)),
      showAtStartup_(showAtStartup),
      mainWindow_(mainWindow) {
  On(ui::BN_CLICKED, IDC_WELCOME_NEW, &CWelcomeDlg::OnNewProject);
  On(ui::BN_CLICKED, IDC_WELCOME_OPEN, &CWelcomeDlg::OnOpenProject);
  On(ui::BN_CLICKED, IDC_WELCOME_COPY_DISC, &CWelcomeDlg::OnCopyDisc);
  On(ui::BN_CLICKED, IDC_WELCOME_APPEND, &CWelcomeDlg::OnAppendDisc);
  On(ui::BN_CLICKED, IDC_WELCOME_SHOW_AT_START, &CWelcomeDlg::OnShowAtStartup);
  On(ui::BN_CLICKED, IDC_WELCOME_CLOSE, &CWelcomeDlg::OnClose);
}

bool CWelcomeDlg::OnInitDialog() {
  // The base runs first, so the window and its controls exist before the palette, centring and
  // showing touch them.
  ui::Dialog::OnInitDialog();
  if (QDialog* w = window()) {
    // White behind the pictures, the labels and the check box.
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, Qt::white);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
  }
  CenterWindow();
  // It disables the main window, so a window manager must keep it above
  // that window and give it the keyboard, or nothing is left to click.
  QWidget* main = mainWindow_ ? mainWindow_->GetSafeHwnd() : nullptr;
  if (QDialog* w = window(); w && main) {
    // winId() forces native windows, so windowHandle() is not null when the transient parent is
    // set.
    w->winId();
    main->winId();
    w->windowHandle()->setTransientParent(main->windowHandle());
  }
  ShowWindow(true);
  // The dialog is shown first and the main window is disabled after it.
  EnableMainWindow(false);
  if (QDialog* w = window()) {
    w->raise();
    w->activateWindow();
  }
  // The box always starts ticked, whatever *showAtStartup_ holds, and UpdateData(false) puts that
  // into the control.
  showChecked_ = 1;
  (void)UpdateData(false);  // filling the controls refuses nothing
  // Each button is usable only when its action is set.
  EnableDlgItem(IDC_WELCOME_NEW, static_cast<bool>(actions_.newProject));
  EnableDlgItem(IDC_WELCOME_OPEN, static_cast<bool>(actions_.openProject));
  EnableDlgItem(IDC_WELCOME_COPY_DISC, static_cast<bool>(actions_.copyDisc));
  EnableDlgItem(IDC_WELCOME_APPEND, static_cast<bool>(actions_.appendDisc));
  return true;
}

void CWelcomeDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Check(dx, IDC_WELCOME_SHOW_AT_START, showChecked_);
}

void CWelcomeDlg::OnPaint(QPainter& p) {
  p.fillRect(GetClientRect(), Qt::white);
  // The disc keeps clear of the check box below it.
  QRect disc = QRect(10, 60, 300, 240).intersected(GetClientRect());
  disc.setBottom(std::min(disc.bottom(), DluY(154) - 4));
  drawDisc(p, disc);
  // The banner is drawn last and so lies over the top of the disc: the disc starts at y 60 and the
  // banner ends at y 86.
  drawBanner(p, QRect(10, 10, 212, 76));
}

// With no main window this does nothing. Only enabling also activates the main window and gives it
// the focus.
void CWelcomeDlg::EnableMainWindow(bool enable) {
  QWidget* main = mainWindow_ ? mainWindow_->GetSafeHwnd() : nullptr;
  if (!main)
    return;
  main->setEnabled(enable);
  if (enable) {
    main->activateWindow();
    main->setFocus();
  }
}

void CWelcomeDlg::OnShowWindow(bool show) {
  // However the window goes, the main window comes back.
  if (!show)
    EnableMainWindow(true);
}

// The main window is enabled before this one hides, so it is usable and focused when this window
// goes.
void CWelcomeDlg::Leave() {
  EnableMainWindow(true);
  ShowWindow(false);
}

void CWelcomeDlg::OnNewProject() {
  // Leaving comes first, so the action runs with the main window enabled and this window hidden.
  Leave();
  if (actions_.newProject)
    actions_.newProject();
}

void CWelcomeDlg::OnOpenProject() {
  Leave();
  if (actions_.openProject)
    actions_.openProject();
}

void CWelcomeDlg::OnCopyDisc() {
  Leave();
  if (actions_.copyDisc)
    actions_.copyDisc();
}

void CWelcomeDlg::OnAppendDisc() {
  Leave();
  if (actions_.appendDisc)
    actions_.appendDisc();
}

void CWelcomeDlg::OnShowAtStartup() {
  // UpdateData(true) reads the box into showChecked_. If it is refused, the settings field is not
  // touched. A null showAtStartup_ is never written.
  if (!UpdateData(true))
    return;
  if (showAtStartup_)
    *showAtStartup_ = showChecked_ != 0;
}

// Close only leaves; it starts no action.
void CWelcomeDlg::OnClose() {
  Leave();
}

}  // namespace shell
