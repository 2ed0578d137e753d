#include <app/progress/newbusydlg.h>

#include <kelnui/messages.h>
#include <kelnui/windowtext.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <app/progress/busydlg.h>
#include <app/progress/busytemplates.h>
#include <app/progress/progressids.h>

namespace app {

const int CNewBusyDlg::IDD = IDD_NEWBUSY;

// Delegates with an empty title and first line, so the caption and all three lines start empty.
CNewBusyDlg::CNewBusyDlg(ui::Wnd* parent) : CNewBusyDlg(std::string(), std::string(), parent) {}

CNewBusyDlg::CNewBusyDlg(const std::string& title, const std::string& firstLine, ui::Wnd* parent)
    : ui::Dialog(NewBusyTemplate(), parent), title_(title), firstLine_(firstLine) {
  OnMessage(ui::WM_BUSY_CLOSE, &CNewBusyDlg::OnClose);
}

bool CNewBusyDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  SetWindowText(title_);
  SetText(firstLine_, 0);
  SetText("", 1);
  SetText("", 2);
  CenterWindow();
  ShowWindow(true);
  return true;
}

void CNewBusyDlg::SetText(const std::string& text, int line) {
  if (line >= 0 && line <= 2)
    ui::SetWindowTextOf(GetDlgItem(IDC_BUSY_LINE1 + line), text);
}

void CNewBusyDlg::SetProgress(int pos) {
  Progress(IDC_BUSY_PROGRESS).SetPos(pos);
}
void CNewBusyDlg::ResetProgress() {
  SetProgress(0);
}
void CNewBusyDlg::ShowProgress() {
  ShowDlgItem(IDC_BUSY_PROGRESS, true);
}
void CNewBusyDlg::EnableCancel(bool enable) {
  EnableDlgItem(ui::IDCANCEL, enable);
}

ui::LRESULT CNewBusyDlg::OnClose(ui::WPARAM, ui::LPARAM) {
  DestroyWindow();
  return 0;
}

// The lambda holds a raw this, so nothing else may delete the object; the private destructor keeps
// outside code from doing so.
void CNewBusyDlg::OnDestroy() {
  // Deleted once the destruction under way has returned.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [this] { delete this; }, Qt::QueuedConnection);
}

}  // namespace app
