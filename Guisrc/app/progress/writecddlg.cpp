/*
 * Drives the modeless progress window of an engine operation. A layout registered at static
 * initialization places the controls, and the constructor binds Cancel and the two animation
 * messages. OnInitDialog applies the operation kind's look and enables the engine callbacks' pump,
 * and OnDestroy undoes both and clears the window's status targets. Create must succeed before
 * ShowCentred has any effect. Cancel, Esc and the close box all lead to a single interrupt request
 * to the current EngineCallbacks.
 */
#include <app/progress/writecddlg.h>

#include <kelnui/busyframe.h>
#include <kelnui/mainwnd.h>
#include <kelnui/messages.h>
#include <kelnui/programfile.h>
#include <kelnui/windowtext.h>

#include <app/callbacks/enginecallbacks.h>
#include <app/common/apptexts.h>
#include <app/common/commonids.h>
#include <app/progress/progressids.h>
#include <app/progress/progresskinds.h>

namespace app {

// The same id goes into kTemplate and into the Dialog base constructor, so the two must stay
// equal.
const int CWriteCDDlg::IDD = IDD_WRITECD;

namespace {

using namespace ui;
using D = CWriteCDDlg;
const DialogTemplate kTemplate{
    D::IDD,
    "Progress",
    284,
    185,
    0,
    8,
    {
        {Ctl::Static, IDC_WRITECD_INFO, "", 7, 7, 263, 17, SS_NOPREFIX},
        {Ctl::Animation, IDC_WRITECD_ANIMATE, "", 16, 31, 246, 37, ACS_TRANSPARENT},
        {Ctl::GroupBox, IDC_WRITECD_INFO_GROUP, "Info", 5, 70, 274, 91, 0, IDS_PROGRESS_INFO},
        {Ctl::Static, IDC_WRITECD_ACTION_LABEL, "Action:", 13, 84, 94, 10, 0, IDS_PROGRESS_ACTION},
        {Ctl::Static, IDC_WRITECD_ACTION, "", 112, 82, 162, 12, SS_CENTERIMAGE | SS_NOPREFIX},
        {Ctl::Static, IDC_WRITECD_TOTAL_LABEL, "Total progress:", 13, 100, 94, 10, 0,
         IDS_PROGRESS_TOTAL},
        {Ctl::Progress, IDC_WRITECD_TOTAL, "", 112, 101, 162, 8, WS_EX_CLIENTEDGE},
        {Ctl::Static, IDC_WRITECD_TRACK_LABEL, "Track progress:", 13, 116, 94, 10, 0,
         IDS_PROGRESS_TRACK},
        {Ctl::Progress, IDC_WRITECD_TRACK, "", 112, 116, 162, 8, WS_EX_CLIENTEDGE},
        {Ctl::Static, IDC_WRITECD_BUFFER_LABEL, "Buffer:", 13, 132, 94, 10, 0, IDS_PROGRESS_BUFFER},
        {Ctl::Progress, IDC_WRITECD_BUFFER, "", 112, 131, 162, 8, WS_EX_CLIENTEDGE},
        {Ctl::Static, IDC_WRITECD_SPEED_LABEL, "Speed:", 13, 148, 94, 10, 0, IDS_PROGRESS_SPEED},
        {Ctl::Static, IDC_WRITECD_SPEED, "", 112, 146, 162, 12, SS_CENTERIMAGE | SS_NOPREFIX},
        {Ctl::Button, IDC_WRITECD_CANCEL, "Cancel", 230, 167, 50, 14, WS_TABSTOP, IDS_CANCEL},
    }};
// Defined after kTemplate in the same file, so kTemplate is already constructed when this
// registration runs during static initialization.
const TemplateRegistration kRegistration(kTemplate);

// Ties one row bit to both its label and its control, so a single hidden bit hides the pair.
struct Row {
  ProgressRow row;
  int label, control;
};
// Only these four rows can be hidden. The info line, the animation, the Info group and Cancel stay
// visible for every kind.
constexpr Row kRows[] = {
    {kRowTotal, IDC_WRITECD_TOTAL_LABEL, IDC_WRITECD_TOTAL},
    {kRowTrack, IDC_WRITECD_TRACK_LABEL, IDC_WRITECD_TRACK},
    {kRowSpeed, IDC_WRITECD_SPEED_LABEL, IDC_WRITECD_SPEED},
    {kRowBuffer, IDC_WRITECD_BUFFER_LABEL, IDC_WRITECD_BUFFER},
};

}  // namespace

// uiText_ is taken once, here. parent_ may be null; ParentWidget then falls back to the main
// window.
CWriteCDDlg::CWriteCDDlg(std::uint32_t kind, ui::Wnd* parent)
    : ui::Dialog(IDD), kind_(kind), uiText_(UiTextFunction()), parent_(parent) {
  On(BN_CLICKED, IDC_WRITECD_CANCEL, &CWriteCDDlg::OnCancelButton);
  OnMessage(WM_ANIMATION_CODE, &CWriteCDDlg::OnAnimationCode);
  OnMessage(WM_ANIMATION_PERCENT, &CWriteCDDlg::OnAnimationRun);
}

// The window goes away with the object, so OnDestroy's cleanup is tied to the object's lifetime.
CWriteCDDlg::~CWriteCDDlg() {
  DestroyWindow();
}

QWidget* CWriteCDDlg::ParentWidget() const {
  // With no parent and no main window this gives nullptr, which Create and ShowCentred pass on
  // unchanged.
  ui::Wnd* p = parent_ ? parent_ : ui::GetMainWnd();
  return p ? p->GetSafeHwnd() : nullptr;
}

bool CWriteCDDlg::Create() {
  // Made without a Qt parent: the parent window is disabled while this one
  // is up, and a child would be disabled with it.
  if (!ui::Dialog::Create(nullptr))
    return false;
  ui::MakeOperationWindow(window(), ParentWidget());
  return true;
}

void CWriteCDDlg::ShowCentred() {
  // Before a successful Create there is no window, and the call does nothing.
  if (!window())
    return;
  ui::CenterOn(window(), ParentWidget());
  ShowWindow(true);
  // repaint() paints at once instead of queuing an update.
  window()->repaint();
}

bool CWriteCDDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  ProgressKindLook look = LookOfProgressKind(kind_);
  // An unknown kind keeps the template's texts, all four rows and an enabled Cancel.
  if (look.known) {
    // A nonzero text id wins over the literal text; the info line follows the same rule.
    SetWindowText(look.captionId ? uiText_(look.captionId) : look.captionText);
    ui::SetWindowTextOf(GetDlgItem(IDC_WRITECD_INFO),
                        look.infoId ? uiText_(look.infoId) : look.infoText);
    EnableDlgItem(IDC_WRITECD_CANCEL, look.cancel);
    for (const Row& r : kRows) {
      // hidden is a bit mask. For example, if it contains kRowBuffer, the Buffer label and bar are
      // hidden and the other three rows stay shown.
      bool show = !(look.hidden & r.row);
      ShowDlgItem(r.label, show);
      ShowDlgItem(r.control, show);
    }
  }
  // pumping_ records that this dialog enabled the pump, so OnDestroy disables only what it
  // enabled.
  if (auto* c = EngineCallbacks::Current()) {
    c->Pump().Enable();
    pumping_ = true;
  }
  return true;
}

