/*
 * Start-up window: on init it sizes itself to the picture plus a list box and arms two timers. The
 * start timer posts WM_STARTUP_ENGINE to the window, whose handler routes the engine's status
 * lines into the list box and runs StartEngine; the close timer ends the dialog once done_ is set.
 * The line targets taken are given back on destroy or on destruction, whichever comes first;
 * savedTargets_ holding a value is what says they were taken.
 */
#include <shell/frame/starupdlg.h>

#include <kelnui/messages.h>

#include <QListWidget>

#include <app/callbacks/enginecallbacks.h>
#include <shell/frame/frameids.h>
#include <shell/frame/kelnguiapp.h>

namespace shell {

const int CStarupDlg::IDD = IDD_STARTUP;

namespace {

// A pop-up with a modal frame and no caption, holding the list box.
const ui::DialogTemplate kStartupTemplate{
    CStarupDlg::IDD,
    "",
    270,
    180,
    ui::DS_NOCAPTION,
    8,
    {{ui::Ctl::ListBox, IDC_STARTUP_LIST, "", 0, 150, 270, 30, ui::WS_BORDER | ui::WS_VSCROLL}}};
const ui::TemplateRegistration kRegistration(kStartupTemplate);

}  // namespace

CStarupDlg::CStarupDlg() : CDlgDIB(CStarupDlg::IDD) {
  // Hooked up at construction so the posted message finds its handler whenever it arrives.
  OnMessage(ui::WM_STARTUP_ENGINE, &CStarupDlg::OnStartEngine);
}

CStarupDlg::~CStarupDlg() {
  RestoreLineTargets();
}

void CStarupDlg::OnDestroy() {
  RestoreLineTargets();
  app::CDlgDIB::OnDestroy();
}

bool CStarupDlg::OnInitDialog() {
  app::CDlgDIB::OnInitDialog();
  // Without a picture the window keeps its template's width for the lines.
  const int width = GetDIBWidth() > 0 ? GetDIBWidth() : GetClientRect().width();
  const int height = GetDIBHeight() > 0 ? GetDIBHeight() : 0;
  // The list box sits below the picture, so the client area holds both.
  SetClientSize(width, height + kStartupListHeight);
  MoveDlgItem(IDC_STARTUP_LIST, QRect(0, height, width, kStartupListHeight));
  CenterWindow();
  // Set before the timers start, so the first start tick finds the window ready.
  ready_ = true;
  SetTimer(kStartupTimerStart, kStartupWaitMs);
  SetTimer(kStartupTimerClose, kStartupWaitMs);
  return true;
}

void CStarupDlg::OnTimer(int id) {
  (void)KillTimer(id);  // it runs: it just fired
  if (id == kStartupTimerStart) {
    if (ready_)
      (void)PostMessage(ui::WM_STARTUP_ENGINE);  // to this window, whose timer just fired
    else
      SetTimer(kStartupTimerStart, kStartupWaitMs);
  } else if (id == kStartupTimerClose) {
    // Until the start handler has finished, the close timer re-arms at 5000 ms, not at
    // kStartupWaitMs.
    if (done_)
      EndDialog(ui::IDOK);
    else
      SetTimer(kStartupTimerClose, 5000);
  }
}

ui::LRESULT CStarupDlg::OnStartEngine(ui::WPARAM, ui::LPARAM) {
  // Taken before StartEngine, so its first lines land in the list box.
  RegisterLineTargets();
  done_ = false;
  if (CKelnGuiApp* app = GetKelnApp())
    app->StartEngine();
  done_ = true;
  return 0;
}

void CStarupDlg::RegisterLineTargets() {
  app::EngineCallbacks* callbacks = app::EngineCallbacks::Current();
  auto* box = qobject_cast<QListWidget*>(GetDlgItem(IDC_STARTUP_LIST));
  // A saved pair means the targets are already taken; saving again would record the list box as
  // what they held before and lose the originals.
  if (!callbacks || !box || savedTargets_)
    return;
  app::StatusTargets& targets = callbacks->Targets();
  // Saved before the two registrations overwrite the slots.
  savedTargets_.emplace(targets.Slot(app::TGT_TEMPLINE), targets.Slot(app::TGT_LOGLINE));
  targets.RegisterStatusTarget(app::TGT_TEMPLINE, box);
  targets.RegisterStatusTarget(app::TGT_LOGLINE, box);
}

void CStarupDlg::RestoreLineTargets() {
  app::EngineCallbacks* callbacks = app::EngineCallbacks::Current();
  // Nothing saved means nothing to give back, so the second of OnDestroy and the destructor does
  // nothing.
  if (!callbacks || !savedTargets_)
    return;
  callbacks->Targets().SetSlot(app::TGT_TEMPLINE, savedTargets_->first);
  callbacks->Targets().SetSlot(app::TGT_LOGLINE, savedTargets_->second);
  savedTargets_.reset();
}

}  // namespace shell
