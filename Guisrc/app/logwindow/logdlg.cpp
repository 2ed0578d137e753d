/*
 * Builds the log window from a child template with one bordered, scrolling list box, registered
 * under IDD so the constructor can find it, and keeps that list sized to the whole dialog.
 */
#include <app/logwindow/logdlg.h>

#include <kelnui/dlgtemplate.h>

#include <QEvent>

#include <app/logwindow/logwindowids.h>

namespace app {

const int CLogDlg::IDD = IDD_LOG;

namespace {

const ui::DialogTemplate kTemplate{CLogDlg::IDD,
                                   "",
                                   450,
                                   40,
                                   ui::DS_CHILD,
                                   8,
                                   {
                                       {ui::Ctl::ListBox, IDC_LOG_LIST, "", 0, 0, 450, 40,
                                        ui::WS_BORDER | ui::WS_TABSTOP | ui::WS_VSCROLL},
                                   }};
const ui::TemplateRegistration kRegistration(kTemplate);

}  // namespace

CLogDlg::CLogDlg(ui::Wnd* parent) : ui::Dialog(IDD, parent) {}

bool CLogDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  // Uniform item sizes let the list treat every row as the same height as the first.
  if (QListWidget* box = ListBox())
    box->setUniformItemSizes(true);
  // The list is fitted now as well as on each later resize, so it fills the dialog from the start.
  OnResize(window(), [this] { FitList(); });
  keys_.Watch(window());
  FitList();
  return true;
}

QListWidget* CLogDlg::ListBox() const {
  return qobject_cast<QListWidget*>(GetDlgItem(IDC_LOG_LIST));
}

void CLogDlg::FitList() {
  // Does nothing until both the list box and the dialog's window exist.
  if (QListWidget* box = ListBox(); box && window())
    box->setGeometry(window()->rect());
}

bool CLogDlg::PreTranslateKey(int qtKey) {
  // The answer is only what the key filter says about this key.
  return DialogKeyFilter::IsDialogKey(qtKey);
}

}  // namespace app
