#include <app/progress/busydlg.h>

#include <kelnui/busyframe.h>
#include <kelnui/mainwnd.h>
#include <kelnui/programfile.h>
#include <kelnui/windowtext.h>

#include <QLabel>

#include <app/callbacks/enginecallbacks.h>
#include <app/progress/busytemplates.h>
#include <app/progress/progressids.h>

namespace app {

const int CBusyDlg::IDD = IDD_BUSY;

CBusyDlg::CBusyDlg(const std::string& clip, const std::string& title, const std::string& firstLine,
                   bool showProgress, bool allowCancel, ui::Wnd* owner)
    : ui::Dialog(BusyTemplate()),
      m_firstLine(firstLine),
      title_(title),
      clip_(clip),
      showProgress_(showProgress),
      allowCancel_(allowCancel),
      owner_(owner) {}

CBusyDlg::~CBusyDlg() {
  DestroyWindow();
}

bool CBusyDlg::Create(int, ui::Wnd* parent) {
  createdWith_ = parent;
  if (parent)
    owner_ = parent;
  // A window of its own (no Qt parent): disabling the owner must leave Cancel working.
  return ui::Dialog::Create(nullptr);
}

QWidget* CBusyDlg::OwnerWidget() const {
  ui::Wnd* owner = owner_ ? owner_ : ui::GetMainWnd();
  return owner ? owner->GetSafeHwnd() : nullptr;
}

bool CBusyDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  for (int id : {IDC_BUSY_LINE1, IDC_BUSY_LINE2, IDC_BUSY_LINE3}) {
    ui::SetPathEllipsis(qobject_cast<QLabel*>(GetDlgItem(id)));
  }
  Refresh();
  SetWindowText(title_);
  ui::SetWindowTextOf(GetDlgItem(IDC_BUSY_LINE2), "");
  ui::SetWindowTextOf(GetDlgItem(IDC_BUSY_LINE3), "");
  if (!showProgress_)
    ShowDlgItem(IDC_BUSY_PROGRESS, false);
  if (!allowCancel_)
    EnableDlgItem(ui::IDCANCEL, false);
  if (auto* c = EngineCallbacks::Current()) {
    c->Pump().Enable();
    pumping_ = true;
  }
  SetAnimation(clip_);
  ui::MakeOperationWindow(window(), OwnerWidget());
  ui::CenterOn(window(), createdWith_ ? createdWith_->GetSafeHwnd() : nullptr);
  ShowWindow(true);
  window()->repaint();
  window()->raise();
  window()->activateWindow();
  return true;
}

void CBusyDlg::SetText(const std::string& text, int line) {
  if (line < 0 || line > 2)
    return;
  ui::SetWindowTextOf(GetDlgItem(IDC_BUSY_LINE1 + line), text);
}

void CBusyDlg::ShowProgress(int) {
  ShowDlgItem(IDC_BUSY_PROGRESS, true);
}

void CBusyDlg::SetAnimation(const std::string& clip) {
  ui::AnimateCtrl a = Animation(IDC_BUSY_ANIMATE);
  // A clip that cannot be read leaves the control empty; the window works on.
  if (a.Open(ui::ProgramFile(clip).string()))
    (void)a.Play(0, -1, -1);  // the clip just opened
}

void CBusyDlg::Refresh() {
  ui::SetWindowTextOf(GetDlgItem(IDC_BUSY_LINE1), m_firstLine);
  ui::SetWindowTextOf(GetDlgItem(IDC_BUSY_TIME), m_timeLine);
  ui::SetWindowTextOf(GetDlgItem(IDC_BUSY_LINE2), m_secondLine);
  ui::SetWindowTextOf(GetDlgItem(IDC_BUSY_LINE3), m_thirdLine);
  if (QWidget* w = GetSafeHwnd())
    w->repaint();
}

void CBusyDlg::EnableCancel(bool enable) {
  EnableDlgItem(ui::IDCANCEL, enable);
}

void CBusyDlg::ResetProgress() {
  Progress(IDC_BUSY_PROGRESS).SetPos(0);
  Refresh();
}

// The Cancel button, and Esc while the button is enabled: with Cancel
// disabled, Esc must not end the window of an operation that goes on.
void CBusyDlg::OnCancel() {
  if (!IsDlgItemEnabled(ui::IDCANCEL))
    return;
  EnableDlgItem(ui::IDCANCEL, false);
  if (auto* c = EngineCallbacks::Current())
    (void)c->SetInterruptRequest(true);  // setting; an earlier request changes nothing
  cancelled_ = true;
  EndDialog(ui::IDCANCEL);
}

void CBusyDlg::OnDestroy() {
  if (QWidget* owner = OwnerWidget()) {
    owner->setEnabled(true);
    owner->activateWindow();
  }
  Animation(IDC_BUSY_ANIMATE).Close();
  if (auto* c = EngineCallbacks::Current(); c && pumping_) {
    c->Pump().Disable();
    (void)c->SetInterruptRequest(false);  // clearing; the previous value is not needed
  }
  pumping_ = false;
}

}  // namespace app