void CWriteCDDlg::SetActionText(const std::string& text) {
  // Overwrites the info line that OnInitDialog filled from the kind, not the Action field.
  ui::SetWindowTextOf(GetDlgItem(IDC_WRITECD_INFO), text);
}

void CWriteCDDlg::SetAnimation(const std::string& clip) {
  ui::AnimateCtrl a = Animation(IDC_WRITECD_ANIMATE);
  // Closing first means a failed Open leaves the control empty instead of still playing the old
  // clip.
  a.Close();
  if (a.Open(ui::ProgramFile(clip).string()))
    (void)a.Play(0, -1, -1);  // the clip just opened
}

LRESULT CWriteCDDlg::OnAnimationCode(WPARAM code, LPARAM) {
  // The clip depends on both the dialog kind and the code. A pair with no clip leaves the current
  // animation running.
  if (auto clip = ClipForAnimationCode(kind_, static_cast<int>(code)))
    SetAnimation(*clip);
  return 0;
}

LRESULT CWriteCDDlg::OnAnimationRun(WPARAM, LPARAM run) {
  ui::AnimateCtrl a = Animation(IDC_WRITECD_ANIMATE);
  // A control whose clip could not be read stays empty, as SetAnimation left it.
  if (run == 0) {
    (void)a.Play(0, -1, -1);
  } else {
    (void)a.Stop();
    (void)a.Play(0, 0, 1);  // shows the first frame
  }
  return 0;
}

void CWriteCDDlg::OnCancelButton() {
  // Disabling first makes the request happen once: OnCancel checks this enabled state, so later
  // Esc or close-box presses do nothing.
  EnableDlgItem(IDC_WRITECD_CANCEL, false);
  if (auto* c = EngineCallbacks::Current())
    (void)c->SetInterruptRequest(true);  // setting; an earlier request changes nothing
}

// Esc and the close box act as the Cancel button while it is enabled and do
// nothing otherwise; the window stays until its caller destroys it.
void CWriteCDDlg::OnCancel() {
  if (IsDlgItemEnabled(IDC_WRITECD_CANCEL))
    OnCancelButton();
}

void CWriteCDDlg::OnDestroy() {
  Animation(IDC_WRITECD_ANIMATE).Close();
  // The pump is disabled only if OnInitDialog enabled it. The status targets are cleared while
  // window() still names this window.
  if (auto* c = EngineCallbacks::Current()) {
    if (pumping_)
      c->Pump().Disable();
    c->Targets().ClearTargetsOf(window());
  }
  // Reset even when no callbacks exist, so a second OnDestroy disables nothing.
  pumping_ = false;
}

}  // namespace app
