/*
 * Defines a centred settings dialog with two numeric fields, window size and scroll-back, and
 * exchanges them with members, checking each range as the values are read back.
 */
#include <app/logwindow/logwinsetdlg.h>

#include <kelnui/dlgtemplate.h>

#include <app/logwindow/logwindowids.h>

namespace app {

const int CLogWinSetDlg::IDD = IDD_LOG_SETTINGS;

namespace {

const ui::DialogTemplate kTemplate{
    CLogWinSetDlg::IDD,
    "Settings",
    160,
    82,
    ui::DS_CENTER,
    8,
    {
        {ui::Ctl::GroupBox, -1, "Log Window Settings", 7, 7, 146, 48, 0},
        {ui::Ctl::Static, IDC_LOGSET_SIZE_LABEL, "Window size (lines)", 14, 20, 80, 10, 0},
        {ui::Ctl::Edit, IDC_LOGSET_SIZE, "", 100, 18, 40, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_NUMBER},
        {ui::Ctl::Static, IDC_LOGSET_BUFFER_LABEL, "Scroll-back (lines)", 14, 36, 80, 10, 0},
        {ui::Ctl::Edit, IDC_LOGSET_BUFFER, "", 100, 34, 40, 12,
         ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_NUMBER},
        {ui::Ctl::Button, ui::IDOK, "OK", 30, 62, 50, 14, ui::WS_TABSTOP | ui::BS_DEFPUSHBUTTON},
        {ui::Ctl::Button, ui::IDCANCEL, "Cancel", 86, 62, 50, 14, ui::WS_TABSTOP},
    }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CLogWinSetDlg::CLogWinSetDlg(ui::Wnd* parent) : ui::Dialog(IDD, parent) {}

bool CLogWinSetDlg::OnInitDialog() {
  // The defaults and labels are set again on each open, so a reused object starts over rather than
  // keeping the last values.
  size_ = 10;
  buffer_ = 50;
  sizeLabel_ = "Size";
  bufferLabel_ = "Buffer Size";
  return ui::Dialog::OnInitDialog();  // puts the values into the controls
}

void CLogWinSetDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, IDC_LOGSET_BUFFER, buffer_);
  // A scroll-back outside 25 to 150, such as 200, fails the exchange.
  ui::DDV_MinMaxInt(dx, buffer_, 25, 150);
  ui::DDX_Text(dx, IDC_LOGSET_SIZE, size_);
  // The window size has to be 4 to 25 lines.
  ui::DDV_MinMaxInt(dx, size_, 4, 25);
  // The label controls take these member texts, which replace the template's captions.
  ui::DDX_Text(dx, IDC_LOGSET_SIZE_LABEL, sizeLabel_);
  ui::DDX_Text(dx, IDC_LOGSET_BUFFER_LABEL, bufferLabel_);
}

}  // namespace app
