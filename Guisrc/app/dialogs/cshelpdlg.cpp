#include <app/dialogs/cshelpdlg.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>

#include <app/dialogs/dialogids.h>

namespace app {

const int CCsHelpDlg::IDD = IDD_CSHELP;

namespace {

using namespace ui;
const DialogTemplate kTemplate{CCsHelpDlg::IDD,
                               "",
                               100,
                               40,
                               DS_NOCAPTION,
                               8,
                               {
                                   {Ctl::Static, IDC_CSHELP_SHADOW, "", 0, 0, 10, 10, SS_NOPREFIX},
                                   {Ctl::Static, IDC_CSHELP_PANEL, "", 0, 0, 10, 10, SS_NOPREFIX},
                                   {Ctl::Static, IDC_CSHELP_TEXT, "", 0, 0, 10, 10, SS_NOPREFIX},
                                   {Ctl::Frame, IDC_CSHELP_FRAME, "", 0, 0, 10, 10, 0},
                               }};
const TemplateRegistration kRegistration(kTemplate);

QRect rect(const Box& b) {
  return QRect(b.x, b.y, b.w, b.h);
}

}  // namespace

CCsHelpDlg::CCsHelpDlg(ui::Wnd* parent) : ui::Dialog(IDD, parent) {}

void CCsHelpDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Control(dx, IDC_CSHELP_SHADOW, shadow_);
  ui::DDX_Control(dx, IDC_CSHELP_PANEL, panel_);
  ui::DDX_Control(dx, IDC_CSHELP_TEXT, label_);
  ui::DDX_Text(dx, IDC_CSHELP_TEXT, text_);
  ui::DDX_Text(dx, IDC_CSHELP_SHADOW, shadowText_);
  ui::DDX_Text(dx, IDC_CSHELP_PANEL, panelText_);
}

bool CCsHelpDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  panel_.SetBkColor(kPanelColour);
  label_.SetBkColor(kPanelColour);
  shadow_.SetBkColor(ui::RGB(0, 0, 0));
  if (QLabel* l = label_.label()) {
    l->setWordWrap(false);  // the lines are already broken
    l->setTextFormat(Qt::PlainText);
  }
  return true;
}

void CCsHelpDlg::ShowHelpText(const std::string& text, int x, int y) {
  if (text.empty())
    return;
  QFontMetrics fm(ui::DialogFont());
  auto width = [&fm](const std::string& line) {
    return fm
        .boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::TextExpandTabs,
                      QString::fromStdString(line))
        .width();
  };
  WrappedHelp wrapped = WrapHelpText(text, width);
  // The height per line is taken from the whole text as the label lays it
  // out, which can be more than the font's height times the lines: sized by
  // the font's height, the popup cut off the last line of a long text.
  const int textHeight = fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::TextExpandTabs,
                                         QString::fromStdString(wrapped.text))
                             .height();
  const int cx = width(wrapped.widest);
  const int cy = std::max(fm.height(), (textHeight + wrapped.lines - 1) / wrapped.lines);

  if (!Create())
    return;
  // A popup: no frame, closed by Qt on a click elsewhere, never keeping the
  // mouse once it is gone.
  window()->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
  QRect screen(0, 0, 800, 600);
  if (QScreen* s = QGuiApplication::primaryScreen())
    screen = s->geometry();
  place_ = PlaceHelpPopup(cx, cy, wrapped.lines, x, y, screen.width(), screen.height());
  window()->setGeometry(rect(place_.window));
  MoveDlgItem(IDC_CSHELP_SHADOW, rect(place_.shadow));
  MoveDlgItem(IDC_CSHELP_PANEL, rect(place_.panel));
  MoveDlgItem(IDC_CSHELP_TEXT, rect(place_.label));
  MoveDlgItem(IDC_CSHELP_FRAME, rect(place_.frame));
  text_ = wrapped.text;
  (void)UpdateData(false);  // filling the controls refuses nothing
  ShowWindow(true);
}

void CCsHelpDlg::Close() {
  if (closing_)
    return;
  closing_ = 1;
  // Closing happens inside the popup's own events: the window goes when the
  // event loop runs again.
  DestroyWindowLater();
}

void CCsHelpDlg::OnLButtonDown(QPoint) {
  Close();
}

void CCsHelpDlg::OnCancel() {
  Close();
}

bool CCsHelpDlg::PreTranslateKey(int qtKey) {
  if (qtKey == Qt::Key_Escape || qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) {
    Close();
    return true;
  }
  return false;
}

}  // namespace app
