#include "starupdlg.h"

#include <kelnui/messages.h>

#include <QWidget>

#include "enginecallbacks_seam.h"
#include "kelnguiapp.h"

namespace app {

namespace {

// A pop-up with a modal frame and no caption, holding the list box.
const ui::DialogTemplate kStartupTemplate{
    IDD_STARTUP,
    "",
    270,
    180,
    ui::DS_NOCAPTION,
    8,
    {{ui::Ctl::ListBox, IDC_STARTUP_LIST, "", 0, 150, 270, 30, ui::WS_BORDER | ui::WS_VSCROLL}}};
const ui::TemplateRegistration kRegistration(kStartupTemplate);

}  // namespace

CStarupDlg::CStarupDlg() : CDlgDIB(IDD_STARTUP) {
  OnMessage(ui::WM_STARTUP_ENGINE, &CStarupDlg::OnStartEngine);
}

bool CStarupDlg::OnInitDialog() {
  CDlgDIB::OnInitDialog();
  // Without a picture the window keeps its template's width for the lines.
  const int width = GetDIBWidth() > 0 ? GetDIBWidth() : GetClientRect().width();
  const int height = GetDIBHeight() > 0 ? GetDIBHeight() : 0;
  // The list box sits below the picture, so the client area holds both.
  SetClientSize(width, height + kStartupListHeight);
  MoveDlgItem(IDC_STARTUP_LIST, QRect(0, height, width, kStartupListHeight));
  CenterWindow();
  ready_ = true;
  SetTimer(kStartupTimerStart, 500);
  SetTimer(kStartupTimerClose, 500);
  return true;
}

void CStarupDlg::OnTimer(int id) {
  KillTimer(id);
  if (id == kStartupTimerStart) {
    if (ready_)
      PostMessage(ui::WM_STARTUP_ENGINE);
    else
      SetTimer(kStartupTimerStart, 500);
  } else if (id == kStartupTimerClose) {
    if (done_)
      EndDialog(ui::IDOK);
    else
      SetTimer(kStartupTimerClose, 5000);
  }
}

ui::LRESULT CStarupDlg::OnStartEngine(ui::WPARAM, ui::LPARAM) {
  SetLineSink([this](const std::string& line, bool temporary) { AddLine(line, temporary); });
  done_ = false;
  if (CKelnGuiApp* app = GetKelnApp())
    app->StartEngine();
  done_ = true;
  SetLineSink({});
  return 0;
}

void CStarupDlg::AddLine(const std::string& line, bool temporary) {
  ui::ListBox list = List(IDC_STARTUP_LIST);
  // A temporary line stands until the next line replaces it.
  if (lastLineTemporary_ && list.GetCount() > 0)
    list.DeleteString(list.GetCount() - 1);
  list.AddString(line);
  list.SetTopIndex(list.GetCount() - 1);
  lastLineTemporary_ = temporary;
  // The engine starts on this thread, so the event loop is not running:
  // paint the line now, or it would show only after the start-up.
  if (QWidget* w = list.widget(); w && w->isVisible())
    w->repaint();
}

}  // namespace app
